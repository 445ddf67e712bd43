// Rebirth: the requirement, the points, the three frames, the guard, the tenth rebirth,
// and the rebirth screen's allocation, point reset and cooldown.
#include <algorithm>

#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "TestGame.h"

namespace idle::test {
namespace {

// Runs one whole rebirth from the required level.
void rebirth_now(TestGame& t) {
  // The level is set to just what the next rebirth asks for, so the helper can be called
  // repeatedly although the requirement keeps rising.
  HeroSetup(t->player).level = t->rebirth.get_required_level();
  t->rebirth.perform_rebirth();
  // Two frames are needed because perform_rebirth only starts the work; the hero is reset in the
  // first frame and completion comes in the second.
  t.run_frames(2);
}

TEST(Rebirth, RequirementRisesByOneHundredPerRebirth) {
  TestGame t;
  HeroSetup(t->player).level = 99;
  EXPECT_FALSE(t->rebirth.can_rebirth());
  // perform_rebirth checks the level itself and does not rely on the caller. The three frames
  // afterwards would reveal a rebirth that had been started anyway.
  t->rebirth.perform_rebirth();
  t.run_frames(3);
  EXPECT_EQ(t->player.rebirth_count(), 0);
  HeroSetup(t->player).level = 100;
  EXPECT_TRUE(t->rebirth.can_rebirth());
  rebirth_now(t);
  EXPECT_EQ(t->player.rebirth_count(), 1);
  EXPECT_EQ(t->rebirth.get_required_level(), 200);
  // The hero is back at level 1, so the button names the new requirement instead of offering
  // another rebirth.
  EXPECT_EQ(t->rebirth.rebirth_button().caption, "需要 200 级");
}

TEST(Rebirth, PointsGrowEveryTenRebirthsAndWithVipFour) {
  TestGame t;
  // The argument is the number of rebirths already done: 0 to 9 give 1 point, and from 10 on it is
  // 2.
  EXPECT_EQ(t->rebirth.calculate_rebirth_points(0), 1);
  EXPECT_EQ(t->rebirth.calculate_rebirth_points(9), 1);
  EXPECT_EQ(t->rebirth.calculate_rebirth_points(10), 2);
  HeroSetup(t->player).vip_level = 4;
  // VIP 4 adds one point on top of the 1 that the count gives.
  EXPECT_EQ(t->rebirth.calculate_rebirth_points(0), 2);
}

// The work is spread over frames, so callers see the old hero right after the call and must wait
// for rebirth_completed before they use the new one.
TEST(Rebirth, RunsOverThreeFramesAndASecondRequestStartsNothing) {
  TestGame t;
  t->start();
  t.run_frames(5);
  HeroSetup(t->player).level = 150;
  HeroSetup(t->player).exp = 77;
  HeroSetup(t->player).dungeon_drop_atk = 40;
  // Auto battle is switched off first, so finding it active at the end proves that the rebirth
  // turns it on again.
  t->auto_battle.stop();
  int completed = 0;
  auto c = t->rebirth.rebirth_completed.connect([&] { ++completed; });

  t->rebirth.perform_rebirth();
  EXPECT_TRUE(t->rebirth.in_progress());
  // Fighting stops in the frame of the call, before the hero is touched.
  EXPECT_FALSE(t->battle_manager.fighting());
  EXPECT_EQ(t->player.level(), 150);  // still the old level in the frame of the call
  t->rebirth.perform_rebirth();       // refused: one rebirth at a time
  t.run_frames(1);
  EXPECT_EQ(t->player.level(), 1);
  EXPECT_EQ(t->player.exp(), 0);
  // Between reset and completion the battle manager is idle, so no fight runs against a half-reset
  // game.
  EXPECT_EQ(t->battle_manager.mode(), BattleManager::MODE_IDLE);
  EXPECT_EQ(completed, 0);
  t.run_frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_TRUE(t->auto_battle.is_active());
  // Extra frames give a wrongly queued second rebirth time to show. The count and the signal must
  // both still stand at 1.
  t.run_frames(3);

  const PlayerData& h = t->player;
  EXPECT_EQ(h.rebirth_count(), 1);
  EXPECT_EQ(h.rebirth_points(), 1);
  // One rebirth is worth 500 base attack and 1 critical damage for good.
  EXPECT_EQ(h.rebirth_bonus_atk(), 500);
  EXPECT_EQ(h.rebirth_bonus_crit_dmg(), 1);
  EXPECT_EQ(h.dungeon_drop_atk(), 40);  // dungeon gains are kept
  EXPECT_EQ(h.atk(), 50 + 40 + 500);
  EXPECT_EQ(t->monster.level(), 1);
  EXPECT_EQ(t->progress.current_kills, 0);
  EXPECT_EQ(completed, 1);
}

TEST(Rebirth, EveryTenthRebirthRefreshesTheTowerAllowance) {
  TestGame t;
  int refreshed = 0;
  auto c = t->rebirth.tower_data_refreshed.connect([&] { ++refreshed; });
  for (int i = 1; i <= 21; ++i) {
    // Both counters are set again on every turn, so an ordinary rebirth must leave 3 and 2 alone,
    // and only a tenth may change them.
    HeroSetup(t->player).tower_reset_count = 3;
    HeroSetup(t->player).tower_total_scan_used_count = 2;
    rebirth_now(t);
    const bool tenth = i % 10 == 0;
    EXPECT_EQ(t->player.get_tower_reset_count(), tenth ? 0 : 3) << i;
    // A used count of -1 is one below a fresh 0, which gives the extra scan that the toast
    // announces.
    EXPECT_EQ(t->player.tower_total_scan_used_count(), tenth ? -1 : 2) << i;
  }
  EXPECT_EQ(refreshed, 2);
  // The first ten rebirths give 1 point each and the next ten 2 each. The 21st starts from a count
  // of 20 and gives 3, so the total is 33.
  EXPECT_EQ(t->player.rebirth_points(), 10 * 1 + 10 * 2 + 3);
  EXPECT_EQ(t.posted_texts().back(), "🎉 20转达成！千层塔已刷新+额外扫荡");
  // The whole list is searched because the 21st rebirth comes after the toast in question, which
  // need not be the last one.
  bool toasted = false;
  for (const auto& s : t.toast_texts())
    toasted |= s == "🎉 20转达成！\n千层塔重置次数和扫荡次数已刷新，额外+1次扫荡";
  EXPECT_TRUE(toasted);
}

TEST(RebirthAttrs, SpendingRespectsPointsAndCaps) {
  TestGame t;
  auto& r = t->rebirth;
  HeroSetup(t->player).rebirth_points = 4;
  // Each refusal has its own cause: more than the 4 points held, an unknown key, zero, and a
  // negative amount, which would otherwise pay points back.
  EXPECT_FALSE(r.add_rebirth_attr("crit", 5));
  EXPECT_FALSE(r.add_rebirth_attr("nope", 1));
  EXPECT_FALSE(r.add_rebirth_attr("atk", 0));
  EXPECT_FALSE(r.add_rebirth_attr("atk", -3));
  EXPECT_EQ(t->player.rebirth_points(), 4);
  HeroSetup(t->player).rebirth_points = 10;
  HeroSetup(t->player).rebirth_attrs["crit"] = 18;
  // Critical chance is capped at 20. Since 18 + 3 goes over, the whole request is refused and not
  // trimmed to fit.
  EXPECT_FALSE(r.add_rebirth_attr("crit", 3));
  // The smaller of points and room counts: 10 points but 2 levels of room give 2. For attack
  // below, the 7 points are the limit.
  EXPECT_EQ(r.get_max_addable("crit"), 2);
  HeroSetup(t->player).rebirth_points = 7;
  EXPECT_EQ(r.get_max_addable("atk"), 7);
  EXPECT_TRUE(r.add_rebirth_attr("aspd", 2));
  // Two levels add 0.05 speed each, and the hero's stats are up to date as soon as the call
  // returns.
  EXPECT_DOUBLE_EQ(t->player.aspd(), 1.1);
}

// Unlike add_rebirth_attr, the input path trims to what is possible: 999 with 5 points gives 5,
// and 5 on hit at level 8 gives 2 because its cap is 10. Text that is no number, and numbers below
// 1, count as 1. Without points nothing is allocated.
TEST(RebirthScreen, InputIsReadLeniently) {
  struct Case {
    const char* input;
    const char* key;
    std::int64_t points, level_before, allocated;
  };
  const Case cases[] = {
      {"999", "atk", 5, 0, 5}, {"5", "hit", 10, 8, 2}, {"abc", "atk", 5, 0, 1},
      {"", "atk", 5, 0, 1},    {"0", "atk", 5, 0, 1},  {"-3", "atk", 5, 0, 1},
      {"2", "atk", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Every row gets a new game, so points and levels from one row cannot leak into the next.
    TestGame t;
    HeroSetup(t->player).rebirth_points = c.points;
    HeroSetup(t->player).rebirth_attrs[c.key] = c.level_before;
    EXPECT_EQ(t->rebirth.allocate_from_input(c.key, c.input), c.allocated) << c.input;
    EXPECT_EQ(HeroSetup(t->player).rebirth_attrs[c.key], c.level_before + c.allocated) << c.input;
  }
  TestGame t;
  HeroSetup(t->player).rebirth_points = 5;
  t->rebirth.allocate_from_input("atk", "999");
  // The toast names what was really allocated, 5, and not the 999 typed in.
  EXPECT_EQ(t.toast_texts().back(), "加点成功\n攻击 +5");
  // The line before spent all 5 points, so even a single one is refused now.
  t->rebirth.allocate_from_input("def", "1");
  EXPECT_EQ(t.toast_texts().back(), "无法加点\n转生点不足或已达上限");
}

TEST(RebirthScreen, PointResetIsFreeOnceThenTwentyDiamonds) {
  TestGame t;
  auto& r = t->rebirth;
  EXPECT_EQ(r.reset_button().caption, "无点数可洗");
  EXPECT_FALSE(r.press_reset().has_value());
  EXPECT_EQ(t.toast_texts().back(), "没有可重置的点数");

  HeroSetup(t->player).rebirth_attrs["atk"] = 3;
  HeroSetup(t->player).rebirth_attrs["hit"] = 2;
  EXPECT_EQ(r.reset_button().caption, "洗点 (剩余免费 1 次)");
  auto popup = r.press_reset();
  ASSERT_TRUE(popup.has_value());
  // The popup adds up all allocated levels, 3 on attack and 2 on hit.
  EXPECT_EQ(popup->lines[1], "将重置所有已分配的转生点，共 5 点（免费）");
  EXPECT_EQ(popup->lines[2], "剩余免费次数: 1 次");
  ASSERT_TRUE(r.confirm_reset(*popup));
  EXPECT_EQ(t.toast_texts().back(), "洗点成功！\n返还 5 转生点（免费）");
  EXPECT_EQ(t->player.rebirth_points(), 5);
  EXPECT_EQ(t->player.get_reset_used_count(), 1);
  // The derived attack is back at its start value, so the reset recalculates the stats as well as
  // returning the points.
  EXPECT_EQ(t->player.atk(), 50);
  EXPECT_EQ(r.reset_button().caption, "无点数可洗");

  HeroSetup(t->player).rebirth_attrs["def"] = 1;
  // One diamond short of the price. The button is disabled, and pressing it anyway opens no popup
  // but still explains itself in a toast.
  HeroSetup(t->player).diamond = 19;
  EXPECT_EQ(r.reset_button().caption, "洗点 (需要 20 💎)");
  EXPECT_FALSE(r.reset_button().enabled);
  EXPECT_FALSE(r.press_reset().has_value());
  EXPECT_EQ(t.toast_texts().back(), "钻石不足\n需要 20 钻石");
  HeroSetup(t->player).diamond = 25;
  popup = r.press_reset();
  ASSERT_TRUE(popup.has_value());
  EXPECT_EQ(popup->lines[2], "消耗 20 钻石");
  EXPECT_EQ(popup->lines[3], "下次洗点需消耗 20 钻石");
  // The diamonds went elsewhere while the popup was open: nothing changes.
  HeroSetup(t->player).diamond = 5;
  // The popup is only an offer made at an earlier moment, so confirm_reset checks the balance
  // again before it touches points or diamonds.
  EXPECT_FALSE(r.confirm_reset(*popup));
  EXPECT_EQ(HeroSetup(t->player).rebirth_attrs["def"], 1);
  HeroSetup(t->player).diamond = 25;
  // The failed attempt did not use up the popup. With 25 diamonds back it goes through and leaves
  // 5.
  ASSERT_TRUE(r.confirm_reset(*popup));
  EXPECT_EQ(t->player.get_diamond(), 5);
  EXPECT_EQ(t.toast_texts().back(), "洗点成功！\n返还 1 转生点，消耗 20 钻石");
}

TEST(RebirthScreen, CooldownCountsTenSecondsAndNamesTheNewCount) {
  TestGame t;
  t->start();
  HeroSetup(t->player).level = 100;
  EXPECT_EQ(t->rebirth.rebirth_button().caption, "可转生");
  ASSERT_TRUE(t->rebirth.press_rebirth());
  // The dungeon gains survive a rebirth, so the confirmation does not list them.
  const auto lines = t->rebirth.rebirth_popup_lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "• 副本掉落属性清零"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "• 转生点: 1 个"), 1);
  ASSERT_TRUE(t->rebirth.confirm_rebirth());
  EXPECT_EQ(t->rebirth.rebirth_button().caption, "冷却中 10s");
  // The toast already says 1 although no frame has run since the confirmation, so it names the
  // coming count rather than waiting for completion.
  EXPECT_EQ(t.toast_texts().back(), "转生成功！\n当前转生次数: 1");
  // A second confirmation is turned away while the cooldown runs.
  EXPECT_FALSE(t->rebirth.confirm_rebirth());
  t.run_seconds(9.5);
  // Half a second is left and the caption rounds up, so it does not read 0s while the button is
  // still blocked.
  EXPECT_EQ(t->rebirth.rebirth_button().caption, "冷却中 1s");
  EXPECT_FALSE(t->rebirth.rebirth_button().enabled);
  t.run_seconds(0.6);
  // After 10.1 seconds the cooldown stands at exactly 0 and has not run below it.
  EXPECT_EQ(t->rebirth.rebirth_cooldown(), 0.0);
  EXPECT_EQ(t->rebirth.rebirth_button().caption, "需要 200 级");
}

}  // namespace
}  // namespace idle::test

