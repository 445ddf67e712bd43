// The frame-driven fight: attack timing, deaths within the frame, the pause before the next
// foe, start/stop rules and the hand-over between loops.
#include <gtest/gtest.h>

#include "TestGame.h"

namespace idle::test {
namespace {

// A fight nobody can win: both sides have more HP than the test can take away.
void make_endless(Game& g) {
  g.player.max_hp = g.player.hp = 1'000'000'000'000;
  g.monster.max_hp = g.monster.hp = 1'000'000'000'000;
}

// The loop iterations (1 = the one inside start_battle) on which each side attacked.
struct AttackLog {
  explicit AttackLog(Game& g) : game(g) {
    a = g.battle.player_attacked.connect([this](std::int64_t, bool) { hero.push_back(iter()); });
    b = g.battle.monster_attacked.connect([this](std::int64_t, bool) { foe.push_back(iter()); });
  }
  std::uint64_t iter() const { return game.scheduler.frame_count() - started_at + 1; }
  Game& game;
  std::uint64_t started_at = 0;
  std::vector<std::uint64_t> hero, foe;
  ScopedConnection a, b;
};

std::vector<std::uint64_t> first_n(const std::vector<std::uint64_t>& v, std::size_t n) {
  return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size()))};
}

TEST(BattleLoop, AttackSpeedOneStrikesEverySixtiethIteration) {
  TestGame tg;
  make_endless(tg.game());
  AttackLog log(tg.game());
  tg->start();
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_TRUE(tg->battle_manager.fighting());
  tg.run_frames(180);  // iterations 2..181
  EXPECT_EQ(log.hero, (std::vector<std::uint64_t>{60, 120, 180}));
  EXPECT_EQ(log.foe, (std::vector<std::uint64_t>{60, 120, 180}));
}

TEST(BattleLoop, AttackSpeedTwoStrikesOnThirtyOneSixtyOneNinetyOne) {
  TestGame tg;
  make_endless(tg.game());
  tg->player.aspd = 2.0;  // no recomputation happens during the fight
  AttackLog log(tg.game());
  tg->start();
  tg.run_frames(120);
  EXPECT_EQ(first_n(log.hero, 3), (std::vector<std::uint64_t>{31, 61, 91}));
}

TEST(BattleLoop, VeryFastHeroStrikesTwicePerIteration) {
  TestGame tg;
  make_endless(tg.game());
  tg->player.aspd = 120.0;
  AttackLog log(tg.game());
  tg->start();
  tg.run_frames(59);
  ASSERT_EQ(log.hero.size(), 120u);
  for (std::size_t i = 0; i < log.hero.size(); ++i) EXPECT_EQ(log.hero[i], i / 2 + 1) << i;
}

TEST(BattleLoop, SpeedThatIsNotPositiveNeverStrikesAndNeverHangs) {
  TestGame tg;
  make_endless(tg.game());
  tg->player.aspd = -1.0;
  AttackLog log(tg.game());
  tg->start();
  tg.run_frames(120);
  EXPECT_TRUE(log.hero.empty());
  EXPECT_EQ(log.foe.size(), 2u);
}

TEST(BattleLoop, KillIsHandledInTheSameFrameAndTheNextFoeComesHalfASecondLater) {
  TestGame tg;
  Game& g = tg.game();
  g.player.max_hp = g.player.hp = 1'000'000;
  g.monster.spawn(3, false);
  g.monster.hp = 1;
  AttackLog log(g);
  double kill_time = -1;
  auto died = g.battle.monster_died.connect([&] { kill_time = g.scheduler.now(); });
  tg->start();
  tg.run_frames(58);  // iterations up to 59
  ASSERT_TRUE(log.hero.empty());
  tg.rng->push_reals({0.0, 0.99});  // the hero hits, no critical
  tg.run_frames(1);                 // iteration 60: both sides are due
  EXPECT_EQ(log.hero, (std::vector<std::uint64_t>{60}));
  EXPECT_TRUE(log.foe.empty());  // the foe died before its turn
  EXPECT_EQ(g.player.exp, 15);   // level 3 x 5, handled in that frame
  EXPECT_TRUE(tg.find_posted("获得经验 +15"));
  EXPECT_EQ(g.monster.normal_level, 3);

  int spawns = 0;
  double spawn_time = -1, timers_at_spawn = -1;
  std::uint64_t spawn_frame = 0;
  auto c = g.monster.spawned.connect([&](std::int64_t level, bool boss) {
    ++spawns;
    EXPECT_EQ(level, 3);
    EXPECT_FALSE(boss);
    spawn_time = g.scheduler.now();
    spawn_frame = g.scheduler.frame_count();
    const BattleManagerInsides loop(g.battle_manager);
    timers_at_spawn = loop.player_timer() + loop.monster_timer();
  });
  tg.run_frames(28);
  EXPECT_EQ(spawns, 0);
  tg.run_frames(4);
  EXPECT_EQ(spawns, 1);
  EXPECT_NEAR(spawn_time - kill_time, 0.5, 1e-9);
  EXPECT_EQ(timers_at_spawn, 0.0);
  EXPECT_EQ(g.monster.hp, g.monster.max_hp);
  // The new foe is fought from fresh timers: the first iteration runs in the spawn's own
  // frame, and the next blow falls on the 60th.
  log.hero.clear();
  log.started_at = spawn_frame;
  tg.run_frames(60);
  EXPECT_EQ(log.hero, (std::vector<std::uint64_t>{60}));
}

