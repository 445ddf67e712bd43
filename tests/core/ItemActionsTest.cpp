// Decompose-all, equipping, enhancing, decomposing and using, as the popup performs them.
#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "TestGame.h"
#include "core/items/ItemActions.h"

using namespace idle;
using idle::test::TestGame;

namespace {

// Runs the popup's item actions against a fresh game for each test and checks three things: the
// returned result, the warehouse entries and the last toast. Entries are addressed by index, and
// an action that empties or removes an entry moves the later ones up, so the indices in a test
// follow from the steps before them. The main value grows by a fifth of its base per level, and
// the step from level n costs 10 × (n + 1) stones.
struct ActionsTest : ::testing::Test {
  TestGame g;
  // Both references reach into g, so g has to be declared first: members are initialised in order
  // of declaration.
  Warehouse& wh = g->warehouse;
  ItemActions& actions = g->item_actions;

  // Gives an empty string when nothing was shown, so a missing toast fails the comparison instead
  // of reading the back of an empty list.
  std::string last_toast() {
    const auto t = g.toast_texts();
    return t.empty() ? "" : t.back();
  }
};

}  // namespace

TEST_F(ActionsTest, DecomposeAllTakesOnlyUnwornOrdinaryPieces) {
  // With an empty warehouse the call refuses, and its toast is the single one still counted after
  // the check below.
  EXPECT_FALSE(actions.decompose_all().ok);
  EXPECT_EQ(last_toast(), "没有可分解的未穿戴装备");

  wh.add_item(test::plain("武器", 5));
  wh.equip_item(0);
  wh.add_item(test::piece("衣服", "白", 2));
  wh.add_item(test::divine(2, 1, 0));
  wh.add_item(test::piece("鞋子", "紫", 2));
  wh.add_item(test::stones(4));
  ItemRecord odd = test::piece("项链", "金", 2);
  odd.set("quality", "彩");  // outside the table: left alone
  wh.add_item(odd);
  wh.add_item(test::piece("项链", "金", 2));

  const ActionResult check = actions.check_decompose_all();
  EXPECT_TRUE(check.ok);
  EXPECT_EQ(wh.get_item_count(), 7);  // a check changes nothing
  EXPECT_EQ(g.toast_texts().size(), 1u);

  const ActionResult r = actions.decompose_all();
  ASSERT_TRUE(r.ok);
  // The three are the white clothes, the purple shoes and the gold necklace. White gives 1 stone,
  // the other two 60 together; with the 4 already held the stack reaches 65.
  EXPECT_EQ(last_toast(), "分解完成\n分解 3 件未穿戴装备，获得 61 个强化石");
  ASSERT_EQ(wh.get_item_count(), 4);
  EXPECT_TRUE(wh.entries()[0].equipped());
  EXPECT_TRUE(wh.entries()[1].is_divine());
  EXPECT_EQ(wh.entries()[2].count(), 65);  // joined the existing stack
  EXPECT_EQ(wh.entries()[3].quality(), "彩");
}

TEST_F(ActionsTest, EquipToggleToastsTheName) {
  wh.add_item(test::plain("武器", 5));
  ASSERT_TRUE(actions.toggle_equip(0).changed);
  EXPECT_TRUE(wh.entries()[0].equipped());
  EXPECT_EQ(last_toast(), "已装备\n武器");
  actions.toggle_equip(0);
  EXPECT_FALSE(wh.entries()[0].equipped());
  EXPECT_EQ(last_toast(), "已卸下\n武器");
  wh.add_item(test::stones(1));
  // Index 1 is a stack of stones, which cannot be worn; index 5 lies past the two entries. Both
  // are refused.
  EXPECT_FALSE(actions.toggle_equip(1).ok);
  EXPECT_FALSE(actions.toggle_equip(5).ok);
}

