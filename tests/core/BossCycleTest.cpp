// The boss cycle of the main stage: kill progress, unlock, challenge, win with stage jumps,
// losses with the three-failure rule, and the ordinary death with its revival.
#include <gtest/gtest.h>

#include "BattleProbe.h"
#include "HeroSetup.h"
#include "TestGame.h"

namespace idle::test {
namespace {

// A hero that kills any early foe with the first blow and never dies to one.
void make_strong(Game& g) {
  HeroSetup(g.player).atk = 1'000'000'000;
  HeroSetup(g.player).hit = 1000;
  HeroSetup(g.player).max_hp = HeroSetup(g.player).hp = 1'000'000'000;
}

TEST(BossCycle, TenKillsUnlockAndLaterKillsDoNotCount) {
  TestGame tg(RngKind::seeded);
  Game& g = tg.game();
  make_strong(g);
  std::vector<std::int64_t> counts;
  auto c = g.progress.kill_count_changed.connect(
      [&](std::int64_t cur, std::int64_t) { counts.push_back(cur); });
  int unlocks = 0;
  auto u = g.progress.boss_unlocked.connect([&] { ++unlocks; });
  int kills = 0;
  auto d = g.battle.monster_died.connect([&] { ++kills; });
  tg->start();
  ASSERT_TRUE(tg.run_until([&] { return kills == 9; }));
  EXPECT_EQ(g.progress.current_kills, 9);
  EXPECT_FALSE(g.progress.is_boss_available);
  ASSERT_TRUE(tg.run_until([&] { return kills == 10; }));
  EXPECT_EQ(g.progress.current_kills, 10);
  EXPECT_TRUE(g.progress.is_boss_available);
  EXPECT_EQ(unlocks, 1);
  // The unlock line comes from add_kill, before the kill's experience line.
  EXPECT_TRUE(tg.posted_in_order({"获得经验 +5", "BOSS已解锁！", "获得经验 +5"}));
  ASSERT_TRUE(tg.find_posted("BOSS已解锁！"));
  EXPECT_EQ(tg.find_posted("BOSS已解锁！")->color, (Color{1, 0.8, 0}));
  EXPECT_EQ(g.progress.get_progress_text(), "10/10");
  ASSERT_TRUE(tg.run_until([&] { return kills == 14; }));
  EXPECT_EQ(g.progress.current_kills, 10);
  EXPECT_EQ(unlocks, 1);
  EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(g.monster.level(), 1);  // ordinary kills never raise the stage
}

TEST(BossCycle, ChallengeWhileLockedOnlyToasts) {
  TestGame tg;
  Game& g = tg.game();
  g.progress.current_kills = 4;
  g.battle.challenge_boss();
  EXPECT_EQ(tg.toast_texts(), (std::vector<std::string>{"进度不足\n需要击杀10只小怪"}));
  EXPECT_EQ(g.toasts.color(), ToastSystem::ERROR);
  EXPECT_EQ(g.progress.current_kills, 4);
  EXPECT_FALSE(g.monster.is_boss());
  EXPECT_FALSE(g.battle.is_boss_battle_active());
}

TEST(BossCycle, ChallengeSpendsTheProgressAndAWinRaisesTheStage) {
  TestGame tg(RngKind::seeded);
  Game& g = tg.game();
  make_strong(g);
  g.monster.spawn(10);
  FoeSetup(g.monster).normal_level = 10;
  tg->start();
  g.progress.current_kills = 10;
  g.progress.is_boss_available = true;
  std::vector<std::int64_t> killed;
  auto k = g.progress.boss_killed.connect([&](std::int64_t l) { killed.push_back(l); });
  g.battle.challenge_boss();
  EXPECT_EQ(g.progress.current_kills, 0);
  EXPECT_FALSE(g.progress.is_boss_available);
  EXPECT_TRUE(g.monster.is_boss());
  EXPECT_EQ(g.monster.level(), 10);
  EXPECT_EQ(tg.toast_texts().back(), "BOSS出现！\nLv.10");
  EXPECT_EQ(tg.posted_texts().back(), "BOSS出现！");
  tg.run_frames(1);  // the boss fight starts one frame after the challenge
  EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_BOSS);