namespace idle::test {
namespace {

// The screen redraws the caption from a one-second timer: on each whole second it must
// read the seconds left, whatever frame the cooldown started on.
TEST(RebirthScreen, CooldownCaptionOnEachWholeSecond) {
  // Sixty starting frames are tried because the time left is a sum of small frame steps. A tiny
  // rounding error just above 9 would round up to 10s, and it may appear for some offsets only.
  for (int offset = 0; offset < 60; ++offset) {
    TestGame t;
    t->start();
    t.run_frames(offset);
    HeroSetup(t->player).level = 100;
    ASSERT_TRUE(t->rebirth.confirm_rebirth());
    std::vector<std::string> captions;
    // The timer starts in the same frame as the cooldown, so its firings fall on whole seconds of
    // it.
    const TimerId id = t->scheduler.start_repeating(
        1.0, [&] { captions.push_back(t->rebirth.rebirth_button().caption); });
    // This gives nine firings, at 1 to 9 seconds. Stopping halfway to the tenth keeps the number
    // the same even if a firing slips by a frame.
    t.run_seconds(9.5);
    // The callback writes into the local list by reference, so the timer is cancelled before that
    // list goes out of scope.
    t->scheduler.cancel(id);
    // A wrong count must end the test here, since the loop below indexes nine entries.
    ASSERT_EQ(captions.size(), 9u) << offset;
    // The first firing has 9 seconds left and the ninth has 1, so entry i must read 9 - i.
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(captions[static_cast<std::size_t>(i)], "冷却中 " + std::to_string(9 - i) + "s")
          << "frame " << offset;
  }
}

}  // namespace
}  // namespace idle::test
