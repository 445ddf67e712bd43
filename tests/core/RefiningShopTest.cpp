// Refining a divine piece's affixes, and buying in the diamond shop.
#include <gtest/gtest.h>

#include <set>

#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "TestGame.h"
#include "core/items/Refining.h"
#include "core/items/Shop.h"

using namespace idle;
using idle::test::TestGame;

namespace {

// The stones take index 0 and the divine piece index 1, which is why most tests refine index 1.
// The game must be declared before the two references, since members are initialised in order of
// declaration and both are taken from it.
struct RefineTest : ::testing::Test {
  TestGame g{idle::test::RngKind::seeded, 11};
  Warehouse& wh = g->warehouse;
  Refining& refining = g->refining;

  void SetUp() override {
    wh.add_item(stacks::wash_stones(10));
    wh.add_item(test::divine(0, 1, 0));
  }
  // Looks up the last entry on each call, so it still finds the piece after the stone stack is
  // gone and the piece has moved from index 1 to 0.
  ItemRecord& piece() { return *wh.get_item(wh.get_item_count() - 1); }
  std::string last_toast() { return g.toast_texts().back(); }
  static std::set<std::string> attrs(const std::vector<AffixRecord>& a) {
    std::set<std::string> s;
    for (const auto& x : a) s.insert(x.attr);
    return s;
  }
};

}  // namespace

TEST_F(RefineTest, WithoutLocksTheFirstFourTakeNewAttributesAndTheFifthStays) {
  const auto before = piece().affixes();
  ASSERT_EQ(before.size(), 5u);
  ASSERT_TRUE(refining.open(1).ok);
  const ActionResult r = refining.refine(1, std::vector<bool>(5, false));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(last_toast(), "洗炼成功！\n消耗 1 洗练石, 0 钻石");
  EXPECT_EQ(wh.get_item_count_by_name("洗练石"), 9);
  const auto after = piece().affixes();
  ASSERT_EQ(after.size(), 5u);
  const auto old_attrs = attrs(before);
  // New attributes may not repeat any the piece had before. The pool holds nine and the piece uses
  // five, so just four are left to draw: enough for the first four positions, none for the fifth.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(old_attrs.count(after[i].attr), 0u) << after[i].attr;
    EXPECT_EQ(after[i].base_value, after[i].value);
    const auto* e = std::find_if(EquipmentData::AFFIX_POOL.begin(), EquipmentData::AFFIX_POOL.end(),
                                 [&](const AffixPoolEntry& p) { return p.attr == after[i].attr; });
    EXPECT_GE(after[i].value, e->min);
    EXPECT_LE(after[i].value, e->max);
  }
  EXPECT_EQ(after[4], before[4]);
  // The set drops duplicates, so a size of 5 shows that no attribute appears twice.
  EXPECT_EQ(attrs(after).size(), 5u);
}

TEST_F(RefineTest, LockedPositionsStayAndCostStonesAndDiamonds) {
  HeroSetup(g->player).diamond = 100;
  const auto before = piece().affixes();
  // Two locks raise the cost from 1 stone to 3 and add 20 diamonds each: 10 - 3 = 7 stones and 100
  // - 40 = 60 diamonds remain.
  const std::vector<bool> locks{false, true, false, true, false};
  ASSERT_TRUE(refining.refine(1, locks).ok);
  EXPECT_EQ(last_toast(), "洗炼成功！\n消耗 3 洗练石, 40 钻石");
  EXPECT_EQ(g->player.get_diamond(), 60);
  EXPECT_EQ(wh.get_item_count_by_name("洗练石"), 7);
  const auto after = piece().affixes();
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[3], before[3]);
  const auto old_attrs = attrs(before);
  for (int i : {0, 2, 4}) EXPECT_EQ(old_attrs.count(after[i].attr), 0u);
}