  tg.run_seconds(1.0);  // the boss falls
  EXPECT_EQ(killed, (std::vector<std::int64_t>{10}));
  EXPECT_EQ(g.monster.level(), 11);
  EXPECT_FALSE(g.monster.is_boss());
  EXPECT_EQ(g.monster.normal_level(), 11);
  EXPECT_EQ(g.progress.boss_level, 11);
  EXPECT_FALSE(g.battle.is_boss_battle_active());
  EXPECT_EQ(g.player.level(), 2);  // 10 x 5 x 3 = 150 raw: 120 for level 2, 30 left
  EXPECT_EQ(g.player.exp(), 30);
  const auto toasts = tg.toast_texts();
  ASSERT_GE(toasts.size(), 2u);
  EXPECT_EQ(toasts[1], "BOSS击杀成功！\n经验 +150");  // after "BOSS出现！"; drops may follow
  EXPECT_TRUE(tg.posted_in_order({"BOSS出现！", "BOSS击杀成功！", "获得经验 +150"}));
  // The main fight resumes one frame after the kill, on the new stage.
  EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_TRUE(g.battle_manager.fighting());
}

TEST(BossCycle, BossExperienceIsShownWithTheRateAfterTheGain) {
  TestGame tg;
  Game& g = tg.game();
  HeroSetup(g.player).rebirth_attrs["exp_rate"] =
      10;  // rate 150, kept by the level-ups' recomputation
  g.player.recalc_stats();
  g.monster.spawn(20, true);
  FoeSetup(g.monster).hp = 0;
  BattleProbe::monster_died(g.battle);
  EXPECT_EQ(g.player.exp(), 450 - 120 - 220);  // 300 x 1.5 gained, two levels taken out
  EXPECT_EQ(tg.toast_texts().front(), "BOSS击杀成功！\n经验 +450");  // drops may toast after
  // An ordinary kill of level 20 gives 100 raw, 150 at this rate.
  g.monster.spawn(20, false);
  HeroSetup(g.player).exp = 0;
  BattleProbe::monster_died(g.battle);
  EXPECT_EQ(g.player.exp(), 150);
  EXPECT_TRUE(tg.posted_in_order({"获得经验 +450", "获得经验 +150"}));
}

struct JumpCase {
  std::int64_t j;
  double roll;
  std::int64_t stage_after;  // beating the boss of stage 10
  const char* jump_line;     // "" for none
};

TEST(BossCycle, StageJumps) {
  const JumpCase cases[] = {
      {0, 0.0, 11, ""},
      {1, 0.0999, 12, "跳关! +1 关"},
      {1, 0.1, 11, ""},
      {15, 0.4999, 13, "跳关! +2 关"},
      {15, 0.5, 12, "跳关! +1 关"},
      {100, 0.0, 21, "跳关! +10 关"},
  };
  for (const auto& c : cases) {
    TestGame tg;
    Game& g = tg.game();
    HeroSetup(g.player).rebirth_attrs["jump_chance"] = c.j;
    g.monster.spawn(10, true);
    FoeSetup(g.monster).hp = 0;
    tg.rng->push_real(c.roll);  // the jump roll is the kill's first draw
    BattleProbe::monster_died(g.battle);
    EXPECT_EQ(g.monster.level(), c.stage_after) << "j " << c.j << " roll " << c.roll;
    const MessageLine* jump = nullptr;
    for (const auto& l : tg.posted)
      if (l.text.starts_with("跳关")) jump = &l;
    if (*c.jump_line) {
      ASSERT_TRUE(jump) << c.j;
      EXPECT_EQ(jump->text, c.jump_line);
      EXPECT_EQ(jump->color, (Color{1, 0.84, 0}));
    } else {
      EXPECT_FALSE(jump) << c.j;
    }
  }
}

TEST(BossCycle, ThreeLossesWithAutoOnSwitchItOff) {
  TestGame tg(RngKind::seeded);
  Game& g = tg.game();
  g.auto_battle.start();
  g.monster.spawn(5);
  tg->start();
  for (int loss = 1; loss <= 3; ++loss) {
    g.progress.current_kills = 10;
    g.progress.is_boss_available = true;
    tg.run_frames(1);  // the main loop hands over to the boss
    ASSERT_EQ(g.battle_manager.mode(), BattleManager::MODE_BOSS) << loss;
    ASSERT_TRUE(g.battle.is_boss_battle_active());
    HeroSetup(g.player).hp = 0;
    tg.run_frames(1);  // the loop notices the death
    EXPECT_FALSE(g.battle.is_boss_battle_active());
    EXPECT_EQ(g.player.hp(), g.player.max_hp());
    EXPECT_FALSE(g.monster.is_boss());
    EXPECT_EQ(g.monster.level(), 5);
    EXPECT_EQ(g.progress.current_kills, 0);  // spent by the challenge
    EXPECT_EQ(tg.toast_texts().back(),
              loss < 3 ? "BOSS战失败\n继续挑战小怪" : "连续3次挑战BOSS失败\n自动战斗已关闭");
    EXPECT_EQ(g.battle.boss_fail_count, loss < 3 ? loss : 0);
    EXPECT_EQ(g.auto_battle.is_active(), loss < 3);
    tg.run_frames(1);  // back on the main stage one frame later
    EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_MAIN);
    EXPECT_TRUE(g.battle_manager.fighting());
  }
  EXPECT_EQ(tg.posted_texts().back(), "⚠️ 连续3次BOSS失败，自动战斗已关闭");
  EXPECT_EQ(tg.posted.back().color, (Color{1, 0.5, 0}));
  // Unlocked again with automatic challenges off: nothing starts by itself.
  g.progress.is_boss_available = true;
  tg.run_frames(5);
  EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_MAIN);
}

