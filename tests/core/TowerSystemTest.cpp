// The tower climb: the unlock, the floor bosses, cleared floors and their record,
// failure, the finish at floor 1000 and the hand-back to the main stage.
#include <gtest/gtest.h>

#include "ChallengeHelpers.h"
#include "HeroSetup.h"

namespace idle::test {
namespace {

// A floor boss has ten times its floor number as level. The rows take the first floor, a middle
// one and the last, so a change to the stat curve shows at both ends.
TEST(TowerFoes, FloorBossStats) {
  struct Row {
    std::int64_t floor, level, atk, def, max_hp;
  };
  const Row rows[] = {
      {1, 10, 387, 124, 15000},
      {100, 1000, 66024, 10816, 2998500},
      {1000, 10000, 3299760, 108016, 149986500},
  };
  for (const auto& r : rows) {
    const TowerFoeStats s = TowerSystem::floor_foe_stats(r.floor);
    EXPECT_EQ(s.level, r.level) << r.floor;
    EXPECT_EQ(s.stats.atk, r.atk) << r.floor;
    EXPECT_EQ(s.stats.def, r.def) << r.floor;
    EXPECT_EQ(s.stats.max_hp, r.max_hp) << r.floor;
  }
  // Floor 1 pays 500 in the climb below, so floor 2 pays twice that.
  EXPECT_EQ(TowerSystem::floor_exp(2), 1000);
}

// A main stage fight at level 7 is already running before any climb. That gives the tests a known
// state to return to: after an exit the monster has to be back at 7. The two connected signals
// record the cleared floors in order and the number of finished exits.
class TowerClimb : public ::testing::Test {
 protected:
  void SetUp() override {
    HeroSetup(tg->player).rebirth_count = 10;
    tg->monster.spawn(7, false);
    FoeSetup(tg->monster).normal_level = 7;
    tg->start();
    tg.run_frames(1);
    use_temp_save(tg);
    tg->tower.floor_cleared.connect([this](std::int64_t f) { cleared.push_back(f); });
    tg->tower.tower_exited.connect([this] { ++exited; });
  }
  // Enters and runs two frames, after which the battle has to be in tower mode and fighting. It
  // returns void because the ASSERT macros cannot be used in a function that returns a value.
  void enter() {
    ASSERT_TRUE(tg->tower.enter_tower());
    tg.run_frames(2);
    ASSERT_EQ(tg->battle_manager.mode(), BattleManager::MODE_TOWER);
    ASSERT_TRUE(tg->battle_manager.fighting());
  }
  TestGame tg{RngKind::seeded, 11};
  int exited = 0;
  std::vector<std::int64_t> cleared;
};

// Three refusals are tried in turn: 9 rebirths where 10 are needed, all 1000 floors already
// cleared, and a climb already running. The first two must leave the stage monster and the battle
// mode alone, the last one the current floor.
TEST_F(TowerClimb, RefusalsChangeNothing) {
  HeroSetup(tg->player).rebirth_count = 9;
  EXPECT_FALSE(tg->tower.enter_tower());
  EXPECT_EQ(tg.toast_texts().back(), "未解锁\n需要10转后才能进入千层塔");
  HeroSetup(tg->player).rebirth_count = 10;
  HeroSetup(tg->player).tower_highest_floor = 1000;
  EXPECT_FALSE(tg->tower.enter_tower());
  EXPECT_EQ(tg.toast_texts().back(), "🎉 已通关全部1000层！");
  EXPECT_FALSE(tg->tower.is_in_tower());
  EXPECT_EQ(tg->monster.level(), 7);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);