TEST_F(RefineTest, RefusalsTakeNothing) {
  const ItemRecord before = piece();
  HeroSetup(g->player).diamond = 30;
  // The lock limit is reported ahead of the price: 30 diamonds would not pay for four locks
  // either, but the toast names the limit.
  EXPECT_FALSE(refining.refine(1, {true, true, true, true, false}).ok);
  EXPECT_EQ(last_toast(), "最多锁定3个词条");
  EXPECT_FALSE(refining.refine(1, {true, true, false, false, false}).ok);
  EXPECT_EQ(last_toast(), "钻石不足\n需要 40 钻石");
  EXPECT_EQ(g->player.get_diamond(), 30);

  // Taking all ten stones removes their entry, so the piece is now at index 0. One lock needs 20
  // diamonds, which the hero has, and 2 stones, which he lacks, so this refusal is about the
  // stones alone.
  wh.remove_item_by_name("洗练石", 10);
  EXPECT_FALSE(refining.refine(0, {true, false, false, false, false}).ok);
  EXPECT_EQ(last_toast(), "洗练石不足\n需要 2 个");
  EXPECT_EQ(g->player.get_diamond(), 30);            // given back
  EXPECT_EQ(g->player.get_vip_total_recharge(), 0);  // a refused refine counts toward nothing
  EXPECT_EQ(piece(), before);

  // Nine distinct attributes in use: nothing left to draw.
  std::vector<AffixRecord> all;
  for (const auto& e : EquipmentData::AFFIX_POOL)
    all.push_back({std::string(e.attr), std::string(e.display), 1, true, 1});
  piece().set_affixes(all);
  EXPECT_FALSE(refining.open(0).ok);
  EXPECT_EQ(last_toast(), "所有词条已存在，无法洗炼");
}

TEST_F(RefineTest, AWornPiecesNewAffixesCountAtOnce) {
  HeroSetup(g->player).diamond = 20;
  wh.equip_item(1);
  // These five attributes leave reduce, crit, crit_dmg and vampire as the only ones free in the
  // pool. With "命中" locked, the four open positions must take exactly those, so the sum below
  // covers every new affix.
  piece().set_affixes({{"atk", "攻击", 1, true, 1},
                       {"def", "防御", 1, true, 1},
                       {"hp", "血量", 1, true, 1},
                       {"hit", "命中", 1, true, 1},
                       {"dodge", "闪避", 1, true, 1}});
  // set_affixes() above writes to the record directly, so the change is announced before hit is
  // read as the baseline.
  wh.worn_changed();
  const std::int64_t hit = g->player.hit();
  ASSERT_TRUE(refining.refine(1, {false, false, false, true, false}).ok);  // "命中" locked
  EXPECT_EQ(g->player.hit(), hit);
  EXPECT_EQ(
      g->player.divine_percent_reduce() + g->player.divine_percent_crit() +
          g->player.divine_percent_crit_dmg() + g->player.divine_percent_vampire(),
      [&] {
        // Summing by attribute keeps the expected value independent of which position drew which
        // affix and of the amounts rolled.
        double s = 0;
        for (const auto& a : piece().affixes())
          if (a.attr == "reduce" || a.attr == "crit" || a.attr == "crit_dmg" || a.attr == "vampire")
            s += static_cast<double>(a.value);
        return s;
      }());
}

namespace {

struct ShopTest : ::testing::Test {
  TestGame g;
  Warehouse& wh = g->warehouse;
  Shop& shop = g->shop;
};

}  // namespace

TEST_F(RefineTest, RowCaptionsShowPercentOnlyWhenMarked) {
  piece().set_affixes({{"atk", "攻击", 3, true, 3}});
  // Pushed as raw JSON because this affix must carry no percent mark at all; its caption then ends
  // without "%".
  piece().json()["affixes"].push_back(Json{{"attr", "def"}, {"display", "防御"}, {"value", 2}});
  EXPECT_EQ(Refining::affix_rows(piece()), (std::vector<std::string>{"攻击 +3%", "防御 +2"}));
}

