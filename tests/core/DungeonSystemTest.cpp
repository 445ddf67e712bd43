// The dungeon run: its foes, entry and its refusals, each kill's rewards, completion,
// failure and the hand-back to the main stage.
#include <gtest/gtest.h>

#include "ChallengeHelpers.h"
#include "HeroSetup.h"
#include "ItemFixtures.h"

namespace idle::test {
namespace {

// The dungeon is driven from entry to hand-back on a whole game, frame by frame. Entering spends a
// scroll and spawns the first foe at once, but the battle mode changes only after two more frames;
// leaving likewise needs finish_exit before the main stage is back. In between, kill_foe and
// kill_hero set health to 0 and run the frame in which the fight handles the death. DungeonRun
// tests share a seeded game that is already started, while most DungeonKill tests build their own
// and script the draws. Foe stats and points per kill are also checked through static functions.
struct FoeRow {
  std::int64_t level;
  bool boss;
  std::int64_t atk, def, max_hp;
};

TEST(DungeonFoes, StatsFollowTheLevelAloneAndDefenceIgnoresTheMultiplier) {
  // At equal level a boss has twice the health, about a third more attack and about a quarter more
  // defence: at level 50 that is 15000 to 7500, 1138 to 853 and 309 to 247.
  const FoeRow rows[] = {
      {1, false, 45, 12, 150},
      {1, true, 60, 15, 300},
      {50, false, 853, 247, 7500},
      {50, true, 1138, 309, 15000},
      {1000, false, 33012, 4807, 299850},
  };
  for (const auto& r : rows) {
    const DungeonFoeRecord f = DungeonSystem::make_foe(r.level, r.boss);
    EXPECT_EQ(f.stats.atk, r.atk) << r.level << r.boss;
    EXPECT_EQ(f.stats.def, r.def) << r.level << r.boss;
    EXPECT_EQ(f.stats.max_hp, r.max_hp) << r.level << r.boss;
    EXPECT_EQ(f.stats.hp, f.stats.max_hp);
    EXPECT_EQ(f.is_boss, r.boss);
  }
  const auto boss = DungeonSystem::make_foe(7, true);
  const CombatStats& b = boss.stats;
  // The cast lets crit share one integer list with the other five, so a single comparison covers
  // them all.
  EXPECT_EQ((std::vector<std::int64_t>{b.hit, b.dodge, static_cast<std::int64_t>(b.crit),
                                       b.crit_dmg, b.reduce, b.vampire}),
            (std::vector<std::int64_t>{130, 30, 25, 250, 10, 15}));
  const auto list = DungeonSystem::build_monsters(7);
  // Ten ordinary foes and then the boss, so index 10 is the boss and 11 means the list is
  // finished.
  ASSERT_EQ(list.size(), 11u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_FALSE(list[i].is_boss);
  EXPECT_TRUE(list[10].is_boss);
}

class DungeonRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The main stage has to be running, with one frame behind it, before a dungeon can interrupt
    // it.
    tg->start();
    tg.run_frames(1);
  }
  // Enters and lets the entry's two frames pass.
  void enter() {
    ASSERT_TRUE(tg->dungeon.enter_dungeon());
    tg.run_frames(2);
    ASSERT_EQ(tg->battle_manager.mode(), BattleManager::MODE_DUNGEON);
  }
  // Built anew for each test, so scrolls, toasts and the generator's position never carry over.
  TestGame tg{RngKind::seeded, 7};
};

TEST_F(DungeonRun, RefusalsChangeNothing) {
  EXPECT_FALSE(tg->dungeon.enter_dungeon());
  EXPECT_EQ(tg.toast_texts().back(), "没有副本卷轴");
  EXPECT_FALSE(tg->dungeon.is_in_dungeon());
  EXPECT_FALSE(tg->dungeon._is_entering);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);