  HeroSetup(tg->player).tower_highest_floor = 0;
  enter();
  EXPECT_FALSE(tg->tower.enter_tower());
  EXPECT_EQ(tg.toast_texts().back(), "已在千层塔中");
  EXPECT_EQ(tg->tower.current_floor, 1);
}

TEST_F(TowerClimb, EntryRemembersTheStageAndFightsTheFloorBoss) {
  int entered = 0;
  tg->tower.tower_entered.connect([&] { ++entered; });
  ASSERT_TRUE(tg->tower.enter_tower());
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(tg.toast_texts().back(), "进入千层塔\n第 1 层");
  // The floor boss replaces the monster's level, but the stage level is kept beside it; the exit
  // needs it to restore the stage.
  EXPECT_EQ(tg->monster.normal_level(), 7);
  const auto& m = tg->monster;
  EXPECT_EQ(m.level(), 10);
  EXPECT_TRUE(m.is_boss());
  EXPECT_EQ((std::vector<std::int64_t>{m.atk(), m.def(), m.max_hp(), m.hp()}),
            (std::vector<std::int64_t>{387, 124, 15000, 15000}));
  EXPECT_EQ((std::vector<std::int64_t>{m.hit(), m.dodge(), static_cast<std::int64_t>(m.crit()),
                                       m.crit_dmg(), m.reduce(), m.vampire()}),
            (std::vector<std::int64_t>{140, 30, 30, 300, 10, 20}));
  // The hero is hurt after the entry and before the fight begins, so full life two frames later
  // shows that the start of the fight heals.
  HeroSetup(tg->player).hp = 3;
  tg.run_frames(2);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_TOWER);
  EXPECT_EQ(tg->player.hp(), tg->player.max_hp());
}

// One kill moves several values together: the record in the tower and in the hero, the tower level
// (10 per floor) in the hero and in the monster, and both saved numbers. The next boss is in place
// straight after the kill, at level 2 × 10 = 20.
TEST_F(TowerClimb, ClearedFloorsRaiseTheSavedRecordAndGiveExperience) {
  enter();
  HeroSetup(tg->player).hp = 2;
  kill_foe(tg);
  EXPECT_EQ(cleared, (std::vector<std::int64_t>{1}));
  EXPECT_EQ(tg->tower.highest_floor(), 1);
  EXPECT_EQ(tg->player.tower_highest_floor(), 1);
  EXPECT_EQ(tg->player.tower_level(), 10);
  EXPECT_EQ(tg->monster.tower_level(), 10);
  EXPECT_EQ(saved_int(tg, "tower_highest_floor"), 1);  // written at once
  EXPECT_EQ(saved_int(tg, "tower_level"), 10);
  EXPECT_EQ(tg->player.hp(), tg->player.max_hp());  // every floor starts at full life
  EXPECT_TRUE(has_line(tg.posted_texts(), "第1层通关！经验 +500"));
  EXPECT_TRUE(has_line(tg.posted_texts(), "进入第 2 层"));
  EXPECT_EQ(tg->tower.current_floor, 2);
  EXPECT_EQ(tg->monster.level(), 20);
  kill_foe(tg);
  EXPECT_TRUE(has_line(tg.posted_texts(), "第2层通关！经验 +1000"));
  EXPECT_EQ(tg->tower.highest_floor(), 2);
  EXPECT_EQ(saved_int(tg, "tower_highest_floor"), 2);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_TOWER);
}

