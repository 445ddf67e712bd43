// The automation toggles: the timed automatic challenge, its countdown across a closed
// game, the VIP case, the decompose switches, and automatic rebirth.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "BattleProbe.h"
#include "HeroSetup.h"
#include "TestGame.h"

namespace idle::test {
namespace {

// A hero no boss of the first stages beats: the countdown's tests see no three-loss stop.
void make_unbeatable(TestGame& t) {
  // Dungeon attributes outlast the level-ups' recomputation.
  HeroSetup(t->player).dungeon_drop_atk = 1'000'000;
  HeroSetup(t->player).dungeon_drop_hp = 1'000'000'000;
  t->player.recalc_stats();
  t->player.fill_hp();
}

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
  make_unbeatable(t);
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
  make_unbeatable(t);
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
  make_unbeatable(a);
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
  t->auto_battle.start();  // the saved auto-battle state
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

void lose_three_bosses(TestGame& t) {
  for (int loss = 0; loss < 3; ++loss) {
    t->progress.is_boss_available = true;
    t->battle.challenge_boss();
    HeroSetup(t->player).hp = 0;
    BattleProbe::player_died(t->battle);
    t.run_frames(1);
  }
}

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

  EXPECT_TRUE(t->player.btn_auto_pressed()) << "the save keeps it pressed";

  // Below VIP 1 with a countdown: three lost bosses switch the challenge off, and the
  // toggle reads as a click "off" leaves it: no countdown, nothing pressed, no time kept.
  t->automation.set_auto_challenge(false);
  t->automation.set_auto_challenge(true);
  t.run_seconds(30.05);
  int stops = 0;
  auto s = t->automation.stopped_after_losses.connect([&] {
    ++stops;
    EXPECT_FALSE(t->automation.auto_toggle_on()) << "announced after the toggle reads off";
  });
  lose_three_bosses(t);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(t->auto_battle.is_active());
  EXPECT_FALSE(t->automation.auto_toggle_on());
  EXPECT_FALSE(t->automation.countdown_running());
  EXPECT_EQ(t->automation.auto_caption(), "自动挑战");
  EXPECT_FALSE(t->player.btn_auto_pressed());
  EXPECT_EQ(t->player.auto_boss_end_time(), 0);
  t->automation.set_auto_challenge(true);
  EXPECT_EQ(t->automation.auto_caption(), "自动(10:00)") << "a switch-on starts afresh";
}

// "连败后自动重试": from VIP 1, ten game minutes after a three-loss stop the toggle's own
// switch-on runs again; a click, the setting switched off or a switch-on by another path
// leaves nothing to retry; a retry waiting when the game closes waits again after a load.
TEST(AutoRetry, ComesBackTenMinutesAfterAThreeLossStop) {
  TestGame t;
  make_unbeatable(t);  // only the scripted losses below stop the challenge
  t->start();
  EXPECT_FALSE(t->automation.set_auto_retry(true)) << "VIP 1 and above";
  EXPECT_FALSE(t->player.auto_retry_enabled());
  HeroSetup(t->player).vip_level = 1;
  EXPECT_FALSE(t->automation.auto_retry_on()) << "off by default";
  ASSERT_TRUE(t->automation.set_auto_retry(true));
  t->automation.set_auto_challenge(true);
  int retried = 0;
  auto c = t->automation.retried.connect([&] { ++retried; });

  lose_three_bosses(t);
  EXPECT_FALSE(t->auto_battle.is_active());
  EXPECT_TRUE(t->automation.retry_waiting());
  EXPECT_TRUE(t->player.auto_retry_pending());
  t.run_seconds(599);
  EXPECT_FALSE(t->auto_battle.is_active());
  t.run_seconds(1.5);
  EXPECT_TRUE(t->auto_battle.is_active());
  EXPECT_TRUE(t->automation.auto_toggle_on());
  EXPECT_TRUE(t->player.btn_auto_pressed());
  EXPECT_EQ(t.info_text(), "自动挑战已开启（VIP永久）") << "the toggle's own switch-on";
  EXPECT_NE(t.find_posted("🔁 连败后自动重试：自动挑战已重新开启"), nullptr);
  EXPECT_EQ(retried, 1);
  EXPECT_FALSE(t->player.auto_retry_pending());

  // What cancels a waiting retry.
  const std::function<void(TestGame&)> cancels[] = {
      [](TestGame& g) { g->automation.set_auto_challenge(true); },
      [](TestGame& g) { g->automation.set_auto_retry(false); },
      [](TestGame& g) { g->auto_battle.start(); },  // a rebirth's switch-on
  };
  for (const auto& cancel : cancels) {
    t->automation.set_auto_retry(true);
    t->automation.set_auto_challenge(true);
    lose_three_bosses(t);
    ASSERT_TRUE(t->automation.retry_waiting());
    cancel(t);
    EXPECT_FALSE(t->automation.retry_waiting());
    EXPECT_FALSE(t->player.auto_retry_pending());
  }
  EXPECT_EQ(retried, 1);

  // A retry waiting in the save waits again, from the start, after a load.
  t->automation.set_auto_retry(true);
  t->automation.set_auto_challenge(true);
  lose_three_bosses(t);
  ASSERT_TRUE(t->save.save_game());
  TestGame next;
  next->save.set_data_dir(t.data_dir);
  next->save.load_game();
  next->start();
  EXPECT_TRUE(next->automation.retry_waiting());
  EXPECT_FALSE(next->auto_battle.is_active());
  next.run_seconds(600.5);
  EXPECT_TRUE(next->auto_battle.is_active());
}

}  // namespace
}  // namespace idle::test