  // Two scrolls are given so that a refused press which wrongly paid would show: one entry leaves
  // 1.
  give_dungeon_scrolls(tg, 2);
  ASSERT_TRUE(tg->dungeon.enter_dungeon());
  // A second press inside the entry is refused with only a log line.
  const auto toasts = tg->toasts.shown_count();
  // Inside the entry's two frames the refusal goes to the log alone; once they have passed, the
  // same call answers with a toast instead.
  EXPECT_FALSE(tg->dungeon.enter_dungeon());
  EXPECT_EQ(tg.log_lines.back(), "[DungeonSystem] 正在进入副本中，请勿重复操作");
  EXPECT_EQ(tg->toasts.shown_count(), toasts);
  tg.run_frames(2);
  EXPECT_FALSE(tg->dungeon._is_entering);
  EXPECT_FALSE(tg->dungeon.enter_dungeon());
  EXPECT_EQ(tg.toast_texts().back(), "已在副本中");
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("副本卷轴"), 1);
}

TEST_F(DungeonRun, EntrySpendsTheScrollAndFightsFoesOfTheMainStageLevel) {
  // The run takes its level from the foe on the field, so this spawn is what makes the dungeon
  // foes level 50.
  tg->monster.spawn(50, false);
  give_dungeon_scrolls(tg, 1);
  int entered = 0;
  tg->dungeon.dungeon_entered.connect([&] { ++entered; });
  // Close to death on purpose, to show that entry refills the hero.
  HeroSetup(tg->player).hp = 1;
  ASSERT_TRUE(tg->dungeon.enter_dungeon());
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("副本卷轴"), 0);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(tg->player.hp(), tg->player.max_hp());
  EXPECT_EQ(tg.toast_texts().back(), "进入副本\n击败所有怪物获得属性点");
  // Read before any frame runs: the first dungeon foe is in place as soon as enter_dungeon
  // returns, ahead of the mode change.
  EXPECT_EQ(tg->monster.level(), 50);
  EXPECT_EQ(tg->monster.atk(), 853);
  EXPECT_EQ(tg->monster.def(), 247);
  EXPECT_EQ(tg->monster.max_hp(), 7500);
  EXPECT_FALSE(tg->monster.is_boss());
  tg.run_frames(2);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_DUNGEON);
  EXPECT_TRUE(tg->battle_manager.fighting());
  EXPECT_FALSE(tg->dungeon._is_entering);
}

