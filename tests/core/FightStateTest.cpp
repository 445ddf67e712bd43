// The fight's state: what every way in gets in every phase (performed for real, with the
// toast the player sees), and the joints between the modes that ordinary clicks used to
// break.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "BattleProbe.h"
#include "ChallengeHelpers.h"
#include "HeroSetup.h"
#include "core/items/EquipmentData.h"

namespace idle::test {
namespace {

using P = FightPhase;
using E = FightEntry;

// A hero with ten rebirths at the level for the eleventh, VIP 1, one allocated point, a
// cleared tower floor and scrolls for everything, on stage 5.
void prepare(TestGame& tg) {
  use_temp_save(tg);
  auto& p = tg->player;
  HeroSetup(p).rebirth_count = 10;
  HeroSetup(p).level = 1100;
  HeroSetup(p).vip_level = 1;
  HeroSetup(p).rebirth_attrs["atk"] = 1;
  HeroSetup(p).tower_highest_floor = 3;
  p.recalc_stats();
  HeroSetup(p).hp = p.max_hp();
  tg->monster.spawn(5, false);
  FoeSetup(tg->monster).normal_level = 5;
  give_dungeon_scrolls(tg, 3);
  give_reset_scrolls(tg, 1);
}

void main_stage(TestGame& tg) {
  tg->start();
  tg.run_frames(1);
}

// Brings a prepared game into `phase` by ordinary operations.
void reach(TestGame& tg, P phase) {
  Game& g = tg.game();
  switch (phase) {
    case P::idle:
      return;
    case P::main:
      return main_stage(tg);
    case P::boss:
      main_stage(tg);
      g.progress.is_boss_available = true;
      g.battle.challenge_boss();
      return tg.run_frames(2);
    case P::hero_down:
      main_stage(tg);
      HeroSetup(g.player).hp = 0;  // felled; the fight handles it at its next iteration
      return;
    case P::reviving:
      main_stage(tg);
      return kill_hero(tg);
    case P::dungeon:
      main_stage(tg);
      ASSERT_TRUE(g.dungeon.enter_dungeon());
      return tg.run_frames(2);
    case P::dungeon_exit:
      reach(tg, P::dungeon);
      return kill_hero(tg);  // the run fails; its hand-back waits 0.2 s
    case P::tower:
      main_stage(tg);
      ASSERT_TRUE(g.tower.enter_tower());
      return tg.run_frames(2);
    case P::tower_exit:
      reach(tg, P::tower);
      return g.tower.leave_tower();
    case P::rebirth:
      main_stage(tg);
      return g.rebirth.perform_rebirth();
  }
}

// Each way in as the player, the automation or the screen uses it; true when it happened.
bool perform(Game& g, E entry) {
  switch (entry) {
    case E::challenge_boss:
      g.progress.is_boss_available = true;
      g.battle.challenge_boss();
      return g.fight.phase() == P::boss && !g.progress.is_boss_available;
    case E::auto_challenge:
      g.progress.is_boss_available = true;
      g.auto_battle.start();
      g.battle.auto_challenge_boss();
      return g.fight.phase() == P::boss && !g.progress.is_boss_available;
    case E::enter_dungeon:
      return g.dungeon.enter_dungeon();
    case E::dungeon_scan:
      return g.dungeon.perform_scan();
    case E::enter_tower:
      return g.tower.enter_tower();
    case E::tower_scan: {
      const TowerScanResult r = g.tower.scan_tower();
      if (!r.success) g.toasts.show_error("扫荡失败", r.reason);  // as the tower screen does
      return r.success;
    }
    case E::tower_reset:
      HeroSetup(g.player).tower_total_scan_used_count = g.tower.get_scans_allowed();
      return g.tower.reset_scan_count();
    case E::exit_tower: {
      const bool climbing = g.fight.phase() == P::tower;
      g.tower.leave_tower();
      return climbing && g.fight.phase() == P::tower_exit;
    }
    case E::auto_rebirth: {
      HeroSetup(g.player).btn_auto_rebirth_pressed = true;
      g.auto_battle.start();
      const auto shown = g.toasts.history().size();
      g.automation.check_auto_rebirth();
      return g.toasts.history().size() > shown &&
             g.toasts.history().back().text == "自动转生完成！\n当前转生次数: 11";
    }
    case E::confirm_rebirth:
      return g.rebirth.confirm_rebirth();
    case E::reset_points: {
      const auto popup = g.rebirth.press_reset();
      return popup && g.rebirth.confirm_reset(*popup);
    }
  }
  return false;
}

constexpr const char* OK = "ok";
constexpr const char* SILENT = "";
constexpr const char* DUNGEON = "已在副本中";
constexpr const char* TOWER = "已在千层塔中";
constexpr const char* DOWN = "复活中\n请稍候";
constexpr const char* REBIRTH = "转生中\n请稍候";

constexpr std::array<P, FIGHT_PHASE_COUNT> PHASES{
    P::idle,    P::main,         P::boss,  P::hero_down,  P::reviving,
    P::dungeon, P::dungeon_exit, P::tower, P::tower_exit, P::rebirth};

struct Row {
  E entry;
  std::array<const char*, FIGHT_PHASE_COUNT> answers;  // in the order of PHASES
};

// What the player sees: "ok", a refusal's toast, or nothing at all.
const Row TABLE[] = {
    //            idle  main  boss            down  reviving dungeon  d.exit   tower  t.exit rebirth
    {E::challenge_boss,
     {OK, OK, "BOSS战进行中", DOWN, DOWN, DUNGEON, DUNGEON, TOWER, TOWER, REBIRTH}},
    {E::auto_challenge, {OK, OK, SILENT, SILENT, SILENT, SILENT, SILENT, SILENT, SILENT, SILENT}},
    {E::enter_dungeon, {OK, OK, OK, OK, OK, DUNGEON, OK, TOWER, OK, REBIRTH}},
    {E::dungeon_scan, {OK, OK, OK, OK, OK, DUNGEON, OK, TOWER, OK, REBIRTH}},
    {E::enter_tower, {OK, OK, OK, OK, OK, DUNGEON, OK, TOWER, OK, REBIRTH}},
    {E::tower_scan,
     {OK, OK, OK, OK, OK, "扫荡失败\n已在副本中", OK, "扫荡失败\n已在千层塔中", OK,
      "扫荡失败\n转生中"}},
    {E::tower_reset, {OK, OK, OK, OK, OK, DUNGEON, OK, TOWER, OK, REBIRTH}},
    {E::exit_tower, {SILENT, SILENT, SILENT, SILENT, SILENT, SILENT, SILENT, OK, SILENT, SILENT}},
    {E::auto_rebirth, {OK, OK, OK, SILENT, SILENT, SILENT, OK, SILENT, OK, SILENT}},
    {E::confirm_rebirth, {OK, OK, OK, DOWN, DOWN, OK, OK, OK, OK, REBIRTH}},
    {E::reset_points, {OK, OK, OK, OK, OK, "副本中不可洗点", OK, OK, OK, REBIRTH}},
};

TEST(FightState, EveryWayInAnswersAsTheTableSaysInEveryPhase) {
  for (const Row& row : TABLE) {
    for (std::size_t i = 0; i < PHASES.size(); ++i) {
      const P phase = PHASES[i];
      const std::string want = row.answers[i];
      SCOPED_TRACE(std::string(FightState::name(row.entry)) + " in " + FightState::name(phase));
      TestGame tg(RngKind::seeded, 5);
      prepare(tg);
      reach(tg, phase);
      ASSERT_EQ(tg->fight.state(), phase);
      // The screens' query agrees with what the press does.
      EXPECT_EQ(tg->fight.allows(row.entry), want == OK);
      const auto shown = tg->toasts.history().size();
      const bool done = perform(tg.game(), row.entry);
      const auto& history = tg->toasts.history();
      if (want == OK) {
        EXPECT_TRUE(done);
        continue;
      }
      EXPECT_FALSE(done);
      EXPECT_EQ(tg->fight.state(), phase);  // a refusal changes nothing
      if (want == SILENT) {
        EXPECT_EQ(history.size(), shown);
      } else {
        ASSERT_GT(history.size(), shown);
        EXPECT_EQ(history.back().text, want);
      }
    }
  }
}

// --- the joints that ordinary clicks used to break -------------------------------------

class FightJoints : public ::testing::Test {
 protected:
  void SetUp() override {
    prepare(tg);
    HeroSetup(tg->player).level = 900;  // no rebirth today
    tg->player.recalc_stats();
    HeroSetup(tg->player).hp = tg->player.max_hp();
    main_stage(tg);
  }
  bool toast_shown(const std::string& text) const {
    for (const auto& t : tg.toast_texts())
      if (t == text) return true;
    return false;
  }
  int toasts_named(const std::string& text) const {
    int n = 0;
    for (const auto& t : tg.toast_texts()) n += t == text;
    return n;
  }
  TestGame tg{RngKind::seeded, 9};
};

TEST_F(FightJoints, TheBossWaitsForTheMainStageThroughRunsAndTheirHandBacks) {
  Game& g = tg.game();
  HeroSetup(g.player).vip_level = 0;  // switching on below VIP 1 also challenges 0.3 s later
  g.progress.is_boss_available = true;
  for (const char* run : {"dungeon", "tower"}) {
    SCOPED_TRACE(run);
    const bool tower = std::string(run) == "tower";
    ASSERT_TRUE(tower ? g.tower.enter_tower() : g.dungeon.enter_dungeon());
    tg.run_frames(2);
    const std::int64_t foe_level = g.monster.level();
    const char* refusal = tower ? "已在千层塔中" : "已在副本中";
    g.battle.challenge_boss();
    EXPECT_EQ(tg.toast_texts().back(), refusal);
    // Switching the automatic challenge on (its 0.3 s timer) waits as well.
    g.automation.set_auto_challenge(true);
    tg.run_frames(30);
    EXPECT_STREQ(FightState::name(g.battle_manager.mode()), run);
    EXPECT_EQ(g.monster.level(), foe_level);
    EXPECT_FALSE(g.battle.is_boss_battle_active());
    EXPECT_TRUE(g.progress.is_boss_available);
    // The run ends; its hand-back window refuses too.
    if (tower) {
      g.tower.leave_tower();
    } else {
      kill_hero(tg);
    }
    g.battle.challenge_boss();
    EXPECT_EQ(tg.toast_texts().back(), refusal);
    EXPECT_TRUE(g.progress.is_boss_available);
    // Back on the main stage the automatic challenge takes the boss at the stage's level.
    finish_exit(tg);
    tg.run_frames(1);
    EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_BOSS);
    EXPECT_EQ(tg.toast_texts().back(), "BOSS出现！\nLv.5");
    EXPECT_EQ(g.monster.level(), 5);
    // Let the hero lose it (the boss is at full strength against a hero set to 1 HP).
    g.automation.set_auto_challenge(false);
    HeroSetup(g.player).hp = 0;
    tg.run_frames(3);
    ASSERT_EQ(g.fight.phase(), P::main);
    g.progress.is_boss_available = true;
  }
}

TEST_F(FightJoints, AFallenHeroWaitsForItsRevivalAndOnlyItsOwnRevivalComes) {
  Game& g = tg.game();
  g.progress.is_boss_available = true;
  kill_hero(tg);
  ASSERT_EQ(g.fight.phase(), P::reviving);
  tg.run_frames(30);
  g.battle.challenge_boss();  // pressed while the hero lies at 0 HP
  EXPECT_EQ(tg.toast_texts().back(), "复活中\n请稍候");
  EXPECT_TRUE(g.progress.is_boss_available);  // the kill progress is not spent
  // The dungeon screen's return asks for the main stage half a second after a press.
  g.battle_manager.start_battle(BattleManager::MODE_MAIN);
  EXPECT_FALSE(g.battle_manager.fighting());
  tg.run_seconds(2.0);
  EXPECT_EQ(toasts_named("你被击败了\n2秒后复活..."), 1);
  EXPECT_EQ(toasts_named("已复活\n继续战斗"), 1);
  EXPECT_EQ(g.fight.phase(), P::main);
  EXPECT_GT(g.player.hp(), 0);
  // The challenge now goes through, and no stale revival overwrites the boss fight.
  g.battle.challenge_boss();
  EXPECT_EQ(tg.toast_texts().back(), "BOSS出现！\nLv.5");
  HeroSetup(g.player).max_hp = HeroSetup(g.player).hp = 1'000'000'000;  // a fight nobody wins
  FoeSetup(g.monster).max_hp = FoeSetup(g.monster).hp = 1'000'000'000'000;
  tg.run_seconds(5.0);
  EXPECT_EQ(g.fight.phase(), P::boss);
  EXPECT_TRUE(g.monster.is_boss());
  EXPECT_EQ(toasts_named("已复活\n继续战斗"), 1);
}

TEST_F(FightJoints, AFallenHeroStaysDownThroughALevelUpUntilTheRevival) {
  Game& g = tg.game();
  kill_hero(tg);
  // Experience still comes while the hero lies there (a sweep, an item).
  const std::int64_t level = g.player.level();
  while (g.player.level() == level) g.player.gain_exp(g.player.get_exp_needed());
  EXPECT_EQ(g.player.hp(), 0);
  EXPECT_EQ(g.fight.state(), P::reviving);
  tg.run_seconds(2.0);
  EXPECT_EQ(toasts_named("已复活\n继续战斗"), 1);
  EXPECT_EQ(g.player.hp(), g.player.max_hp());
  EXPECT_TRUE(g.battle_manager.fighting());
}

TEST_F(FightJoints, ASaveDuringARebirthThatBrokeOffAClimbKeepsTheMainStageFoe) {
  Game& g = tg.game();
  HeroSetup(g.player).level = 1100;
  ASSERT_TRUE(g.tower.enter_tower());
  tg.run_frames(2);
  g.rebirth.perform_rebirth();
  ASSERT_EQ(g.monster.level(), 40);  // the floor's boss stays loaded until the next frame
  ASSERT_TRUE(g.save.save_game());
  EXPECT_EQ(saved_int(tg, "monster_level"), 5);
  EXPECT_FALSE(saved_file(tg)["monster_is_boss"].get<bool>());
}

TEST_F(FightJoints, ARunBegunDuringTheRevivalIsLeftAlone) {
  Game& g = tg.game();
  kill_hero(tg);
  ASSERT_TRUE(g.dungeon.enter_dungeon());
  HeroSetup(g.player).max_hp = HeroSetup(g.player).hp =
      1'000'000'000;  // the run must outlast the two seconds
  tg.run_seconds(2.5);
  EXPECT_TRUE(g.dungeon.is_in_dungeon());
  EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_DUNGEON);
  EXPECT_FALSE(toast_shown("已复活\n继续战斗"));
}