// Stones of different quality stay in separate entries. The first holds 9 and the step costs 10,
// so the action refuses although 39 are held in all, and neither the piece nor the stones change.
TEST_F(ActionsTest, OnlyTheFirstStoneEntryCountsAsHeld) {
  wh.add_item(test::stones(9, "白"));
  wh.add_item(test::stones(30, "蓝"));
  wh.add_item(test::plain("武器", 9));
  const ItemRecord before = wh.entries()[2];
  const ActionResult r = actions.enhance(2);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(last_toast(), "强化石不足\n需要 10 个");
  EXPECT_EQ(wh.entries()[2], before);
  EXPECT_EQ(wh.get_item_count_by_name("强化石"), 39);
}

TEST_F(ActionsTest, EnhancingTakesStonesFromTheLastEntryAndRaisesTheMainValue) {
  wh.add_item(test::stones(30, "蓝"));
  wh.add_item(test::stones(9, "白"));
  wh.add_item(test::plain("武器", 9));
  wh.equip_item(2);
  // Read after equipping, so the later comparison sees only the gain from enhancing.
  const std::int64_t atk = g->player.atk();
  std::int64_t refreshes = 0;
  g->ui_refresh_requested.connect([&] { ++refreshes; });

  const ActionResult r = actions.enhance(2);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.reopen);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(last_toast(), "强化成功！\n等级 +1");
  // The 9 went first (its entry is gone, so the piece moved up), then 1 from the 30.
  ASSERT_EQ(wh.get_item_count(), 2);
  EXPECT_EQ(wh.entries()[0].count(), 29);
  const ItemRecord& w = wh.entries()[1];
  EXPECT_EQ(w.enhance_level(), 1);
  // 9 × 1.2 is 10.8, rounded to 11; the hero gains the difference of 2.
  EXPECT_EQ(w.get_int("atk"), 11);
  EXPECT_EQ(g->player.atk(), atk + 2);  // worn: the hero follows at once
  EXPECT_GE(refreshes, 1);

  // Refills the stack for two more steps, which cost 20 and 30.
  wh.get_item(0)->set_count(100);
  actions.enhance(1);
  actions.enhance(1);
  // Each level is worked out from the base value 9, not from the 11 shown before, so rounding does
  // not pile up over the levels.
  EXPECT_EQ(wh.entries()[1].get_int("atk"), 14);  // round(9 × 1.6)
  EXPECT_EQ(wh.entries()[0].count(), 100 - 20 - 30);
}

TEST_F(ActionsTest, EnhancingCreatesAMissingBaseKeyAndStopsAtTheCap) {
  ItemRecord shoes = test::plain("鞋子", 40);
  // Without base_hp the first step has to take the current hp of 40 as the base and store it; 40 ×
  // 1.2 then gives 48.
  shoes.erase("base_hp");
  wh.add_item(test::stones(1000));
  wh.add_item(shoes);
  ASSERT_TRUE(actions.enhance(1).ok);
  EXPECT_EQ(wh.entries()[1].get_int("base_hp"), 40);
  EXPECT_EQ(wh.entries()[1].get_int("hp"), 48);

  // 20 is the cap of an ordinary piece. Both the check and the action refuse there, and no stone
  // is spent.
  wh.get_item(1)->set("enhance_level", 20);
  const std::int64_t held = wh.entries()[0].count();
  EXPECT_FALSE(actions.check_enhance(1).ok);
  EXPECT_FALSE(actions.enhance(1).ok);
  EXPECT_EQ(wh.entries()[0].count(), held);

  // A divine piece uses "神石", and "强化石" do not count for it.
  wh.add_item(test::divine(0, 1, 0));
  EXPECT_FALSE(actions.enhance(2).ok);
  EXPECT_EQ(last_toast(), "神石不足\n需要 10 个");
  wh.add_item(stacks::divine_stones(10));
  // The divine stones were added behind the piece, so it is still entry 2, and the step uses up
  // all 10.
  EXPECT_TRUE(actions.enhance(2).ok);
  EXPECT_EQ(wh.get_item_count_by_name("神石"), 0);
}

