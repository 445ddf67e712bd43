// The automation toggles: the timed automatic challenge, its countdown across a closed
// game, the VIP case, the decompose switches, and automatic rebirth.
#include <algorithm>

#include <gtest/gtest.h>

#include "BattleProbe.h"
#include "HeroSetup.h"
#include "TestGame.h"

namespace idle::test {
namespace {

TEST(AutoChallenge, CountdownShowsTenMinutesAndTicksEverySecond) {
  TestGame t;
  t->start();
  t->automation.set_auto_challenge(true);
  EXPECT_EQ(t->automation.auto_caption(), "自动(10:00)");
  EXPECT_EQ(t.info_text(), "自动挑战已开启（剩余10分钟）");
  EXPECT_EQ(t.toast_texts().back(), "自动战斗已开启（10分钟）");
  EXPECT_TRUE(t->auto_battle.is_active());
  EXPECT_TRUE(t->player.btn_auto_pressed());
  t.run_seconds(61.05);  // 61 one-second ticks
  EXPECT_EQ(t->automation.auto_caption(), "自动(8:59)");
  EXPECT_NEAR(static_cast<double>(t->player.auto_boss_end_time()), t.clock->now() + 539, 1.5);
}

TEST(AutoChallenge, SwitchingOffDropsTheRestAndOnStartsAfresh) {
  TestGame t;
  t->start();
  t->automation.set_auto_challenge(true);
  t.run_seconds(300);
  EXPECT_EQ(t->automation.auto_caption(), "自动(5:00)");
  t->automation.set_auto_challenge(false);
  EXPECT_EQ(t->automation.auto_caption(), "自动挑战");
  EXPECT_EQ(t->player.auto_boss_end_time(), 0);
  EXPECT_FALSE(t->auto_battle.is_active());
  EXPECT_EQ(t.toast_texts().back(), "自动战斗已关闭");
  t->automation.set_auto_challenge(true);
  EXPECT_EQ(t->automation.auto_caption(), "自动(10:00)");
}

TEST(AutoChallenge, RunsOutAfterTenMinutes) {
  TestGame t;
  t->start();
  t->automation.set_auto_challenge(true);
  t.run_seconds(600.05);
  EXPECT_FALSE(t->automation.auto_toggle_on());
  EXPECT_FALSE(t->automation.countdown_running());
  EXPECT_FALSE(t->auto_battle.is_active());
  EXPECT_EQ(t->player.auto_boss_end_time(), 0);
  EXPECT_FALSE(t->player.btn_auto_pressed());
  const auto toasts = t.toast_texts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "自动挑战时间到"), toasts.end());
}

TEST(AutoChallenge, ClosedGameKeepsCountingByTheWallClock) {
  TestGame a;
  a->start();
  a->automation.set_auto_challenge(true);
  while (a->automation.countdown_remaining() > 360) a.run_frames(1);  // six minutes left
  for (double later : {120.0, 420.0}) {
    TestGame b;
    b.clock->set(a.clock->now() + later);
    HeroSetup(b->player).btn_auto_pressed = a->player.btn_auto_pressed();
    HeroSetup(b->player).auto_boss_end_time = a->player.auto_boss_end_time();
    b->auto_battle.start();  // the saved auto-battle state
    const std::size_t toasts = b->toasts.shown_count();
    b->start();
    EXPECT_EQ(b->toasts.shown_count(), toasts) << "restoring is not a click";
    if (later < 360) {
      EXPECT_NEAR(static_cast<double>(b->automation.countdown_remaining()), 240.0, 1.0);
      EXPECT_TRUE(b->auto_battle.is_active());
    } else {
      EXPECT_FALSE(b->automation.auto_toggle_on());
      EXPECT_EQ(b->automation.auto_caption(), "自动挑战");
      EXPECT_FALSE(b->auto_battle.is_active());
    }
  }
}

TEST(AutoChallenge, ClockSetBackNeverStretchesTheCountdown) {
  TestGame t;
  HeroSetup(t->player).btn_auto_pressed = true;
  HeroSetup(t->player).auto_boss_end_time = t.clock->now_seconds() + 5000;
  t->start();
  EXPECT_EQ(t->automation.auto_caption(), "自动(10:00)");
}

