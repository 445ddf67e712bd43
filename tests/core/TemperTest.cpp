// Tempering: prices, purchases with their toasts, the screen's caps and suggestion, and
// the one-press temper.
#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "TestGame.h"

namespace idle::test {
namespace {

// The quality matters only to tests that want stones of two kinds; the others take the default.
void give_temper_stones(TestGame& t, std::int64_t n, const char* quality = "紫") {
  t->warehouse.add_item(stacks::make_stack("锻体石", "材料", quality, "用于锻体强化", n));
}

TEST(Temper, PricesRiseByFiveUpToOneHundred) {
  TestGame t;
  auto& tp = t->temper;
  // The next level costs 5 × (level + 1) stones, at most 100: level 0 pays 5, level 3 pays 20 and
  // level 19 pays 100.
  EXPECT_EQ(tp.get_temper_cost("atk"), 5);
  HeroSetup(t->player).temper_attrs["def"] = 3;
  EXPECT_EQ(tp.get_temper_cost("def"), 20);
  HeroSetup(t->player).temper_attrs["hp"] = 19;
  EXPECT_EQ(tp.get_temper_cost("hp"), 100);
  // From level 0, twenty levels cost 5 × (1 + 2 + ... + 20) = 1050; the twenty-first meets the
  // ceiling and adds 100, not 105.
  EXPECT_EQ(tp.get_temper_total_cost("atk", 20), 1050);
  EXPECT_EQ(tp.get_temper_total_cost("atk", 21), 1150);
}

TEST(Temper, PurchaseTakesStonesOfAnyQualityAndShowsTheGain) {
  TestGame t;
  give_temper_stones(t, 15, "紫");
  give_temper_stones(t, 15, "白");
  ASSERT_TRUE(t->temper.add_temper("crit", 3));  // 5 + 10 + 15
  EXPECT_EQ(t->temper.stone_count(), 0);
  EXPECT_EQ(t.toast_texts().back(), "暴击率 +0.6");
  // Three levels of 0.2 each on top of a base of 2.0.
  EXPECT_DOUBLE_EQ(t->player.crit(), 2.6);
  EXPECT_FALSE(t->temper.add_temper("atk", 1));
  EXPECT_EQ(t.toast_texts().back(), "锻体石不足\n需要 5 个");
  EXPECT_FALSE(t->temper.add_temper("atk", 0));
  EXPECT_FALSE(t->temper.add_temper("vampire", 1));
  EXPECT_EQ(t->temper.summary()[5].text, "暴击率 +0.6%");
  EXPECT_EQ(t->temper.summary()[0].text, "攻击 +0");
}

TEST(Temper, RowPressSuggestsWhatTheStonesBuy) {
  TestGame t;
  give_temper_stones(t, 30);
  // Five levels would cost 5 + 10 + 15 + 20 + 25 = 75 stones, but 30 pay for just three, so the
  // press buys nothing and hands back 3 as the suggestion.
  auto r = t->temper.press_row("def", "5");
  EXPECT_FALSE(r.bought);
  ASSERT_TRUE(r.suggested.has_value());
  EXPECT_EQ(*r.suggested, 3);
  EXPECT_EQ(t.toast_texts().back(), "最多可加 3 级");
  EXPECT_EQ(t->temper.stone_count(), 30);
  r = t->temper.press_row("def", "3");
  EXPECT_TRUE(r.bought);
  EXPECT_EQ(t.toast_texts().back(), "锻体成功\n防御 +150");
  EXPECT_EQ(t->player.def(), 10 + 150);

  // Four stones do not pay for even a first level, so there is no count to suggest and the toast
  // names the price instead.
  give_temper_stones(t, 4);
  r = t->temper.press_row("atk", "x");
  EXPECT_FALSE(r.suggested.has_value());
  EXPECT_EQ(t.toast_texts().back(), "锻体石不足\n需要 5 个");
}

TEST(Temper, ScreenCapsStopTheRows) {
  TestGame t;
  give_temper_stones(t, 100000);
  HeroSetup(t->player).temper_attrs["aspd"] = 48;
  // Two levels are left below the cap of 50, so a request for five is cut to two, at the top price
  // of 100 each.
  EXPECT_EQ(t->temper.press_row("aspd", "5").levels, 2);
  EXPECT_EQ(t->temper.stone_count(), 100000 - 200);
  EXPECT_EQ(t->temper.press_row("aspd", "1").levels, 0);
  EXPECT_EQ(t.toast_texts().back(), "已达最高等级");
  EXPECT_EQ(t->temper.row_level_label("aspd"), "等级: 50/50");
  EXPECT_FALSE(t->temper.row_buyable("aspd"));
  HeroSetup(t->player).temper_attrs["exp_rate"] = 25;
  EXPECT_FALSE(t->temper.row_buyable("exp_rate"));
  HeroSetup(t->player).temper_attrs["atk"] = 500;
  EXPECT_TRUE(t->temper.row_buyable("atk"));
}

TEST(Temper, OnePressSpreadsLevelsInTableOrder) {
  TestGame t;
  EXPECT_FALSE(t->temper.one_press_enabled());
  EXPECT_EQ(t->temper.one_press(), 0);
  EXPECT_EQ(t.toast_texts().back(), "没有锻体石");
  give_temper_stones(t, 35);
  EXPECT_TRUE(t->temper.one_press_enabled());
  // 35 stones are exactly seven first levels at 5 each: no row gets a second level before every
  // row has its first.
  EXPECT_EQ(t->temper.one_press(), 7);
  for (const auto& row : TemperSystem::TEMPER_CONFIG)
    EXPECT_EQ(t->temper.get_temper_level(row.key), 1) << row.key;
  EXPECT_EQ(t.toast_texts().back(), "锻体完成\n共增加 7 级");
  give_temper_stones(t, 9);  // every next price is 10
  EXPECT_FALSE(t->temper.one_press_enabled());
  EXPECT_EQ(t->temper.one_press(), 0);
  EXPECT_EQ(t.toast_texts().back(), "无法锻体\n锻体石不足或已达上限");
  give_temper_stones(t, 100000);
  EXPECT_EQ(t->temper.one_press(), 50);  // at most 50 per press
}

}  // namespace
}  // namespace idle::test
