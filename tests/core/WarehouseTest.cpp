// The warehouse: stacking, the full-warehouse rule, taking by name, worn pieces and the
// hero's attributes, and the order of its notifications.
#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "TestGame.h"
#include "core/items/Warehouse.h"

using namespace idle;
using idle::test::TestGame;

namespace {

// The two references point into the game, so it has to be declared first: members are initialised
// in the order of their declaration.
struct WarehouseTest : ::testing::Test {
  TestGame g;
  Warehouse& wh = g->warehouse;
  PlayerData& hero = g->player;

  // Plain pieces do not stack, so each one takes a slot and the count rises by one per pass. If an
  // add is refused, the ASSERT leaves the loop, which would otherwise never end.
  void fill_with_plain_pieces(std::int64_t up_to) {
    while (wh.get_item_count() < up_to) ASSERT_TRUE(wh.add_item(test::plain("衣服", 1)));
  }
  // What the worn pieces give, recomputed from scratch on a fresh hero.
  void expect_hero_matches_worn() {
    // Level and rebirths are copied because the hero's own attributes have to match before the
    // worn pieces are added. Comparing with a single fresh calculation shows any bonus that was
    // left behind or counted twice over a series of changes.
    TestGame fresh;
    HeroSetup(fresh->player).level = hero.level();
    HeroSetup(fresh->player).rebirth_count = hero.rebirth_count();
    std::vector<ItemRecord> worn;
    for (const auto& e : wh.entries())
      if (e.equipped()) worn.push_back(e);
    fresh->player.apply_equipment_attributes(worn);
    EXPECT_EQ(hero.atk(), fresh->player.atk());
    EXPECT_EQ(hero.def(), fresh->player.def());
    EXPECT_EQ(hero.max_hp(), fresh->player.max_hp());
    EXPECT_EQ(hero.hit(), fresh->player.hit());
    EXPECT_EQ(hero.crit_dmg(), fresh->player.crit_dmg());
  }
};

}  // namespace

TEST_F(WarehouseTest, StacksMergeByNameAndQualityOnly) {
  ASSERT_TRUE(wh.add_item(test::stones(10)));
  ASSERT_TRUE(wh.add_item(test::stones(5)));
  EXPECT_EQ(wh.get_item_count(), 1);
  EXPECT_EQ(wh.entries()[0].count(), 15);

  ASSERT_TRUE(wh.add_item(test::stones(4, "白")));  // another quality is another item
  EXPECT_EQ(wh.get_item_count(), 2);

  // A listed name without type or stack keys is completed; the type of a material does
  // not separate stacks, and the merged entry keeps its own keys.
  ItemRecord bare;
  bare.set("name", "神石");
  bare.set("quality", "神器");
  bare.set("count", 2);
  ASSERT_TRUE(wh.add_item(bare));
  EXPECT_EQ(wh.entries()[2].type(), "材料");
  EXPECT_TRUE(wh.entries()[2].stackable());
  EXPECT_EQ(wh.entries()[2].get_int("max_stack"), 999999);
  // Same name and quality but another type: it merges into the entry above, 2 + 3 = 5, and the
  // type already stored stays.
  ItemRecord bought = stacks::make_stack("神石", "消耗品", "神器", "商城", 3);
  ASSERT_TRUE(wh.add_item(bought));
  EXPECT_EQ(wh.get_item_count(), 3);
  EXPECT_EQ(wh.entries()[2].count(), 5);
  EXPECT_EQ(wh.entries()[2].type(), "材料");

  // An amount of zero or less counts as a success, but stores nothing and makes no entry.
  EXPECT_TRUE(wh.add_item(test::stones(0)));
  EXPECT_TRUE(wh.add_item(test::stones(-3)));
  EXPECT_EQ(wh.get_item_count(), 3);
  // Counting by name adds up all qualities: 15 + 4 = 19.
  EXPECT_EQ(wh.get_item_count_by_name("强化石"), 19);
}

// A stack holds 999999. Of the 20 added stones 9 fill the first entry and the other 11 open a
// second one.
TEST_F(WarehouseTest, AFullStackOverflowsIntoANewEntry) {
  ASSERT_TRUE(wh.add_item(test::stones(999990)));
  ASSERT_TRUE(wh.add_item(test::stones(20)));
  ASSERT_EQ(wh.get_item_count(), 2);
  EXPECT_EQ(wh.entries()[0].count(), 999999);
  EXPECT_EQ(wh.entries()[1].count(), 11);
}