TEST_F(DungeonRun, FullRunCountsDownCompletesAndHandsBackToTheMainStage) {
  give_dungeon_scrolls(tg, 1);
  std::vector<std::int64_t> remaining;
  int completed = 0, exited = 0;
  // Connected before entry, so the list covers the run from its first kill.
  tg->dungeon.dungeon_monster_died.connect([&](std::int64_t r) { remaining.push_back(r); });
  tg->dungeon.dungeon_completed.connect([&] { ++completed; });
  tg->dungeon.dungeon_exited.connect([&] { ++exited; });
  enter();
  std::int64_t hp_before_boss = 0;
  for (int i = 0; i < 11; ++i) {
    // Checked before the kill, when foe i is still the one on the field; only the eleventh is a
    // boss.
    EXPECT_EQ(tg->monster.is_boss(), i == 10) << i;
    if (i == 10) {
      HeroSetup(tg->player).hp = 5;  // no refill between foes
      hp_before_boss = tg->player.hp();
    }
    kill_foe(tg);
  }
  EXPECT_EQ(hp_before_boss, 5);
  // The signal carries the foes left after the death, so it starts at 10 and the boss's own death
  // reports 0.
  EXPECT_EQ(remaining, (std::vector<std::int64_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(exited, 1);
  EXPECT_FALSE(tg->dungeon.is_in_dungeon());
  // A completed run leaves its index past the last foe, whereas break_off_run sets it back to 0.
  EXPECT_EQ(tg->dungeon.current_index, 11);
  EXPECT_TRUE(has_line(tg.toast_texts(), "副本通关！"));
  EXPECT_TRUE(has_line(tg.message_texts(), "副本通关！"));
  // No twelfth foe: the dead boss stays until the hand-back.
  EXPECT_TRUE(tg->monster.is_boss());
  // Until these frames have run, the run is over but the main stage has not taken the fight back.
  finish_exit(tg);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_TRUE(tg->battle_manager.fighting());
  EXPECT_FALSE(tg->monster.is_boss());
  EXPECT_EQ(tg->monster.level(), tg->monster.normal_level());
  // The hero reached the boss with 5 health, so full health here comes from the hand-back.
  EXPECT_EQ(tg->player.hp(), tg->player.max_hp());
  EXPECT_EQ(tg.log_lines.back(), "[DungeonSystem] ✅ 主战斗已启动");
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("副本卷轴"), 0);
}

TEST_F(DungeonRun, ExperiencePerKillIsTenTimesTheFoeLevel) {
  tg->monster.spawn(3, false);
  // normal_level is set along with the spawned level, so the stored stage level agrees with the
  // foe on the field.
  FoeSetup(tg->monster).normal_level = 3;
  give_dungeon_scrolls(tg, 1);
  enter();
  for (int i = 0; i < 11; ++i) kill_foe(tg);
  int lines = 0;
  // Whole lines are compared, so the boss's kill has to pay the same 30 as the others for the
  // count to reach 11.
  for (const auto& l : tg.posted_texts()) lines += l == "获得经验 +30" ? 1 : 0;
  EXPECT_EQ(lines, 11);  // 110 x L over the run
}

struct PointsRow {
  std::int64_t rebirths;
  // The roll that picks the attribute: the rows show attack at 0.0 and 0.1, health from 0.5 to
  // 0.79 and defence from 0.8 on.
  double u;
  std::int64_t atk, hp, def;
  const char* line;
};

TEST(DungeonKill, OneAttributePerKillScaledByRebirths) {
  // A point is worth 2 attack, 5 health or 1 defence, and 10 rebirths double the points: 2 x 5 =
  // 10 health.
  const PointsRow rows[] = {
      {0, 0.0, 2, 0, 0, "获得 攻击 +2"},     {0, 0.5, 0, 5, 0, "获得 血量 +5"},
      {0, 0.85, 0, 0, 1, "获得 防御 +1"},    {10, 0.1, 4, 0, 0, "获得 攻击 +4"},
      {10, 0.79, 0, 10, 0, "获得 血量 +10"}, {10, 0.8, 0, 0, 2, "获得 防御 +2"},
  };
  for (const auto& r : rows) {
    TestGame tg;
    tg->start();
    tg.run_frames(1);
    HeroSetup(tg->player).rebirth_count = r.rebirths;
    give_dungeon_scrolls(tg, 1);
    ASSERT_TRUE(tg->dungeon.enter_dungeon());
    tg.run_frames(2);
    // The extra-point chance, the attribute pick, then no drop at all.
    tg.rng->push_reals({0.99, r.u});
    for (int i = 0; i < 10; ++i) tg.rng->push_real(0.999);
    kill_foe(tg);
    EXPECT_EQ(tg->player.dungeon_drop_atk(), r.atk) << r.rebirths << " " << r.u;
    EXPECT_EQ(tg->player.dungeon_drop_hp(), r.hp) << r.rebirths << " " << r.u;
    EXPECT_EQ(tg->player.dungeon_drop_def(), r.def) << r.rebirths << " " << r.u;
    EXPECT_TRUE(has_line(tg.message_texts(), r.line)) << r.line;
  }
}

TEST(DungeonKill, PointsPerKillFromRebirths) {
  ScriptedRng rng;
  // Each call takes one number, even when the chance is nil. 15 rebirths stand for 2.5 points: a
  // roll of 0.49 rounds up to 3, while 0.5 stays at 2.
  rng.push_reals({0.0, 0.99, 0.49, 0.5});
  EXPECT_EQ(DungeonSystem::points_per_kill(0, rng), 1);
  EXPECT_EQ(DungeonSystem::points_per_kill(10, rng), 2);
  EXPECT_EQ(DungeonSystem::points_per_kill(15, rng), 3);
  EXPECT_EQ(DungeonSystem::points_per_kill(15, rng), 2);
}

TEST(DungeonKill, DropKeepsOnlyEquipmentTemperStonesAndDiamonds) {
  for (bool decompose : {false, true}) {
    TestGame tg;
    tg->start();
    tg.run_frames(1);
    // Only gold is flagged, which is enough because the zero draws below produce a gold piece.
    if (decompose) HeroSetup(tg->player).auto_decompose_qualities["金"] = true;
    give_dungeon_scrolls(tg, 1);
    ASSERT_TRUE(tg->dungeon.enter_dungeon());
    tg.run_frames(2);
    // Every draw succeeds: a gold piece, stones, a scroll, temper stones and a diamond.
    for (int i = 0; i < 200; ++i) tg.rng->push_real(0.0);
    const auto diamonds = tg->player.get_diamond();
    kill_foe(tg);
    auto& wh = tg->warehouse;
    // The one scroll was spent at entry, so 0 here shows that a dropped scroll is not kept.
    EXPECT_EQ(wh.get_item_count_by_name("副本卷轴"), 0);
    EXPECT_EQ(wh.get_item_count_by_name("锻体石"), 1);
    EXPECT_EQ(tg->player.get_diamond(), diamonds + 1);
    EXPECT_TRUE(has_line(tg.message_texts(), "获得钻石 x1"));
    EXPECT_TRUE(has_line(tg.message_texts(), "获得锻体石 x1"));
    std::int64_t pieces = 0;
    for (const auto& e : wh.entries()) pieces += e.is_equipment() ? 1 : 0;
    if (decompose) {
      EXPECT_EQ(pieces, 0);
      EXPECT_EQ(wh.get_item_count_by_name("强化石"), 50);  // a gold piece's stones only
      bool line = false;
      // The piece's name is left open; only the start and the end of the line are matched.
      for (const auto& l : tg.message_texts())
        line |=
            l.rfind("自动分解 金品 ", 0) == 0 && l.find("，获得 50个强化石") != std::string::npos;
      EXPECT_TRUE(line);
    } else {
      EXPECT_EQ(pieces, 1);
      // The stones that dropped are discarded, so none are held unless a piece is decomposed.
      EXPECT_EQ(wh.get_item_count_by_name("强化石"), 0);
    }
  }
}

TEST_F(DungeonRun, DyingAtTheBossKeepsTheGainsAndReturnsAtFullLife) {
  tg->monster.spawn(4, false);
  FoeSetup(tg->monster).normal_level = 4;
  give_dungeon_scrolls(tg, 1);
  int failed = 0;
  tg->dungeon.dungeon_failed.connect([&] { ++failed; });
  enter();
  for (int i = 0; i < 10; ++i) kill_foe(tg);
  ASSERT_TRUE(tg->monster.is_boss());
  // A reference, so the sums after the exit read the hero's current values, not a copy from before
  // the death.
  const auto& p = tg->player;
  const std::int64_t gained = p.dungeon_drop_atk() + p.dungeon_drop_hp() + p.dungeon_drop_def();
  // Ten kills give at least one point each, and a point adds at least 1, the value of defence.
  EXPECT_GE(gained, 10);
  kill_hero(tg);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(tg->dungeon.is_in_dungeon());
  EXPECT_EQ(tg.toast_texts().back(), "副本失败\n已退出副本");
  EXPECT_TRUE(has_line(tg.message_texts(), "副本失败"));
  finish_exit(tg);
  EXPECT_EQ(p.dungeon_drop_atk() + p.dungeon_drop_hp() + p.dungeon_drop_def(), gained);
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
  // Back at the stage level the run started from, with an ordinary foe in place of the dungeon
  // boss.
  EXPECT_EQ(tg->monster.level(), 4);
  EXPECT_FALSE(tg->monster.is_boss());
  EXPECT_EQ(p.hp(), p.max_hp());
}

TEST_F(DungeonRun, MainStageBossFightAtEntryIsDropped) {
  tg->progress.is_boss_available = true;
  tg->battle.challenge_boss();
  // The boss challenge also needs two frames before its mode shows.
  tg.run_frames(2);
  ASSERT_EQ(tg->battle_manager.mode(), BattleManager::MODE_BOSS);
  give_dungeon_scrolls(tg, 1);
  enter();
  EXPECT_FALSE(tg->monster.is_boss());
  EXPECT_FALSE(tg->battle.is_boss_battle_active());  // a later death is no boss defeat
  for (int i = 0; i < 11; ++i) kill_foe(tg);
  finish_exit(tg);
  // The main stage resumes in its ordinary mode; the boss challenge that was interrupted does not
  // come back.
  EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_FALSE(tg->monster.is_boss());
}

TEST_F(DungeonRun, UnlockedStageBossWithAutoChallengeDoesNotDisturbTheRun) {
  give_dungeon_scrolls(tg, 1);
  enter();
  tg->progress.is_boss_available = true;
  tg->auto_battle.start();
  for (int i = 0; i < 5; ++i) {
    kill_foe(tg);
    // Extra frames after each kill give the automatic challenge time to act if it were going to.
    tg.run_frames(3);
    EXPECT_EQ(tg->battle_manager.mode(), BattleManager::MODE_DUNGEON);
  }
  EXPECT_EQ(tg->dungeon.current_index, 5);
}

TEST_F(DungeonRun, RebirthBreakOffEndsTheRunWithoutAnExit) {
  give_dungeon_scrolls(tg, 1);
  enter();
  kill_foe(tg);
  int exited = 0;
  tg->dungeon.dungeon_exited.connect([&] { ++exited; });
  // Takes effect at once and still announces the exit, unlike a finished run it also empties the
  // foe list.
  tg->dungeon.break_off_run();
  EXPECT_EQ(exited, 1);
  EXPECT_FALSE(tg->dungeon.is_in_dungeon());
  EXPECT_TRUE(tg->dungeon.monsters.empty());
  EXPECT_EQ(tg->dungeon.current_index, 0);
}

}  // namespace
}  // namespace idle::test