TEST_F(TowerClimb, DyingKeepsTheRecordAndTheStageGoesOnAtItsOldLevel) {
  HeroSetup(tg->player).tower_highest_floor = 36;
  std::vector<std::int64_t> failed;
  tg->tower.tower_failed.connect([&](std::int64_t f) { failed.push_back(f); });
  enter();
  EXPECT_EQ(tg->tower.current_floor, 37);
  EXPECT_EQ(tg->monster.level(), 370);
  // Death ends the climb in two steps. The failure signal, the toast and the cleared in-tower flag
  // come at once, while the return to the main stage and the exit signal wait for finish_exit().
  kill_hero(tg);
  EXPECT_EQ(failed, (std::vector<std::int64_t>{37}));
  EXPECT_EQ(tg.toast_texts().back(), "千层塔失败\n在第 37 层败北");
  EXPECT_FALSE(tg->tower.is_in_tower());
  EXPECT_EQ(exited, 0);  // sent at the very end of the exit
  finish_exit(tg);
  EXPECT_EQ(exited, 1);
  EXPECT_EQ(tg->tower.highest_floor(), 36);
  // The record of 36 was put straight into the hero and the lost floor does not raise it, so no
  // save was made and the helper returns its value for an absent number.
  EXPECT_EQ(saved_int(tg, "tower_highest_floor"), -99);  // nothing new to write
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_TRUE(tg->battle_manager.fighting());
  EXPECT_EQ(tg->monster.level(), 7);
  EXPECT_FALSE(tg->monster.is_boss());
  EXPECT_EQ(tg->player.hp(), tg->player.max_hp());
  EXPECT_TRUE(has_line(tg.log_lines, "[TowerSystem] ✅ 主战斗已启动"));
  // The record is still 36, so a new climb starts at floor 37 again.
  enter();
  EXPECT_EQ(tg->tower.current_floor, 37);
}

// With 999 floors cleared the climb starts on the last one. Its kill ends the run without a
// leave_tower() call, and the exit then goes back to the stage at level 7 as after any other
// climb.
TEST_F(TowerClimb, ClearingFloorOneThousandFinishesTheTower) {
  HeroSetup(tg->player).tower_highest_floor = 999;
  int finished = 0;
  tg->tower.tower_finished.connect([&] { ++finished; });
  enter();
  EXPECT_EQ(tg->monster.level(), 10000);
  kill_foe(tg);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(has_line(tg.toast_texts(), "🎉 通关千层塔！"));
  EXPECT_EQ(tg->tower.highest_floor(), 1000);
  EXPECT_EQ(tg->player.tower_highest_floor(), 1000);
  EXPECT_TRUE(tg->tower.get_is_finished());
  // 0 means that no floor is left to climb; floors themselves count from 1.
  EXPECT_EQ(tg->tower.get_next_floor(), 0);
  EXPECT_FALSE(tg->tower.is_in_tower());
  finish_exit(tg);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_EQ(tg->monster.level(), 7);
  EXPECT_FALSE(tg->tower.enter_tower());
  EXPECT_EQ(tg.toast_texts().back(), "🎉 已通关全部1000层！");
}

// The exit takes several frames, so a second press can arrive while the first is still running. It
// must not start another exit, which would send the signal twice.
TEST_F(TowerClimb, LeavingByHandRunsOneExit) {
  enter();
  kill_foe(tg);
  tg->tower.leave_tower();
  tg->tower.leave_tower();  // a second press
  finish_exit(tg);
  EXPECT_EQ(exited, 1);
  EXPECT_EQ(tg->tower.highest_floor(), 1);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_EQ(tg->monster.level(), 7);
  // Outside a climb the exit does nothing at all.
  tg->tower.leave_tower();
  finish_exit(tg);
  EXPECT_EQ(exited, 1);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
}

// An unlocked boss and automatic battle together make the main stage switch to its boss by itself.
// Three kills with three frames after each give that switch time to cut in, and the mode has to
// stay on the tower throughout.
TEST_F(TowerClimb, UnlockedStageBossWithAutoChallengeDoesNotDisturbTheClimb) {
  tg->progress.is_boss_available = true;
  tg->auto_battle.start();
  tg.run_frames(3);  // the main stage hands over to its boss
  enter();
  for (int i = 0; i < 3; ++i) {
    kill_foe(tg);
    tg.run_frames(3);
    EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_TOWER);
  }
  EXPECT_EQ(tg->tower.highest_floor(), 3);
}