TEST_F(ShopTest, QuantityFieldRules) {
  EXPECT_EQ(Shop::price_text(Shop::SHOP_ITEMS[3]), "💎 100 钻石");
  EXPECT_EQ(Shop::clean_quantity_text("1a2"), "12");
  // Dropping the two full-width digits leaves 23457, and the result is cut to four digits, so the
  // final 7 goes too.
  EXPECT_EQ(Shop::clean_quantity_text("１2345６7"), "2345");  // full-width digits are not digits
  EXPECT_EQ(Shop::quantity_text_on_blur("0"), "1");
  EXPECT_EQ(Shop::quantity_text_on_blur(""), "1");
  // Leaving the field corrects only an empty text or a single "0". "00" stays as typed, and
  // parse_quantity() turns it into 1.
  EXPECT_EQ(Shop::quantity_text_on_blur("00"), "00");
  EXPECT_EQ(Shop::parse_quantity("00"), 1);
  EXPECT_EQ(Shop::parse_quantity(""), 1);
  EXPECT_EQ(Shop::parse_quantity("9999"), 9999);
}

TEST_F(ShopTest, APurchaseNeedsDiamondsAndAFreeSlotPerUnit) {
  HeroSetup(g->player).diamond = 1000;
  while (wh.get_free_slots() > 5) wh.add_item(test::plain("衣服", 1));
  // The loop above leaves five free slots. Six scrolls are refused for space even though they
  // would fit in one stack, because the check asks for a slot per unit.
  PurchaseResult r = shop.purchase("scroll", 6);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, "❌ 仓库空间不足！剩余 5 格");
  EXPECT_EQ(r.status_color, Shop::STATUS_ERROR);
  EXPECT_EQ(g->player.get_diamond(), 1000);

  r = shop.purchase("scroll", 5);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.status, "✅ 购买成功！获得 副本卷轴 x5");
  EXPECT_EQ(g->player.get_diamond(), 975);
  // Five scrolls at 5 diamonds cost 25, leaving 975. Five free slots were required, but the units
  // share one stack, so only one is used.
  EXPECT_EQ(wh.get_free_slots(), 4);
  const ItemRecord& s = wh.entries().back();
  EXPECT_EQ(s.count(), 5);
  EXPECT_EQ(s.type(), "消耗品");
  EXPECT_EQ(s.get_int("max_stack"), 999999);
  EXPECT_EQ(g.posted.back().text, "🛒 购买 副本卷轴 x5 成功！");
  EXPECT_EQ(g.posted.back().color, (Color{1, 0.84, 0}));

  r = shop.purchase("scroll", Shop::parse_quantity("00"));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.quantity, 1);
  // The single scroll joins the stack already there, 5 + 1 = 6, instead of opening another entry.
  EXPECT_EQ(wh.entries().back().count(), 6);
}

TEST_F(ShopTest, TooFewDiamondsAndJoiningExistingStacks) {
  HeroSetup(g->player).diamond = 99;
  PurchaseResult r = shop.purchase("tower_reset", 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, "❌ 钻石不足！需要 100 钻石（1个）");
  EXPECT_EQ(wh.get_item_count(), 0);

  wh.add_item(stacks::temper_stones(2));
  wh.add_item(stacks::divine_stones(10));
  ASSERT_TRUE(shop.purchase("temper_stone", 3).ok);
  // Three stones at 3 diamonds each take 9 from 99; the refused purchase before them took nothing.
  EXPECT_EQ(g->player.get_diamond(), 90);
  EXPECT_EQ(wh.entries()[0].count(), 5);
  EXPECT_EQ(wh.entries()[0].type(), "材料");
  ASSERT_TRUE(shop.purchase("god_stone", 1).ok);
  EXPECT_EQ(wh.entries()[1].count(), 11);
  // Both purchases joined the stacks added by hand, so there are still two entries.
  EXPECT_EQ(wh.get_item_count(), 2);

  HeroSetup(g->player).diamond = 100;
  ASSERT_TRUE(shop.purchase("tower_reset", 1).ok);
  EXPECT_EQ(wh.entries().back().type(), "特殊");
  EXPECT_FALSE(shop.purchase("nothing", 1).ok);
}