TEST_F(FightJoints, ADungeonSweepInsideAHandBackSettlesAtTheMainStageLevel) {
  Game& g = tg.game();
  // The tower's hand-back: the floor boss (level 40) is still loaded for 0.2 s.
  ASSERT_TRUE(g.tower.enter_tower());
  tg.run_frames(2);
  ASSERT_EQ(g.monster.level(), 40);
  g.tower.leave_tower();
  tg.run_frames(2);
  ASSERT_EQ(g.monster.level(), 40);
  ASSERT_TRUE(g.dungeon.perform_scan());
  EXPECT_EQ(g.dungeon.last_scan().total_exp, 110 * 5);
  for (const auto& piece : g.dungeon.last_scan().equipment) EXPECT_EQ(piece.level(), 5);
  finish_exit(tg);
  EXPECT_EQ(g.monster.level(), 5);
}

TEST_F(FightJoints, ConfirmingARebirthThatCameAutomaticallyIsRefused) {
  Game& g = tg.game();
  HeroSetup(g.player).level = 1100;
  ASSERT_TRUE(g.rebirth.press_rebirth());  // the popup opens
  // Meanwhile the automatic rebirth goes first.
  HeroSetup(g.player).btn_auto_rebirth_pressed = true;
  g.auto_battle.start();
  g.force_refresh_ui();
  EXPECT_FALSE(g.rebirth.confirm_rebirth());  // during its three frames
  EXPECT_EQ(tg.toast_texts().back(), "转生中\n请稍候");
  tg.run_frames(3);
  ASSERT_EQ(g.player.rebirth_count(), 11);
  EXPECT_FALSE(g.rebirth.confirm_rebirth());
  EXPECT_EQ(tg.toast_texts().back(), "等级不足\n需要 1200 级");
  EXPECT_FALSE(g.rebirth.cooldown_running());
  EXPECT_FALSE(toast_shown("转生成功！\n当前转生次数: 12"));
  EXPECT_EQ(g.player.rebirth_count(), 11);
}