namespace idle::test {
namespace {

TEST(DungeonKill, FullWarehouseLosesThePieceSilentlyButDiamondsArrive) {
  TestGame tg;
  tg->start();
  tg.run_frames(1);
  give_dungeon_scrolls(tg, 1);
  ASSERT_TRUE(tg->dungeon.enter_dungeon());  // the spent scroll frees its slot
  tg.run_frames(2);
  for (int i = 0; tg->warehouse.get_item_count() < Warehouse::max_slots; ++i) {
    ItemRecord junk;
    // A different name each time keeps the junk from stacking, so every add fills a slot and the
    // loop can end.
    junk.set("name", "杂物" + std::to_string(i));
    junk.set("quality", std::string("白"));
    tg->warehouse.add_item(junk);
  }
  for (int i = 0; i < 200; ++i) tg.rng->push_real(0.0);
  const auto diamonds = tg->player.get_diamond();
  kill_foe(tg);
  // Diamonds are counted on the hero and need no slot, so a full warehouse cannot turn them away.
  EXPECT_EQ(tg->player.get_diamond(), diamonds + 1);
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("锻体石"), 0);
  for (const auto& l : tg.posted_texts()) {
    // A line that began with this text would be found at position 0; npos means that no gold piece
    // was announced.
    EXPECT_EQ(l.rfind("获得 金品", 0), std::string::npos) << l;
    EXPECT_NE(l, "获得锻体石 x1");
  }
  EXPECT_TRUE(tg->dungeon.is_in_dungeon());  // the run goes on
}

// Pieces a full warehouse refuses are never built, yet every draw is made: a run into a
// full warehouse draws the same numbers as one into an open warehouse, kill after kill.
TEST(DungeonKill, AFullWarehouseMakesEveryDrawOfAnOpenOne) {
  // Same seed and same steps for both games, so the warehouse is the only difference between them.
  TestGame full{RngKind::seeded, 21};
  TestGame open{RngKind::seeded, 21};
  for (TestGame* g : {&full, &open}) {
    (*g)->start();
    g->run_frames(1);
    give_dungeon_scrolls(*g, 1);
    ASSERT_TRUE((*g)->dungeon.enter_dungeon());
    g->run_frames(2);
  }
  while (full->warehouse.get_item_count() < Warehouse::max_slots)
    full->warehouse.add_item(plain("衣服", 1));
  // A copy, taken once the warehouse is full, so the comparison at the end sees any stack that
  // grew.
  const std::vector<ItemRecord> before = full->warehouse.entries();
  // Eight kills stop short of the eleventh foe, so the run is still going at the end.
  for (int kill = 0; kill < 8; ++kill) {
    kill_foe(full);
    kill_foe(open);
    // Comparing the next raw number compares the generators' positions. Both advance by one, so
    // the check itself keeps them in step, and the first mismatch ends the test because later
    // kills would differ anyway.
    ASSERT_EQ(full->rng().next_u32(), open->rng().next_u32()) << "after kill " << kill;
  }
  EXPECT_EQ(full->warehouse.entries(), before);
  EXPECT_EQ(full->player.get_diamond(), open->player.get_diamond());
  EXPECT_TRUE(full->dungeon.is_in_dungeon());
}

}  // namespace
}  // namespace idle::test
