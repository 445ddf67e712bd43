// The hand-back to the main stage 0.2 s and two frames after a run ends: a run that
// begins inside that window keeps its fight and its foe, and the main-stage level is
// never mistaken for the last run's foe level.
#include <gtest/gtest.h>

#include "ChallengeHelpers.h"
#include "HeroSetup.h"

namespace idle::test {
namespace {

class RunHandover : public ::testing::Test {
 protected:
  void SetUp() override {
    use_temp_save(tg);
    HeroSetup(tg->player).rebirth_count = 10;
    tg->monster.spawn(6, false);
    FoeSetup(tg->monster).normal_level = 6;
    tg->start();
    tg.run_frames(1);
    give_dungeon_scrolls(tg, 2);
  }
  void full_dungeon_run() {
    ASSERT_TRUE(tg->dungeon.enter_dungeon());
    tg.run_frames(2);
    for (int i = 0; i < 11; ++i) kill_foe(tg);
    ASSERT_FALSE(tg->dungeon.is_in_dungeon());
  }
  int main_started_logs() const {
    int n = 0;
    for (const auto& l : tg.log_lines) n += l.find("主战斗已启动") != std::string::npos;
    return n;
  }
  TestGame tg{RngKind::seeded, 17};
};

TEST_F(RunHandover, DungeonEnteredInsideTheDungeonExitWindowKeepsItsRun) {
  // Once inside the 0.2 s wait, once between the wait and the hand-back's last frame
  // (the main-stage foe is back, the fight not yet).
  for (bool late : {false, true}) {
    SCOPED_TRACE(late);
    full_dungeon_run();
    tg.run_frames(1);
    if (late) {
      for (int i = 0; i < 30 && tg->monster.is_boss(); ++i) tg.run_frames(1);
      ASSERT_FALSE(tg->monster.is_boss());
      ASSERT_NE(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
    }
    ASSERT_TRUE(tg->dungeon.enter_dungeon());
    finish_exit(tg);
    EXPECT_TRUE(tg->dungeon.is_in_dungeon());
    EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_DUNGEON);
    EXPECT_TRUE(tg->battle_manager.fighting());
    EXPECT_EQ(tg->dungeon.current_index, 0);
    EXPECT_EQ(tg->monster.level(), 6);
    EXPECT_FALSE(tg->monster.is_boss());
    EXPECT_EQ(main_started_logs(), 0);
    for (int i = 0; i < 11; ++i) kill_foe(tg);
    finish_exit(tg);
    EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
    EXPECT_EQ(main_started_logs(), 1);
    tg.log_lines.clear();
    give_dungeon_scrolls(tg, 2);
  }
}

TEST_F(RunHandover, TowerEnteredInsideTheDungeonExitWindowKeepsItsClimb) {
  full_dungeon_run();
  tg.run_frames(3);
  ASSERT_TRUE(tg->tower.enter_tower());
  finish_exit(tg);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_TOWER);
  EXPECT_EQ(tg->monster.level(), 10);
  EXPECT_TRUE(tg->monster.is_boss());
  EXPECT_EQ(tg->monster.normal_level(), 6);
  tg->tower.leave_tower();
  finish_exit(tg);
  EXPECT_EQ(tg->monster.level(), 6);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
}

TEST_F(RunHandover, RunsBegunInsideTheTowerExitWindowUseTheMainStageLevel) {
  // A climb left at once, then a dungeon run inside the window: its foes have the main
  // stage's level, not the tower boss's.
  ASSERT_TRUE(tg->tower.enter_tower());
  tg.run_frames(2);
  tg->tower.leave_tower();
  tg.run_frames(2);
  ASSERT_TRUE(tg->dungeon.enter_dungeon());
  finish_exit(tg);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_DUNGEON);
  EXPECT_EQ(tg->monster.level(), 6);
  EXPECT_FALSE(tg->monster.is_boss());
  for (int i = 0; i < 11; ++i) kill_foe(tg);
  finish_exit(tg);
  EXPECT_EQ(tg->monster.level(), 6);

  // A failed climb, then a new climb inside the window: after it the stage is still 6.
  int exits = 0;
  tg->tower.tower_exited.connect([&] { ++exits; });
  ASSERT_TRUE(tg->tower.enter_tower());
  tg.run_frames(2);
  kill_hero(tg);
  tg.run_frames(5);
  ASSERT_TRUE(tg->tower.enter_tower());
  finish_exit(tg);
  EXPECT_EQ(exits, 0);  // the old exit gave way to the climb now under way
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_TOWER);
  EXPECT_EQ(tg->monster.normal_level(), 6);
  tg->tower.leave_tower();
  finish_exit(tg);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(tg->monster.level(), 6);
  EXPECT_FALSE(tg->monster.is_boss());
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
}

TEST_F(RunHandover, NoRunInsideOtherRuns) {
  ASSERT_TRUE(tg->tower.enter_tower());
  tg.run_frames(2);
  EXPECT_FALSE(tg->dungeon.enter_dungeon());
  EXPECT_EQ(tg.toast_texts().back(), "已在千层塔中");
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("副本卷轴"), 2);
  HeroSetup(tg->player).vip_level = 1;
  EXPECT_FALSE(tg->dungeon.perform_scan());
  tg->tower.leave_tower();
  finish_exit(tg);
  ASSERT_TRUE(tg->dungeon.enter_dungeon());
  tg.run_frames(2);
  EXPECT_FALSE(tg->tower.enter_tower());
  EXPECT_EQ(tg.toast_texts().back(), "已在副本中");
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_DUNGEON);
}

}  // namespace
}  // namespace idle::test