TEST_F(TowerClimb, FloorRewardDrawsStoreEachUnit) {
  // A scripted game: every one of the five draws succeeds.
  TestGame sg;
  use_temp_save(sg);
  HeroSetup(sg->player).rebirth_count = 10;
  sg->start();
  sg.run_frames(1);
  ASSERT_TRUE(sg->tower.enter_tower());
  sg.run_frames(2);
  // The zeros are queued after the entry, so that they are there for the reward draws of the kill.
  // The diamonds are read before the kill as well, to measure a gain of exactly 1.
  for (int i = 0; i < 400; ++i) sg.rng->push_real(0.0);
  const auto diamonds = sg->player.get_diamond();
  kill_foe(sg);
  auto& wh = sg->warehouse;
  EXPECT_EQ(wh.get_item_count_by_name("神石"), 1);
  EXPECT_EQ(wh.get_item_count_by_name("洗练石"), 1);
  EXPECT_EQ(wh.get_item_count_by_name("锻体石"), 1);
  EXPECT_EQ(sg->player.get_diamond(), diamonds + 1);
  std::int64_t divine = 0;
  for (const auto& e : wh.items()) divine += e.is_divine() ? 1 : 0;
  EXPECT_EQ(divine, 1);
  for (const char* line : {"获得神石 x1", "获得洗练石 x1", "获得锻体石 x1", "获得钻石 x1"})
    EXPECT_TRUE(has_line(sg.posted_texts(), line)) << line;
  bool divine_line = false;
  // rfind with position 0 tests for a prefix; the name of the drawn piece behind it is left open.
  for (const auto& l : sg.posted_texts()) divine_line |= l.rfind("获得神器: ", 0) == 0;
  EXPECT_TRUE(divine_line);
}

TEST_F(TowerClimb, RebirthBreakOffEndsTheClimbAndKeepsTheRecord) {
  enter();
  kill_foe(tg);
  // Breaking off is immediate: the exit signal has been sent when the call returns, with no
  // finish_exit() as after a death or leave_tower().
  tg->tower.break_off_climb();
  EXPECT_EQ(exited, 1);
  EXPECT_FALSE(tg->tower.is_in_tower());
  EXPECT_EQ(tg->tower.highest_floor(), 1);
}

}  // namespace
}  // namespace idle::test

namespace idle::test {
namespace {

// The save is written in the middle of a climb, when the monster is a floor boss. Loading has to
// bring back the stage monster at level 9 and no run, yet keep the record: 5 floors, tower level
// 50, next floor 6.
TEST(TowerSave, RecordLoadsIntoTheTowerAndALoadedGameIsNeverInARun) {
  TestGame first(RngKind::seeded, 3);
  use_temp_save(first);
  HeroSetup(first->player).rebirth_count = 10;
  first->monster.spawn(9, false);
  FoeSetup(first->monster).normal_level = 9;
  first->start();
  HeroSetup(first->player).tower_highest_floor = 4;
  HeroSetup(first->player).tower_today_scan_used_count = 3;
  HeroSetup(first->player).tower_last_scan_date = "2026-12-30";
  ASSERT_TRUE(first->tower.enter_tower());
  first.run_frames(2);
  kill_foe(first);  // floor 5 cleared and written at once, saved inside the climb
  ASSERT_EQ(saved_int(first, "tower_highest_floor"), 5);

  TestGame next(RngKind::seeded, 3);
  next->save.set_data_dir(first.data_dir);
  next->save.load_game();
  EXPECT_EQ(next->tower.highest_floor(), 5);
  EXPECT_EQ(next->player.tower_today_scan_used_count(), 3);
  EXPECT_EQ(next->player.tower_last_scan_date(), "2026-12-30");
  EXPECT_FALSE(next->tower.is_in_tower());
  EXPECT_FALSE(next->dungeon.is_in_dungeon());
  EXPECT_EQ(next->monster.level(), 9);
  EXPECT_FALSE(next->monster.is_boss());
  EXPECT_EQ(next->monster.tower_level(), 50);
  EXPECT_EQ(next->tower.get_next_floor(), 6);
}

}  // namespace
}  // namespace idle::test
