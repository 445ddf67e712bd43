// Kill counting against a target that rebirth can lower, and the stage boss's unlock.
#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "TestGame.h"

namespace idle::test {
namespace {

TEST(Progress, BossReduceLowersTheTargetToAtLeastOne) {
  // The target is 10 minus the reduction: 10 - 3 = 7 and 10 - 9 = 1. A reduction of 12 would give
  // -2 and is held at 1, since a target below one could not be counted towards.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 10}, {3, 7}, {9, 1}, {12, 1}};
  for (auto [reduce, target] : cases) {
    TestGame tg;
    HeroSetup(tg->player).rebirth_attrs["boss_reduce"] = reduce;
    EXPECT_EQ(tg->progress.get_needed_kills(), target) << reduce;
  }
}

TEST(Progress, WithTargetOneTheFirstKillUnlocks) {
  TestGame tg;
  Game& g = tg.game();
  HeroSetup(g.player).rebirth_attrs["boss_reduce"] = 9;
  // Resetting after the attribute is set brings needed_kills to the new target before the first
  // kill is counted.
  g.progress.reset();
  EXPECT_EQ(g.progress.needed_kills, 1);
  g.progress.add_kill();
  EXPECT_EQ(g.progress.current_kills, 1);
  EXPECT_TRUE(g.progress.is_boss_available);
}

TEST(Progress, LoweredTargetUnlocksWithoutCountingTheKill) {
  TestGame tg;
  Game& g = tg.game();
  for (int i = 0; i < 7; ++i) g.progress.add_kill();
  ASSERT_EQ(g.progress.current_kills, 7);
  HeroSetup(g.player).rebirth_attrs["boss_reduce"] = 4;  // target now 6
  std::vector<std::pair<std::int64_t, std::int64_t>> seen;
  auto c = g.progress.kill_count_changed.connect([&](std::int64_t cur, std::int64_t need) {
    seen.push_back({cur, need});
  });
  // The kill finds 7 already at or above the new target of 6. It unlocks the boss instead of
  // counting to 8, then brings the count down to 6.
  g.progress.add_kill();
  EXPECT_TRUE(g.progress.is_boss_available);
  EXPECT_EQ(g.progress.current_kills, 6);
  EXPECT_EQ(g.progress.needed_kills, 6);
  // Two signals come from the one call: the old count against the new target, then the count after
  // it was lowered.
  EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{7, 6}, {6, 6}}));
  EXPECT_EQ(tg.posted_texts(), (std::vector<std::string>{"BOSS已解锁！"}));
}

TEST(Progress, KillsWhileTheBossWaitsLeaveTheCount) {
  TestGame tg;
  Game& g = tg.game();
  for (int i = 0; i < 10; ++i) g.progress.add_kill();
  int changes = 0;
  // Connected after the unlocking kill, so any change counted here comes from the two extra kills.
  auto c = g.progress.kill_count_changed.connect([&](std::int64_t, std::int64_t) { ++changes; });
  g.progress.add_kill();
  g.progress.add_kill();
  EXPECT_EQ(g.progress.current_kills, 10);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(tg.posted_texts().size(), 1u);  // one unlock line only
}

TEST(Progress, LockedChallengeChangesNothing) {
  TestGame tg;
  Game& g = tg.game();
  g.progress.add_kill();
  // The refusal leaves the collected kill in place, so trying too early costs nothing.
  EXPECT_FALSE(g.progress.challenge_boss());
  EXPECT_EQ(g.progress.current_kills, 1);
  EXPECT_FALSE(g.monster.is_boss());
  EXPECT_EQ(g.progress.boss_level, 1);
}

TEST(Progress, ChallengeSpawnsTheBossAtTheStageLevel) {
  TestGame tg;
  Game& g = tg.game();
  // Level 33 differs from the initial boss level of 1, which shows that the challenge takes its
  // level from the monster on stage.
  g.monster.spawn(33);
  // Setting both fields directly stands in for ten kills.
  g.progress.is_boss_available = true;
  g.progress.current_kills = 10;
  EXPECT_TRUE(g.progress.challenge_boss());
  EXPECT_EQ(g.progress.boss_level, 33);
  EXPECT_TRUE(g.monster.is_boss());
  // A normal monster here has 100 + 32 x 100 = 3300 HP and the boss two and a half times that,
  // 8250. Multiplying by 5 before halving keeps the sum in whole numbers.
  EXPECT_EQ(g.monster.max_hp(), (100 + 32 * 100) * 5 / 2);
  EXPECT_EQ(g.progress.current_kills, 0);
  EXPECT_EQ(g.progress.get_progress_text(), "0/10");
}

TEST(Progress, ResetStartsCollectingAgain) {
  TestGame tg;
  Game& g = tg.game();
  for (int i = 0; i < 10; ++i) g.progress.add_kill();
  HeroSetup(g.player).rebirth_attrs["boss_reduce"] = 2;
  // Reset withdraws the unlock and also works out the target again, 10 - 2 = 8.
  g.progress.reset();
  EXPECT_EQ(g.progress.current_kills, 0);
  EXPECT_EQ(g.progress.needed_kills, 8);
  EXPECT_FALSE(g.progress.is_boss_available);
}

}  // namespace
}  // namespace idle::test
