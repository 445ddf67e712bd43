// Growth meeting the challenge modes and the save file: a rebirth inside a run, automatic
// rebirth held back by a run, pet eggs from runs and floors, and a save round trip.
#include <gtest/gtest.h>

#include "ChallengeHelpers.h"
#include "ItemFixtures.h"
#include "TestGame.h"
#include "core/growth/PetEggs.h"

namespace idle::test {
namespace {

// Plays growth features against dungeon and tower runs, then saves one game and loads it into
// another. The fixture starts a seeded game on the main stage, and its tests enter a run and
// trigger a rebirth from there. The pet egg tests skip the fighting: they emit the run and floor
// signals directly and count the eggs in the warehouse. Several checks come before any frame has
// run, because a rebirth breaks off a run at once and finishes over the following frames.
class GrowthInRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    tg->start();
    tg.run_frames(1);
  }
  void enter_dungeon() {
    give_dungeon_scrolls(tg, 1);
    ASSERT_TRUE(tg->dungeon.enter_dungeon());
    tg.run_frames(2);
    ASSERT_EQ(tg->battle_manager.mode(), BattleManager::MODE_DUNGEON);
  }
  TestGame tg{RngKind::seeded, 7};
};

TEST_F(GrowthInRuns, RebirthInsideTheDungeonEndsTheRunWithoutReward) {
  enter_dungeon();
  kill_foe(tg);
  kill_foe(tg);
  // Read after the two kills and before the rebirth, so the sum at the end shows that breaking off
  // the run takes nothing back.
  const std::int64_t atk = tg->player.dungeon_drop_atk, hp = tg->player.dungeon_drop_hp,
                     def = tg->player.dungeon_drop_def;
  int exited = 0, completed = 0;
  tg->dungeon.dungeon_exited.connect([&] { ++exited; });
  tg->dungeon.dungeon_completed.connect([&] { ++completed; });
  // Level 100 is enough for the first rebirth.
  tg->player.level = 100;
  tg->rebirth.perform_rebirth();
  EXPECT_FALSE(tg->dungeon.is_in_dungeon());
  EXPECT_TRUE(tg->dungeon.monsters.empty());
  EXPECT_EQ(tg->dungeon.current_index, 0);
  tg.run_frames(2);
  finish_exit(tg);
  // The rebirth and the hand-back to the main stage must not both announce the exit.
  EXPECT_EQ(exited, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_EQ(tg->monster.level, 1);
  EXPECT_FALSE(tg->monster.is_boss);
  EXPECT_EQ(tg->player.rebirth_count, 1);
  // The gains of the two kills stay.
  EXPECT_EQ(tg->player.dungeon_drop_atk + tg->player.dungeon_drop_hp + tg->player.dungeon_drop_def,
            atk + hp + def);
}

TEST_F(GrowthInRuns, RebirthInsideTheTowerLeavesItsFloorMemory) {
  tg->player.rebirth_count = 10;
  // The required level depends on the rebirth count, so the count has to be set first; with ten
  // rebirths it is 1100.
  tg->player.level = tg->rebirth.get_required_level();
  ASSERT_TRUE(tg->tower.enter_tower());
  tg.run_frames(2);
  int exited = 0;
  tg->tower.tower_exited.connect([&] { ++exited; });
  const std::int64_t tower_level = tg->monster.tower_level;
  tg->rebirth.perform_rebirth();
  EXPECT_FALSE(tg->tower.is_in_tower());
  EXPECT_EQ(exited, 1);
  tg.run_frames(2);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_EQ(tg->monster.tower_level, tower_level);
  EXPECT_EQ(tg->player.rebirth_count, 11);
}

TEST_F(GrowthInRuns, AutoRebirthWaitsForTheRunToEnd) {
  tg->auto_battle.start();
  tg->player.btn_auto_rebirth_pressed = true;
  // The run has to begin before the level is raised. With the toggle already on, a hero at level
  // 100 on the main stage could be reborn first.
  enter_dungeon();
  tg->player.level = 100;
  // A refresh also makes the automation check for a rebirth, so this gives it a chance that the
  // run must hold back.
  tg->force_refresh_ui();
  tg.run_frames(3);
  EXPECT_EQ(tg->player.rebirth_count, 0);
  EXPECT_TRUE(tg->dungeon.is_in_dungeon());
  // Eleven kills complete a run; the second condition stops the loop as soon as it ends.
  for (int i = 0; i < 11 && tg->dungeon.is_in_dungeon(); ++i) kill_foe(tg);
  ASSERT_FALSE(tg->dungeon.is_in_dungeon());
  tg->force_refresh_ui();
  tg.run_frames(3);
  EXPECT_EQ(tg->player.rebirth_count, 1);
}

TEST(PetEggSources, CompletedRunDrawsOnceBelowAQuarter) {
  TestGame t;
  // The comparison is strict: 0.24 gives an egg and 0.25 does not, yet each completed run uses one
  // draw.
  for (double r : {0.24, 0.25}) {
    t.rng->push_real(r);
    const auto drawn = t.rng->reals_drawn();
    t->dungeon.dungeon_completed.emit();
    EXPECT_EQ(t.rng->reals_drawn(), drawn + 1);
  }
  EXPECT_EQ(t->warehouse.get_item_count_by_name(PetEggs::PURPLE), 1);
  EXPECT_EQ(t.posted_texts().back(), "获得 紫色宠物蛋 x1");
}

TEST(PetEggSources, SweepBatchRoundsAQuarterPerRun) {
  TestGame t;
  DungeonScanReward reward;
  reward.runs = 4;  // exactly one egg, the draw still made
  t.rng->push_real(0.99);
  t->dungeon.dungeon_scanned.emit(reward);
  EXPECT_EQ(t->warehouse.get_item_count_by_name(PetEggs::PURPLE), 1);
  reward.runs = 2;  // 0.5: one more egg when the draw is below 0.5
  t.rng->push_real(0.4);
  t->dungeon.dungeon_scanned.emit(reward);
  EXPECT_EQ(t->warehouse.get_item_count_by_name(PetEggs::PURPLE), 2);
}

TEST(PetEggSources, HundredthTowerFloorsGiveEggsWithoutADraw) {
  TestGame t;
  const auto drawn = t.rng->reals_drawn();
  for (std::int64_t floor : {99, 100, 500, 1000}) {
    // The record is raised before the signal, as an egg depends on the floor not lying below it.
    // Floor 99 gives none, and 100, 500 and 1000 give one egg each of a different kind.
    t->tower.highest_floor = floor;
    t->tower.floor_cleared.emit(floor);
  }
  EXPECT_EQ(t.rng->reals_drawn(), drawn);
  EXPECT_EQ(t->warehouse.get_item_count_by_name(PetEggs::RED), 1);
  EXPECT_EQ(t->warehouse.get_item_count_by_name(PetEggs::GOLD), 1);
  EXPECT_EQ(t->warehouse.get_item_count_by_name(PetEggs::DIVINE), 1);
  // A floor cleared again below the record gives nothing.
  t->tower.floor_cleared.emit(100);
  EXPECT_EQ(t->warehouse.get_item_count_by_name(PetEggs::RED), 1);
}

TEST(GrowthSave, RoundTripKeepsPetsLevelsAndToggles) {
  TestGame a;
  use_temp_save(a);
  // The eleventh pet gets the id pet_11. Going past nine matters because ids sort as text on
  // loading: pet_1, pet_10, pet_11, pet_2.
  for (int i = 0; i < 11; ++i) a->pets.add_pet(i == 10 ? "金" : "紫");
  a->pets.equip_pet("pet_11");
  a->pets.add_pet_exp(600);
  a->player.rebirth_points = 3;
  a->rebirth.add_rebirth_attr("aspd", 2);
  a->player.temper_attrs["crit"] = 7;
  a->player.recycle_attrs["recycle_hit"] = 12;
  a->rename.perform_rename("小明");
  a->automation._on_auto_rebirth_toggled(true);
  // The attributes above were written straight into their maps, so the stats are recomputed before
  // they serve as the expected values for the loaded game.
  a->player.recalc_stats();
  ASSERT_TRUE(a->save.save_game());

  TestGame b;
  use_temp_save(b);
  // Points the second game at the first one's directory, so it must follow use_temp_save and
  // precede the load.
  b->save.set_data_dir(a.data_dir);
  b->save.load_game();
  ASSERT_EQ(b->pets.get_pet_count(), 11u);
  EXPECT_EQ(b->pets.get_all_pets()[1].id, "pet_10");  // identity-text order
  EXPECT_EQ(b->pets.equipped_pet_id(), "pet_11");
  EXPECT_EQ(b->pets.get_pet("pet_11")->level, 2);
  EXPECT_EQ(b->player.player_name, "小明");
  EXPECT_TRUE(b->rename.get_rename_cost() > 0);
  EXPECT_TRUE(b->automation.rebirth_toggle_on());
  EXPECT_EQ(b->player.atk, a->player.atk);
  EXPECT_DOUBLE_EQ(b->player.aspd, a->player.aspd);
  EXPECT_DOUBLE_EQ(b->player.crit, a->player.crit);
  EXPECT_EQ(b->player.hit, a->player.hit);
  b->pets.add_pet("红");
  // Numbering goes on after the highest loaded id, so no id is reused. The new pet is appended at
  // the end, although text order would put pet_12 before pet_2.
  EXPECT_EQ(b->pets.get_all_pets().back().id, "pet_12");
}

}  // namespace
}  // namespace idle::test
