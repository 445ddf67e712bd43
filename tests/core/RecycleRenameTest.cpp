// Recycle purchases and their screen rules; renaming with its cost and limits.
#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "TestGame.h"

namespace idle::test {
namespace {

TEST(Recycle, PricesRiseToFiveThousandAndStayThere) {
  TestGame t;
  auto& r = t->recycle;
  EXPECT_EQ(r.get_recycle_total_cost("recycle_atk", 5), 15000);
  HeroSetup(t->player).recycle_attrs["recycle_atk"] = 10;
  EXPECT_EQ(r.get_recycle_cost_for_attr("recycle_atk"), 5000);
  EXPECT_EQ(r.get_recycle_total_cost("recycle_atk", 1'000'000'000), 5'000'000'000'000);
}

TEST(Recycle, ShortPointsRefuseTheRowAndChangeNothing) {
  TestGame t;
  HeroSetup(t->player).recycle_points = 2500;
  EXPECT_EQ(t->recycle.press_row("recycle_atk", "2"), 0);
  EXPECT_EQ(t.toast_texts().back(), "回收点不足\n需要 3000 点");
  EXPECT_EQ(t->player.recycle_points(), 2500);
  EXPECT_EQ(t->recycle.press_row("recycle_atk", "1"), 1);
  EXPECT_EQ(t->player.recycle_points(), 1500);
  EXPECT_EQ(t->player.atk(), 250);
  EXPECT_EQ(t.toast_texts().back(), "加点成功\n攻击 +200");
}

TEST(Recycle, CapsLowerTheAmountAndStopAtTheTop) {
  TestGame t;
  HeroSetup(t->player).recycle_points = 1'000'000;
  HeroSetup(t->player).recycle_attrs["recycle_aspd"] = 48;
  EXPECT_EQ(t->recycle.press_row("recycle_aspd", "5"), 2);
  EXPECT_EQ(t->recycle.press_row("recycle_aspd", "1"), 0);
  EXPECT_EQ(t.toast_texts().back(), "已达最高等级");
  EXPECT_FALSE(t->recycle.add_recycle("recycle_aspd", 1));
  EXPECT_FALSE(t->recycle.add_recycle("nope", 1));
  EXPECT_FALSE(t->recycle.add_recycle("recycle_atk", 0));
  EXPECT_EQ(t->recycle.row_level_label("recycle_aspd"), "等级: 50/50");
  EXPECT_EQ(t->recycle.row_level_label("recycle_atk"), "等级: 0/∞");
}

TEST(Recycle, TenthsShowTheirDecimalInToastsAndSummary) {
  TestGame t;
  HeroSetup(t->player).recycle_points = 1'000'000;
  t->recycle.press_row("recycle_hit", "9");
  EXPECT_EQ(t.toast_texts().back(), "加点成功\n命中 +0.9");
  EXPECT_EQ(t->player.hit(), 100);  // whole points only
  t->recycle.press_row("recycle_hit", "1");
  EXPECT_EQ(t.toast_texts().back(), "加点成功\n命中 +0.1");
  EXPECT_EQ(t->player.hit(), 101);
  t->recycle.press_row("recycle_crit", "3");
  const auto s = t->recycle.summary();
  EXPECT_EQ(s[0].text, "攻击 +0");
  EXPECT_EQ(s[3].text, "命中 +1%");
  EXPECT_EQ(s[6].text, "暴击率 +0.3%");
  EXPECT_EQ(s[9].text, "攻击速度 +0%");
}

TEST(Rename, FirstIsFreeThenFiftyDiamonds) {
  TestGame t;
  auto& r = t->rename;
  EXPECT_EQ(r.button_state().text, "✅ 免费改名");
  ASSERT_TRUE(r.perform_rename("  小明  "));
  EXPECT_EQ(t->player.player_name(), "小明");
  EXPECT_TRUE(t->player.has_renamed());
  EXPECT_EQ(t.toast_texts().back(), "改名成功！\n新名字: 小明");
  EXPECT_EQ(t.message_texts().back(), "📝 改名成功！小明");
  EXPECT_EQ(r.get_rename_cost(), 50);

  HeroSetup(t->player).diamond = 49;
  EXPECT_EQ(r.button_state().text, "钻石不足 (50💎)");
  EXPECT_FALSE(r.button_state().enabled);
  EXPECT_FALSE(r.perform_rename("大明"));
  EXPECT_EQ(t.toast_texts().back(), "钻石不足\n改名需要 50 钻石");
  EXPECT_EQ(t->player.player_name(), "小明");
  EXPECT_EQ(t->player.get_diamond(), 49);

  HeroSetup(t->player).diamond = 60;
  ASSERT_TRUE(r.perform_rename("大明"));
  EXPECT_EQ(t->player.get_diamond(), 10);
  EXPECT_EQ(t.toast_texts().back(), "改名成功！\n新名字: 大明 消耗 50 钻石");
}

TEST(Rename, LengthCountsCharactersAndBadNamesAreRefused) {
  TestGame t;
  auto& r = t->rename;
  EXPECT_FALSE(r.perform_rename("一二三四五六七八九"));
  EXPECT_EQ(t.toast_texts().back(), "名字不能超过8个字符");
  EXPECT_FALSE(r.perform_rename(" \t　"));
  EXPECT_EQ(t.toast_texts().back(), "名字不能为空");
  EXPECT_FALSE(r.perform_rename("ab\xff"));
  EXPECT_FALSE(t->player.has_renamed());
  EXPECT_TRUE(r.perform_rename("一二三四五六七八"));
  EXPECT_EQ(r.press_rename("  ").text, "⚠️ 请输入新名字");
}

// Names a person would not accept as a name: nothing visible, or characters that break the
// one line it is shown on. Each is refused with its reason and spends nothing.
TEST(Rename, InvisibleNamesAndLineBreakingCharactersAreRefused) {
  const struct {
    const char* name;
    const char* toast;
  } refused[] = {
      {"\u2003\u2003", "名字不能为空"},                      // em spaces
      {"\u200B", "名字不能为空"},                            // zero-width space
      {"\uFEFF \u2060", "名字不能为空"},                     // BOM, word joiner
      {"\u2028", "名字不能为空"},                            // a line separator alone is blank
      {"勇者\n", "名字不能包含换行、控制字符或文字方向符"},  // a pasted line break
      {"勇\n者", "名字不能包含换行、控制字符或文字方向符"},
      {"勇\u2028者", "名字不能包含换行、控制字符或文字方向符"},
      {"勇\x01者", "名字不能包含换行、控制字符或文字方向符"},
      {"\u202E者勇", "名字不能包含换行、控制字符或文字方向符"},  // right-to-left override
      {"a\u2066b\u2069", "名字不能包含换行、控制字符或文字方向符"},
  };
  for (const auto& c : refused) {
    TestGame t;
    EXPECT_FALSE(t->rename.perform_rename(c.name)) << c.name;
    EXPECT_EQ(t.toast_texts().back(), c.toast) << c.name;
    EXPECT_FALSE(t->player.has_renamed()) << c.name;
    EXPECT_EQ(t->player.player_name(), "勇者");
  }
  // Invisible characters at the ends go like blanks; what is left is the name.
  TestGame t;
  ASSERT_TRUE(t->rename.perform_rename("\u200B\u3000小明\uFEFF "));
  EXPECT_EQ(t->player.player_name(), "小明");
  // The screen's path asks for a name instead of spending the free rename.
  TestGame u;
  EXPECT_EQ(u->rename.press_rename("\u2003\u200B").text, "⚠️ 请输入新名字");
  EXPECT_FALSE(u->player.has_renamed());
}

// The limit counts what a person sees as one character.
TEST(Rename, EightCharactersAreEightAsSeen) {
  const struct {
    const char* name;
    bool fits;
  } cases[] = {
      {"👨‍👩‍👧‍👦👨‍👩‍👧‍👦👨‍👩‍👧‍👦👨‍👩‍👧‍👦👨‍👩‍👧‍👦👨‍👩‍👧‍👦👨‍👩‍👧‍👦"
       "👨‍👩‍👧‍👦",
       true},                      // 8 families of 7 code points each
      {"🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳", true},  // 8 flags
      {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301",
       true},                                                      // é with a combining mark
      {"⚙️⚙️⚙️⚙️⚙️⚙️⚙️⚙️", true},  // emoji + variation selector
      {"🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳", false},
      {"一二三四五六七八九", false},
  };
  for (const auto& c : cases) {
    TestGame t;
    EXPECT_EQ(t->rename.perform_rename(c.name), c.fits) << c.name;
  }
}

TEST(Diamonds, SpendingThemRaisesTheRechargeTotal) {
  TestGame t;
  HeroSetup(t->player).diamond = 1000;
  ASSERT_TRUE(t->player.deduct_diamond(29));
  EXPECT_EQ(t->player.get_vip_level(), 0);
  ASSERT_TRUE(t->player.deduct_diamond(1));
  EXPECT_EQ(t->player.get_vip_level(), 1);
  EXPECT_EQ(t->player.get_vip_total_recharge(), 30);
  ASSERT_TRUE(t->player.deduct_diamond(770));
  EXPECT_EQ(t->player.get_vip_level(), 5);
  EXPECT_FALSE(t->player.deduct_diamond(500));
  EXPECT_EQ(t->player.get_vip_total_recharge(), 800);
}

}  // namespace
}  // namespace idle::test