// One stack and 59 pieces fill the 60 slots. Adding 5 stones would need no new slot, but the check
// for a free slot comes first, so the stack stays at 10.
TEST_F(WarehouseTest, AFullWarehouseRefusesEvenAStackMerge) {
  ASSERT_TRUE(wh.add_item(test::stones(10)));
  fill_with_plain_pieces(60);
  EXPECT_EQ(wh.get_free_slots(), 0);
  EXPECT_FALSE(wh.add_item(test::stones(5)));
  EXPECT_EQ(wh.entries()[0].count(), 10);
  EXPECT_FALSE(wh.add_item(test::plain("武器", 3)));
  EXPECT_EQ(wh.get_item_count(), 60);
}

TEST_F(WarehouseTest, TakingByNameWalksFromTheLastEntry) {
  wh.add_item(test::plain("武器", 3));
  wh.add_item(test::plain("武器", 4));
  wh.add_item(test::stones(10));
  wh.add_item(test::plain("衣服", 2));
  wh.add_item(test::plain("鞋子", 2));
  wh.add_item(test::stones(10, "白"));
  // Pins the layout that the later steps rely on: the two stone entries are at 2 and 5.
  ASSERT_EQ(wh.entries()[5].name(), "强化石");

  // Taking is all or nothing. The two stacks hold 20 together, so a request for 25 fails and
  // removes none of them.
  EXPECT_FALSE(wh.remove_item_by_name("强化石", 25));
  EXPECT_EQ(wh.get_item_count(), 6);
  EXPECT_FALSE(wh.remove_item_by_name("强化石", -1));
  EXPECT_TRUE(wh.remove_item_by_name("强化石", 0));
  EXPECT_EQ(wh.get_item_count(), 6);

  // The last entry gives its 10 and disappears, then the one at index 2 gives the missing 5 and
  // keeps 5. Quality plays no part in the match.
  EXPECT_TRUE(wh.remove_item_by_name("强化石", 15));
  ASSERT_EQ(wh.get_item_count(), 5);
  EXPECT_EQ(wh.entries()[2].count(), 5);
  EXPECT_EQ(wh.get_item_count_by_name("强化石"), 5);
  EXPECT_EQ(wh.get_item_count_by_name("武器"), 2);  // pieces count one each
  EXPECT_EQ(wh.get_item_count_by_name("洗练石"), 0);
}

TEST_F(WarehouseTest, OneWornPiecePerTypeAndTheHeroFollowsEveryChange) {
  wh.add_item(test::plain("武器", 30));
  wh.add_item(test::plain("武器", 70));
  wh.add_item(test::plain("鞋子", 500));
  const std::int64_t bare_atk = hero.atk();

  ASSERT_TRUE(wh.equip_item(0));
  EXPECT_EQ(hero.atk(), bare_atk + 30);
  EXPECT_FALSE(wh.equip_item(0));  // already worn
  // Putting on the second weapon takes the first one off, so the hero gains 70 over the bare value
  // and not 30 + 70.
  ASSERT_TRUE(wh.equip_item(1));
  EXPECT_FALSE(wh.entries()[0].equipped());
  EXPECT_EQ(hero.atk(), bare_atk + 70);
  expect_hero_matches_worn();

  ASSERT_TRUE(wh.equip_item(2));
  HeroSetup(hero).hp = hero.max_hp();
  const std::int64_t full = hero.max_hp();
  // Without the 500 life of the shoes the maximum drops, and the current life may not stay above
  // it.
  ASSERT_TRUE(wh.unequip_item(2));
  EXPECT_EQ(hero.max_hp(), full - 500);
  EXPECT_EQ(hero.hp(), hero.max_hp());  // cut down with it
  EXPECT_FALSE(wh.unequip_item(2));
  ASSERT_TRUE(wh.equip_item(2));
  EXPECT_EQ(hero.hp(), full - 500);  // equipping again does not heal

  // Removing an entry moves the later ones down, so the shoes are now at index 1. The attributes
  // of a worn piece must go with it, even though it was not taken off first.
  ASSERT_TRUE(wh.remove_item(1));  // the worn weapon leaves
  EXPECT_EQ(hero.atk(), bare_atk);
  EXPECT_FALSE(wh.remove_item(7));
  EXPECT_FALSE(wh.equip_item(-1));
  EXPECT_EQ(wh.get_item(9), nullptr);

  wh.add_item(test::stones(3));
  EXPECT_FALSE(wh.equip_item(wh.get_item_count() - 1));  // materials are not worn
  expect_hero_matches_worn();
  wh.clear_all();
  EXPECT_EQ(hero.max_hp(), full - 500);  // nothing worn: the bare hero
  expect_hero_matches_worn();
}