TEST(AutoChallenge, VipOneHasNoEnd) {
  TestGame t;
  t->start();
  HeroSetup(t->player).vip_level = 1;
  t->automation.set_auto_challenge(true);
  EXPECT_EQ(t->automation.auto_caption(), "自动挑战");
  EXPECT_FALSE(t->automation.countdown_running());
  EXPECT_EQ(t->player.auto_boss_end_time(), -1);
  EXPECT_EQ(t.info_text(), "自动挑战已开启（VIP永久）");
  t->automation.set_auto_challenge(false);
  EXPECT_EQ(t->player.auto_boss_end_time(), -1);
}

TEST(AutoChallenge, UnlockedBossIsChallengedAtOnce) {
  TestGame t;
  t->start();
  t.run_frames(2);
  t->progress.is_boss_available = true;
  t->automation.set_auto_challenge(true);
  t.run_seconds(0.35);
  EXPECT_EQ(t->battle_manager.mode(), BattleManager::MODE_BOSS);
}

TEST(Decompose, SwitchAndQualityToggles) {
  TestGame t;
  t->automation.set_auto_decompose(true);
  EXPECT_TRUE(t->player.auto_decompose_enabled());
  EXPECT_TRUE(t->player.btn_auto_decompose_pressed());
  EXPECT_EQ(t.toast_texts().back(), "自动分解已开启");
  EXPECT_TRUE(t->automation.set_decompose_quality("紫", true));
  EXPECT_TRUE(HeroSetup(t->player).auto_decompose_qualities["紫"]);
  EXPECT_FALSE(t->automation.set_decompose_quality("神器", true));
  EXPECT_EQ(t->player.auto_decompose_qualities().count("神器"), 0u);
}

TEST(AutoRebirth, NeedsAutoChallengesAndFollowsTheRefresh) {
  TestGame t;
  t->start();
  HeroSetup(t->player).level = 100;
  t->automation.set_auto_rebirth(true);
  EXPECT_EQ(t.toast_texts().back(), "自动转生已开启\n满足条件时自动转生");
  t->force_refresh_ui();
  t.run_frames(3);
  EXPECT_EQ(t->player.rebirth_count(), 0) << "auto challenges are off";

  t->auto_battle.start();
  t->force_refresh_ui();
  t->force_refresh_ui();  // a second refresh inside the rebirth starts nothing
  t.run_frames(3);
  EXPECT_EQ(t->player.rebirth_count(), 1);
  EXPECT_EQ(t->player.level(), 1);
  EXPECT_TRUE(t->player.btn_auto_rebirth_pressed());
  int done = 0;
  for (const auto& s : t.posted_texts()) done += s == "🔄 自动转生完成！";
  EXPECT_EQ(done, 1);
  bool toast = false;
  for (const auto& s : t.toast_texts()) toast |= s == "自动转生完成！\n当前转生次数: 1";
  EXPECT_TRUE(toast);
}

}  // namespace
}  // namespace idle::test

namespace idle::test {
namespace {

// The toggle shows the automatic challenge as it is, whoever switched it.
TEST(AutoChallenge, TheToggleFollowsARebirthAndTheThreeLossRule) {
  TestGame t;
  t->start();
  int changes = 0;
  auto c = t->automation.changed.connect([&] { ++changes; });
  ASSERT_FALSE(t->automation.auto_toggle_on());
  HeroSetup(t->player).level = t->rebirth.get_required_level();
  t->rebirth.perform_rebirth();
  t.run_frames(3);
  ASSERT_EQ(t->player.rebirth_count(), 1);
  EXPECT_TRUE(t->auto_battle.is_active());
  EXPECT_TRUE(t->automation.auto_toggle_on());
  EXPECT_EQ(t->automation.auto_caption(), "自动挑战");
  EXPECT_GT(changes, 0) << "the view is told";

  // Below VIP 1 with a countdown: three lost bosses switch the challenge off, and the
  // toggle says so; the countdown runs on by its rule and shows the time a switch-on resumes.
  t->automation.set_auto_challenge(false);
  t->automation.set_auto_challenge(true);
  for (int loss = 0; loss < 3; ++loss) {
    t->progress.is_boss_available = true;
    t->battle.challenge_boss();
    HeroSetup(t->player).hp = 0;
    BattleProbe::player_died(t->battle);
  }
  EXPECT_FALSE(t->auto_battle.is_active());
  EXPECT_FALSE(t->automation.auto_toggle_on());
  EXPECT_TRUE(t->automation.countdown_running());
  t.run_seconds(30.05);
  t->automation.set_auto_challenge(true);
  EXPECT_TRUE(t->automation.auto_toggle_on());
  EXPECT_NEAR(static_cast<double>(t->automation.countdown_remaining()), 570.0, 1.0);
}

}  // namespace
}  // namespace idle::test