TEST(BossCycle, LossesWithAutoOffKeepCountingAndTheNextLossWithAutoOnStopsIt) {
  TestGame tg;
  Game& g = tg.game();
  for (int loss = 1; loss <= 4; ++loss) {
    if (loss == 4) g.auto_battle.start();
    g.progress.is_boss_available = true;
    g.battle.challenge_boss();
    HeroSetup(g.player).hp = 0;
    BattleProbe::player_died(g.battle);
  }
  EXPECT_FALSE(g.auto_battle.is_active());
  EXPECT_EQ(g.battle.boss_fail_count, 0);
}

TEST(BossCycle, OrdinaryDeathStandsStillTwoSecondsThenRevives) {
  TestGame tg(RngKind::seeded);
  Game& g = tg.game();
  g.monster.spawn(4);
  tg->start();
  tg.run_frames(10);
  int blows = 0;
  auto a = g.battle.player_attacked.connect([&](std::int64_t, bool) { ++blows; });
  auto b = g.battle.monster_attacked.connect([&](std::int64_t, bool) { ++blows; });
  FoeSetup(g.monster).hp = 7;  // half-beaten foe
  HeroSetup(g.player).hp = 0;
  tg.run_frames(1);
  EXPECT_EQ(tg.toast_texts().back(), "你被击败了\n2秒后复活...");
  EXPECT_FALSE(g.battle_manager.fighting());
  EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_MAIN);
  tg.run_seconds(1.9);
  EXPECT_EQ(blows, 0);
  EXPECT_EQ(g.player.hp(), 0);
  tg.run_seconds(0.2);
  EXPECT_EQ(g.player.hp(), g.player.max_hp());
  EXPECT_EQ(tg.toast_texts().back(), "已复活\n继续战斗");
  EXPECT_EQ(g.toasts.color(), ToastSystem::INFO);
  EXPECT_EQ(g.monster.level(), 4);
  EXPECT_EQ(g.monster.hp(), g.monster.max_hp());  // a fresh foe
  EXPECT_TRUE(g.battle_manager.fighting());
  tg.run_seconds(1.0);
  EXPECT_GT(blows, 0);
}

}  // namespace
}  // namespace idle::test

namespace idle::test {
namespace {

TEST(BossCycle, RevivalLeavesARunEnteredDuringTheWaitAlone) {
  TestGame tg(RngKind::seeded);
  Game& g = tg.game();
  HeroSetup(g.player).rebirth_count = 10;
  g.player.recalc_stats();
  tg->start();
  HeroSetup(g.player).hp = 0;
  tg.run_frames(1);
  ASSERT_FALSE(g.battle_manager.fighting());
  // A tower climb starts during the two seconds, refills the hero and writes its own foe.
  ASSERT_TRUE(g.tower.enter_tower());
  tg.run_frames(2);
  const BattleManagerInsides insides(g.battle_manager);
  const auto id = insides.loop_id();
  HeroSetup(g.player).max_hp = HeroSetup(g.player).hp =
      1'000'000'000;  // the climb's fight must not end meanwhile
  tg.run_seconds(2.1);
  EXPECT_GT(g.player.hp(), 0);
  EXPECT_EQ(g.monster.level(), 10);
  EXPECT_TRUE(g.monster.is_boss());
  EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_TOWER);
  EXPECT_EQ(insides.loop_id(), id);
  for (const auto& t : tg.toast_texts()) EXPECT_NE(t, "已复活\n继续战斗");
}

}  // namespace
}  // namespace idle::test