// Both records arrive already marked as worn. The first keeps its mark and the second is stored
// without it, so the hero gets 10 attack and not 30.
TEST_F(WarehouseTest, ASavedSecondWornPieceOfOneTypeIsTakenOff) {
  ItemRecord a = test::plain("武器", 10);
  ItemRecord b = test::plain("武器", 20);
  a.set_equipped(true);
  b.set_equipped(true);
  wh.add_item(a);
  wh.add_item(b);
  EXPECT_TRUE(wh.entries()[0].equipped());
  EXPECT_FALSE(wh.entries()[1].equipped());
  expect_hero_matches_worn();
}

TEST_F(WarehouseTest, NotificationsComeInTheOrderOfEachOperation) {
  // Seven signals write into one list, so the test sees their order across the warehouse and the
  // game, not just how often each came.
  std::vector<std::string> seen;
  wh.item_added.connect([&](const ItemRecord&) { seen.push_back("added"); });
  wh.item_removed.connect([&](std::int64_t i) { seen.push_back("removed " + std::to_string(i)); });
  wh.data_changed.connect([&] { seen.push_back("data"); });
  wh.item_updated.connect(
      [&](std::int64_t i, const ItemRecord&) { seen.push_back("updated " + std::to_string(i)); });
  wh.warehouse_refresh_needed.connect([&] { seen.push_back("refresh"); });
  wh.refreshed.connect([&] { seen.push_back("redraw"); });
  g->ui_refresh_requested.connect([&] { seen.push_back("ui"); });

  wh.add_item(test::plain("武器", 1));
  wh.add_item(test::plain("武器", 2));
  EXPECT_EQ(seen, (std::vector<std::string>{"added", "data", "redraw", "refresh", "ui", "added",
                                            "data", "redraw", "refresh", "ui"}));
  seen.clear();
  wh.add_item(test::stones(1));
  wh.add_item(test::stones(1));  // a merge sends no item_added
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "added"), 1);
  seen.clear();
  // The second call swaps weapons: the piece taken off is reported before the one put on, and the
  // refreshes follow once for both.
  wh.equip_item(0);
  wh.equip_item(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"updated 0", "refresh", "ui", "refresh", "redraw",
                                            "updated 0", "updated 1", "refresh", "ui", "refresh",
                                            "redraw"}));
  seen.clear();
  wh.remove_item(0);
  EXPECT_EQ(seen, (std::vector<std::string>{"removed 0", "data", "redraw", "refresh", "ui"}));
}

TEST_F(WarehouseTest, ALevelUpRewritesDivinePiecesAndTheirAttributesFollow) {
  wh.add_item(test::stones(5));
  wh.add_item(test::divine(0, 1, 0));  // a weapon capped at level 1
  wh.add_item(test::divine(3, 1, 0));  // a necklace
  ItemRecord& w = *wh.get_item(1);
  // Set directly in the stored entry before it is put on, so the hero's attributes already include
  // the +2.
  w.set("enhance_level", 2);
  wh.equip_item(1);
  // Connected after the equip, so the list holds the level-up's updates alone. The stones at index
  // 0 are not rewritten and send none.
  std::vector<std::int64_t> updated;
  wh.item_updated.connect([&](std::int64_t i, const ItemRecord&) { updated.push_back(i); });

  hero.gain_exp(hero.get_exp_needed());
  ASSERT_EQ(hero.level(), 2);
  EXPECT_EQ(updated, (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(wh.entries()[1].get_int("atk"), 21);  // 1 × 3 × 5.0, then × 1.4
  EXPECT_EQ(wh.entries()[1].get_int("base_atk"), 21);
  EXPECT_EQ(wh.entries()[2].get_int("atk"), 50);
  EXPECT_EQ(wh.entries()[1].level(), 1);
  // What the hero gets is worked out afresh: 9 at effective level 1, +2 → round(12.6).
  EXPECT_EQ(hero.drop_atk(), 13);
  expect_hero_matches_worn();

  // With rebirths the cap rises and the rewrite follows the hero's level.
  HeroSetup(hero).rebirth_count = 3;
  HeroSetup(hero).level = 249;
  // The fields above are set without any rewrite; gaining exactly the needed experience reaches
  // level 250 and sets it off. The necklace's attack goes from 50 to 100.
  hero.gain_exp(hero.get_exp_needed());
  ASSERT_EQ(hero.level(), 250);
  EXPECT_EQ(wh.entries()[2].get_int("atk"), 100);
  EXPECT_EQ(wh.entries()[1].level(), 250);
  expect_hero_matches_worn();
}