// A divine piece returns 100 stones plus 80% of what its levels cost. At +5 that is 10 + 20 + 30 +
// 40 + 50 = 150, of which 120 come back, 220 in all.
TEST_F(ActionsTest, DecomposingGivesStonesAndRefusesWornPieces) {
  ItemRecord d = test::divine(0, 1, 0);
  d.set("enhance_level", 5);
  wh.add_item(d);
  wh.add_item(test::piece("衣服", "红", 3));
  wh.equip_item(1);

  EXPECT_FALSE(actions.decompose(1).ok);
  EXPECT_EQ(last_toast(), "无法分解\n请先卸下该装备");
  EXPECT_EQ(wh.get_item_count(), 2);

  ActionResult r = actions.decompose(0);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(last_toast(), "分解成功\n坎·武器（+5）→ 神石 x220（基础100 + 返还80%）");
  ASSERT_EQ(wh.get_item_count(), 2);
  EXPECT_EQ(wh.entries()[1].name(), "神石");
  EXPECT_EQ(wh.entries()[1].count(), 220);
  EXPECT_EQ(wh.entries()[1].quality(), "神器");

  // The divine piece is gone, so the clothes that were entry 1 are now entry 0.
  wh.unequip_item(0);
  ASSERT_TRUE(actions.decompose(0).ok);
  EXPECT_EQ(last_toast(), "分解成功\n衣服 → 强化石 x20");
  EXPECT_EQ(wh.get_item_count_by_name("强化石"), 20);

  wh.add_item(test::divine(1, 1, 0));
  // At +0 there is nothing to refund, so the toast names neither a level nor a percentage.
  actions.decompose(wh.get_item_count() - 1);
  EXPECT_EQ(last_toast(), "分解成功\n坎·衣服 → 神石 x100");
  // The closed form of the same sum: levels 1 to 20 cost 2100, and 80% of that is 1680.
  EXPECT_EQ(ItemActions::divine_refund(20), 100 + 4 * 20 * 21);
}

TEST_F(ActionsTest, UsingAnEffectEntrySpendsOneOfTheStack) {
  ItemRecord potion = stacks::make_stack("回复药", "消耗品", "绿", "", 3);
  potion.set("effect_type", "heal");
  potion.set("effect_value", 50);
  wh.add_item(potion);
  // Low enough to show the full heal: 10 + 50 = 60.
  HeroSetup(g->player).hp = 10;
  ActionResult r = actions.use(0);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(g->player.hp(), 60);
  EXPECT_EQ(wh.entries()[0].count(), 2);
  EXPECT_EQ(last_toast(), "回复 +50");

  ItemRecord book = stacks::make_stack("经验书", "消耗品", "蓝", "", 1);
  book.set("effect_type", "exp");
  book.set("effect_value", 30);
  wh.add_item(book);
  r = actions.use(1);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(g->player.exp(), 30);
  EXPECT_EQ(wh.get_item_count(), 1);  // the last one is used up
  EXPECT_EQ(last_toast(), "经验 +30");

  // The used-up book left index 1 free, so the stones take it. They carry no effect, and a refused
  // use spends none.
  wh.add_item(test::stones(5));
  r = actions.use(1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(last_toast(), "无法使用\n强化石 没有可用效果");
  EXPECT_EQ(wh.entries()[1].count(), 5);

  // A hostile save's negative amount does nothing harmful.
  ItemRecord bad = potion;
  // Another name keeps this entry apart from the potion stack, at index 2.
  bad.set("name", "毒药");
  bad.set("effect_value", -500);
  wh.add_item(bad);
  const std::int64_t hp = g->player.hp();
  EXPECT_TRUE(actions.use(2).ok);
  EXPECT_EQ(g->player.hp(), hp);
}
