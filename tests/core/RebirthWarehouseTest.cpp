// What a rebirth does to the warehouse, and where pets come from (eggs).
#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "TestGame.h"
#include "core/growth/PetEggs.h"
#include "core/items/ItemActions.h"

namespace idle::test {
namespace {

// Setting the level straight to the requirement leaves no level shortfall to stop the rebirth.
// Callers then assert on the state two frames after the call, not on the state right after it.
void rebirth_and_settle(TestGame& t) {
  HeroSetup(t->player).level = t->rebirth.get_required_level();
  t->rebirth.perform_rebirth();
  t.run_frames(2);
}

TEST(RebirthWarehouse, WhiteTemperStonesComeBackPurple) {
  TestGame t;
  auto& wh = t->warehouse;
  wh.add_item(stacks::make_stack("锻体石", "材料", "白", "用于锻体强化", 30));
  wh.add_item(stacks::dungeon_scrolls(2));
  wh.add_item(stacks::temper_stones(50));
  rebirth_and_settle(t);
  // The white stack of 30 and the 50 temper stones end as one purple stack of 80, so three adds
  // leave two entries. The scrolls, added second, now stand first. The count is asserted because
  // the lines below index both entries.
  ASSERT_EQ(wh.get_item_count(), 2);
  EXPECT_EQ(wh.entries()[0].name(), "副本卷轴");
  EXPECT_EQ(wh.entries()[1].quality(), "紫");
  EXPECT_EQ(wh.entries()[1].count(), 80);
}

TEST(RebirthWarehouse, EnhancementStonesBecomeRecyclePointsWithOneLineAndToast) {
  TestGame t;
  auto& wh = t->warehouse;
  wh.add_item(stones(100, "蓝"));
  wh.add_item(stones(200, "紫"));
  wh.add_item(stones(5, "白"));
  rebirth_and_settle(t);
  // Each stone gives one point whatever its quality: 100 + 200 + 5 = 305.
  EXPECT_EQ(t->player.recycle_points(), 305);
  EXPECT_EQ(wh.get_item_count(), 0);
  int lines = 0, toasts = 0;
  // A comparison adds 0 or 1, so this counts exact matches; the three stacks must share one total
  // instead of being reported separately.
  for (const auto& s : t.posted_texts()) lines += s == "♻️ 强化石 → 回收点 x305";
  for (const auto& s : t.toast_texts())
    toasts += s == "♻️ 获得回收点\n强化石 x305 → 回收点 x305";
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(toasts, 1);
}

TEST(RebirthWarehouse, OrdinaryPiecesGoDivinePiecesStayWorn) {
  TestGame t;
  auto& wh = t->warehouse;
  wh.add_item(plain("武器", 1000));
  wh.add_item(test::divine(3, 1, 0));  // a necklace
  wh.add_item(plain("衣服", 40));      // not worn, also goes
  // Indexes follow the order of adding: 0 is the weapon, 1 the necklace, and the clothes at 2 stay
  // unworn.
  ASSERT_TRUE(wh.equip_item(0));
  ASSERT_TRUE(wh.equip_item(1));
  EXPECT_GE(t->player.atk(), 1000);
  rebirth_and_settle(t);
  ASSERT_EQ(wh.get_item_count(), 1);
  EXPECT_TRUE(wh.entries()[0].is_divine());
  EXPECT_TRUE(wh.entries()[0].equipped());
  EXPECT_LT(t->player.drop_atk(), 1000);  // the weapon's attack is gone at once
  EXPECT_LT(t->player.atk(), 1000);
  EXPECT_GT(t->player.drop_crit(), 0);  // the necklace still counts
}

TEST(PetEggs, UsingAnEggHatchesItsPetAndTakesOne) {
  TestGame t;
  auto& wh = t->warehouse;
  wh.add_item(PetEggs::make_egg(PetEggs::DIVINE, 2));
  EXPECT_EQ(wh.entries()[0].quality(), "神器");
  EXPECT_EQ(wh.entries()[0].type(), "消耗品");
  ItemActions& actions = t->item_actions;
  EXPECT_TRUE(actions.check_use(0).ok);
  ASSERT_TRUE(actions.use(0).ok);
  EXPECT_EQ(t.toast_texts().back(), "🐾 孵化成功！\n烈焰神龙");
  // The egg's quality reads "神器" but the hatched pet's reads "神"; the two strings are not
  // interchangeable.
  EXPECT_EQ(t->pets.get_all_pets()[0].quality, "神");
  EXPECT_EQ(wh.entries()[0].count(), 1);
  ASSERT_TRUE(actions.use(0).ok);
  // Using the last egg removes the entry itself, leaving no stack of zero.
  EXPECT_EQ(wh.get_item_count(), 0);
  EXPECT_EQ(t->pets.get_pet_count(), 2u);
}

TEST(PetEggs, GrantsPostALineAndTowerFloorsPickTheirEgg) {
  TestGame t;
  ASSERT_TRUE(PetEggs::grant(t->warehouse, t->messages, PetEggs::PURPLE, 3));
  EXPECT_EQ(t.posted_texts().back(), "获得 紫色宠物蛋 x3");
  EXPECT_EQ(t->messages.lines().back().color, (Color{1, 0.4, 0.8}));
  EXPECT_FALSE(PetEggs::grant(t->warehouse, t->messages, PetEggs::PURPLE, 0));
  struct Case {
    std::int64_t floor;
    const char* egg;
  };
  // The larger step wins: 500 and 1000 are also multiples of 100, yet give gold and divine, not
  // red. Floor 0 divides by all of them and still gives no egg.
  const Case cases[] = {{99, nullptr},       {100, PetEggs::RED},     {500, PetEggs::GOLD},
                        {900, PetEggs::RED}, {1000, PetEggs::DIVINE}, {0, nullptr}};
  for (const Case& c : cases) {
    const char* got = PetEggs::tower_egg_for_floor(c.floor);
    // Comparing as std::string checks the text, not the pointers, and "-" stands in for null, from
    // which a std::string must not be built.
    EXPECT_EQ(got == nullptr ? std::string("-") : std::string(got),
              c.egg == nullptr ? std::string("-") : std::string(c.egg))
        << c.floor;
  }
}

}  // namespace
}  // namespace idle::test