TEST(BattleLoop, StartRefusals) {
  TestGame tg;
  Game& g = tg.game();
  make_endless(g);
  BattleManager& bm = g.battle_manager;
  const BattleManagerInsides loop(bm);
  tg->start();
  tg.run_frames(30);
  const double pt = loop.player_timer();
  const auto id = loop.loop_id();
  ASSERT_GT(pt, 0.0);
  bm.start_battle(BattleManager::MODE_MAIN);  // same mode: timers run on
  EXPECT_EQ(loop.player_timer(), pt);
  EXPECT_EQ(loop.loop_id(), id);

  for (FightPhase run : {BattleManager::MODE_DUNGEON, BattleManager::MODE_TOWER}) {
    g.fight.enter(run);
    int started = 0;
    auto c = bm.battle_started.connect([&](FightPhase) { ++started; });
    bm.start_battle(BattleManager::MODE_MAIN);
    tg.run_frames(2);
    EXPECT_EQ(bm.mode(), run);
    EXPECT_EQ(started, 0);
  }
}

TEST(BattleLoop, WaitingMainStartYieldsToARunBegunMeanwhile) {
  TestGame tg;
  Game& g = tg.game();
  make_endless(g);
  BattleManager& bm = g.battle_manager;
  const BattleManagerInsides loop(bm);
  tg->start();
  g.fight.enter(FightPhase::boss);
  bm.start_battle(BattleManager::MODE_BOSS);
  tg.run_frames(1);
  ASSERT_EQ(bm.mode(), BattleManager::MODE_BOSS);
  ASSERT_TRUE(bm.fighting());
  g.fight.enter(FightPhase::main);            // as the boss's end does
  bm.start_battle(BattleManager::MODE_MAIN);  // stops the boss fight; would start next frame
  // A dungeon run takes over before that frame (forced idle, then its own start).
  g.fight.enter(FightPhase::dungeon);
  bm.force_idle();
  bm.start_battle(BattleManager::MODE_DUNGEON);
  const auto id = loop.loop_id();
  tg.run_frames(2);
  EXPECT_EQ(bm.mode(), BattleManager::MODE_DUNGEON);
  EXPECT_EQ(loop.loop_id(), id);
}

TEST(BattleLoop, BossStartReplacesTheMainLoopOneFrameLater) {
  TestGame tg;
  Game& g = tg.game();
  make_endless(g);
  BattleManager& bm = g.battle_manager;
  AttackLog log(g);
  std::vector<std::string> modes;
  auto c = bm.battle_mode_changed.connect([&](FightPhase from, FightPhase to) {
    modes.push_back(std::string(FightState::name(from)) + ">" + FightState::name(to));
  });
  int stops = 0;
  auto s = bm.battle_stopped.connect([&] { ++stops; });
  tg->start();
  tg.run_frames(58);                // the main loop's next iteration (60) would strike
  g.fight.enter(FightPhase::boss);  // as an accepted challenge does
  bm.start_battle(BattleManager::MODE_BOSS);
  EXPECT_FALSE(bm.fighting());
  EXPECT_EQ(modes, (std::vector<std::string>{"idle>main"}));  // the boss fight waits a frame
  EXPECT_EQ(stops, 1);
  tg.run_frames(1);
  EXPECT_EQ(bm.mode(), BattleManager::MODE_BOSS);
  EXPECT_TRUE(bm.fighting());
  EXPECT_EQ(modes, (std::vector<std::string>{"idle>main", "main>boss"}));
  tg.run_frames(58);
  EXPECT_TRUE(log.hero.empty());  // the old loop never struck again
  tg.run_frames(1);
  EXPECT_EQ(log.hero.size(), 1u);  // only the boss loop, at its own 60th iteration
}

TEST(BattleLoop, StopEndsTheLoop) {
  TestGame tg;
  make_endless(tg.game());
  AttackLog log(tg.game());
  const BattleManagerInsides loop(tg->battle_manager);
  tg->start();
  const auto id = loop.loop_id();
  tg->battle_manager.stop_battle();
  EXPECT_EQ(loop.loop_id(), id + 1);
  tg.run_frames(200);
  EXPECT_TRUE(log.hero.empty());
  EXPECT_TRUE(log.foe.empty());
  EXPECT_EQ(tg->scheduler.pending_frame_waiters(), 0u);
}