TEST_F(FightJoints, ARunsEndIsToldOnce) {
  Game& g = tg.game();
  auto count_posted = [this](const std::string& text) {
    int n = 0;
    for (const auto& l : tg.posted_texts()) n += l == text;
    return n;
  };
  // A boss-mode death handed to the main stage's handler inside a run.
  ASSERT_TRUE(g.dungeon.enter_dungeon());
  tg.run_frames(2);
  BattleProbe::player_died(g.battle);
  EXPECT_EQ(toasts_named("副本失败\n已退出副本"), 1);
  EXPECT_EQ(count_posted("副本失败"), 1);
  finish_exit(tg);
  ASSERT_TRUE(g.dungeon.enter_dungeon());
  tg.run_frames(2);
  for (int i = 0; i < 11; ++i) kill_foe(tg);
  EXPECT_EQ(toasts_named("副本通关！"), 1);
  EXPECT_EQ(count_posted("副本通关！"), 1);
}

TEST(FightStartUp, AnAutomaticChallengeWhoseTimeRanOutDoesNotFightAtStartUp) {
  TestGame tg(RngKind::seeded, 3);
  Game& g = tg.game();
  use_temp_save(tg);
  // As loaded: the toggle was on below VIP 1 and its ten minutes ran out while closed.
  HeroSetup(g.player).btn_auto_pressed = true;
  HeroSetup(g.player).auto_boss_end_time = g.clock().now_seconds() - 60;
  g.auto_battle.start();
  g.progress.is_boss_available = true;
  g.start();
  tg.run_frames(2);
  EXPECT_FALSE(g.auto_battle.is_active());
  EXPECT_EQ(g.battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_FALSE(g.monster.is_boss());
  EXPECT_TRUE(g.progress.is_boss_available);
  for (const auto& t : tg.toast_texts()) EXPECT_NE(t.rfind("BOSS出现！", 0), 0u) << t;
}

TEST(FightLevelUp, TheFullHealCountsTheDivinePiecesThatGrewWithTheLevel) {
  TestGame tg(RngKind::seeded, 4);
  Game& g = tg.game();
  HeroSetup(g.player).rebirth_count = 1;  // divine pieces follow the level up to 100
  HeroSetup(g.player).level = 20;
  g.player.recalc_stats();
  // Divine shoes give life, and grow with every level.
  ItemRecord shoes;
  for (int i = 0; i < 100 && shoes.type() != "鞋子"; ++i)
    shoes = EquipmentData::generate_divine_equipment(g.player.level(), 1, g.rng(), g.clock());
  ASSERT_EQ(shoes.type(), "鞋子");
  shoes.set("equipped", true);
  ASSERT_TRUE(g.warehouse.add_item(shoes));
  const std::int64_t before = g.player.max_hp();
  while (g.player.level() == 20) g.player.gain_exp(g.player.get_exp_needed());
  ASSERT_EQ(g.player.level(), 21);
  EXPECT_GT(g.player.max_hp(), before);
  EXPECT_EQ(g.player.hp(), g.player.max_hp());
}

}  // namespace
}  // namespace idle::test