TEST(BattleLoop, ForcedIdleThenDirectHandBack) {
  TestGame tg;
  Game& g = tg.game();
  make_endless(g);
  BattleManager& bm = g.battle_manager;
  AttackLog log(g);
  const BattleManagerInsides loop(bm);
  tg->start();
  g.fight.enter(FightPhase::tower_exit);  // a climb has ended
  bm.stop_battle();
  tg.run_frames(1);
  const auto id = loop.loop_id();
  bm.force_idle();
  EXPECT_EQ(loop.loop_id(), id + 1);  // whatever waited on the old generation gives way
  EXPECT_FALSE(bm.fighting());
  // What a run does when it hands the fight back to the main stage.
  bm.resume_main();
  EXPECT_EQ(bm.mode(), BattleManager::MODE_MAIN);
  log.started_at = g.scheduler.frame_count();
  tg.run_frames(59);
  // The hand-back keeps the timers: the stopped loop had gathered one step.
  EXPECT_EQ(log.hero, (std::vector<std::uint64_t>{59}));
}

TEST(BattleLoop, UnlockedBossWithAutoOnIsChallengedAtTheNextIteration) {
  TestGame tg;
  Game& g = tg.game();
  g.player.max_hp = g.player.hp = 1'000'000;
  g.player.atk = 1'000'000;
  g.player.hit = 1000;
  g.progress.current_kills = 9;
  g.auto_battle.start();
  tg->start();
  tg.run_seconds(1.0);  // the level-1 foe falls to the first blow
  EXPECT_TRUE(g.progress.is_boss_available);
  EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_MAIN);
  tg.run_seconds(0.5);  // the fresh foe arrives and the next iteration hands over
  EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_BOSS);
  EXPECT_TRUE(g.battle_manager.fighting());
  EXPECT_TRUE(g.monster.is_boss);
  EXPECT_TRUE(g.battle.is_boss_battle_active());
  EXPECT_FALSE(g.progress.is_boss_available);
  EXPECT_EQ(tg.toast_texts().back(), "BOSS出现！\nLv.1");
}

TEST(BattleLoop, RunModesIgnoreTheUnlockedBossAndOwnTheirDeaths) {
  for (FightPhase run : {BattleManager::MODE_TOWER, BattleManager::MODE_DUNGEON}) {
    SCOPED_TRACE(FightState::name(run));
    TestGame tg;
    Game& g = tg.game();
    make_endless(g);
    BattleManager& bm = g.battle_manager;
    const BattleManagerInsides loop(bm);
    g.progress.is_boss_available = true;
    g.auto_battle.start();
    int main_kills = 0, main_deaths = 0;
    auto k = g.battle.monster_died.connect([&] { ++main_kills; });
    auto d = g.battle.player_died.connect([&] { ++main_deaths; });
    // What a run does after its forced idle, with no foes of its own to load.
    g.fight.enter(run);
    bm.start_battle(run);
    g.monster.hp = 0;  // the run's foe dies
    tg.run_frames(3);
    EXPECT_EQ(bm.mode(), run);
    EXPECT_TRUE(bm.fighting());
    EXPECT_FALSE(g.battle.is_boss_battle_active());
    EXPECT_EQ(main_kills, 0);                           // not a main-stage kill
    g.player.max_hp = g.player.hp = 1'000'000'000'000;  // the run's kills recomputed it
    g.monster.hp = g.monster.max_hp;
    const auto id = loop.loop_id();
    g.player.hp = 0;
    tg.run_frames(1);
    if (run == BattleManager::MODE_TOWER) {
      EXPECT_FALSE(bm.fighting());  // the tower's death hand-off stops the fight first
      EXPECT_EQ(loop.loop_id(), id + 1);
    }
    EXPECT_EQ(main_deaths, 0);  // not the main stage's death
    for (const auto& t : tg.toast_texts()) EXPECT_NE(t, "你被击败了\n2秒后复活...");
  }
}

TEST(BattleLoop, UnlockedBossWithAutoOffStaysOnTheMainStage) {
  TestGame tg;
  Game& g = tg.game();
  g.player.atk = 1'000'000;
  g.player.hit = 1000;
  g.progress.current_kills = 9;
  tg->start();
  tg.run_seconds(5);
  EXPECT_TRUE(g.progress.is_boss_available);
  EXPECT_EQ(g.progress.current_kills, 10);
  EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_FALSE(g.monster.is_boss);
}

}  // namespace
}  // namespace idle::test
