// Attacks, kill rewards, the boss challenge and the hero's death on the main stage.
#include "core/battle/BattleSystem.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/automation/AutoBattle.h"
#include "core/battle/BattleManager.h"
#include "core/battle/FightState.h"
#include "core/battle/ProgressSystem.h"
#include "core/challenges/DungeonSystem.h"
#include "core/feedback/DisplaySettings.h"
#include "core/feedback/MessageBar.h"
#include "core/feedback/ToastSystem.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"
#include "platform/Numbers.h"
#include "platform/Rng.h"

namespace idle {

namespace {

using Fighter = CombatStats;

const Fighter& fighter(const PlayerData& p) { return p.combat_stats(); }
const Fighter& fighter(const MonsterData& m) { return m.combat_stats(); }

struct Blow {
  bool landed = false;
  bool critical = false;
  std::int64_t damage = 0;
};

// One blow of a against d. A miss draws one random number, a landed blow two (hit, then
// critical).
Blow resolve(const Fighter& a, const Fighter& d, Rng& rng) {
  const std::int64_t hit_chance = std::clamp<std::int64_t>(sat_add(a.hit, -d.dodge), 0, 100);
  if (!rng.chance(static_cast<double>(hit_chance))) return {};
  Blow b;
  b.landed = true;
  b.critical = rng.chance(a.crit);
  b.damage = std::max<std::int64_t>(1, sat_add(a.atk, -d.def));
  if (b.critical)
    b.damage = trunc_int(static_cast<double>(b.damage) * static_cast<double>(a.crit_dmg) / 100.0);
  b.damage =
      trunc_int(static_cast<double>(b.damage) * (1.0 - static_cast<double>(d.reduce) / 100.0));
  if (b.damage < 1) b.damage = 1;
  return b;
}

std::int64_t life_steal(std::int64_t damage, std::int64_t vampire) {
  if (vampire <= 0) return 0;
  return trunc_int(static_cast<double>(damage) * static_cast<double>(vampire) / 100.0);
}

}  // namespace

BattleSystem::BattleSystem(const FightServices& services, Rules rules)
    : s_(services), r_(std::move(rules)) {}

bool BattleSystem::is_boss_battle_active() const { return s_.fight.phase() == FightPhase::boss; }

void BattleSystem::player_attack_monster() {
  PlayerData& hero = s_.hero;
  MonsterData& foe = s_.foe;
  if (foe.is_dead()) return;
  const Blow b = resolve(fighter(hero), fighter(foe), s_.rng);
  if (!b.landed) {
    player_attacked.emit(0, false);
    return;
  }
  foe.take_damage(b.damage);
  // The hero also steals with the blow that kills the foe.
  if (const std::int64_t heal = life_steal(b.damage, hero.vampire()); heal > 0) {
    hero.heal(heal);
    player_healed.emit(heal);
  }
  player_attacked.emit(b.damage, b.critical);
}

void BattleSystem::monster_attack_player() {
  PlayerData& hero = s_.hero;
  MonsterData& foe = s_.foe;
  if (hero.is_dead()) return;
  const Blow b = resolve(fighter(foe), fighter(hero), s_.rng);
  if (!b.landed) {
    monster_attacked.emit(0, false);
    return;
  }
  hero.take_damage(b.damage);
  if (const std::int64_t heal = life_steal(b.damage, foe.vampire()); heal > 0 && !foe.is_dead()) {
    foe.heal(heal);
    monster_healed.emit(heal);
  }
  monster_attacked.emit(b.damage, b.critical);
}

void BattleSystem::_on_monster_died() {
  monster_died.emit();
  if (r_.dungeon.is_in_dungeon()) return;  // the dungeon rewards its own foes
  PlayerData& hero = s_.hero;
  MonsterData& foe = s_.foe;
  // The main stage's level is remembered only outside a run.
  auto in_run = [this] {
    const FightPhase phase = s_.fight.phase();
    return phase == FightPhase::dungeon || phase == FightPhase::tower;
  };
  auto shown_exp = [&hero](std::int64_t raw) {
    // Worked out after the gain, with the rate as it now is.
    return trunc_int(static_cast<double>(raw) * static_cast<double>(hero.exp_rate()) / 100.0);
  };

  if (foe.is_boss()) {
    const std::int64_t raw = sat_mul(sat_mul(foe.level(), 5), 3);
    hero.gain_exp(raw);
    const std::int64_t n = shown_exp(raw);
    s_.toasts.show_success("BOSS击杀成功！", "经验 +" + s_.display.num(n));
    s_.messages.add("BOSS击杀成功！", {1, 0.8, 0});
    s_.messages.add("获得经验 +" + s_.display.num(n), {0, 1, 0});
    hero.fill_hp();
    // The boss fight is over before the stage moves on and the main fight starts again.
    s_.fight.enter(FightPhase::main);
    r_.progress.on_boss_defeated();
    boss_fail_count = 0;
    // The foe is now the next stage's: the boss drop rolls at the new level.
    _roll_and_store_drop("BOSS", foe.level());
    r_.force_refresh_ui();
    if (!in_run()) foe.save_normal_level();
    return;
  }

  const std::int64_t raw = sat_mul(foe.level(), 5);
  hero.gain_exp(raw);
  const std::int64_t n = shown_exp(raw);
  hero.fill_hp();  // every kill refills the hero
  r_.progress.add_kill(foe.level());
  s_.messages.add("获得经验 +" + s_.display.num(n), {0, 1, 0});
  _roll_and_store_drop("小怪", foe.level());
  r_.force_refresh_ui();
  if (!in_run()) foe.save_normal_level();
}

void BattleSystem::_on_player_died() {
  player_died.emit();
  PlayerData& hero = s_.hero;
  MonsterData& foe = s_.foe;

  if (r_.dungeon.is_in_dungeon()) {
    // The run's failure shows "副本失败" itself: once, not twice.
    hero.fill_hp();
    r_.dungeon._on_player_died();
    return;
  }

  if (is_boss_battle_active()) {
    s_.fight.enter(FightPhase::main);
    s_.toasts.show_error("BOSS战失败", "继续挑战小怪");
    hero.fill_hp();
    foe.spawn(foe.level(), false);
    ++boss_fail_count;
    if (boss_fail_count >= MAX_BOSS_FAIL_COUNT && r_.auto_battle.is_active()) {
      r_.auto_battle.stop();
      s_.toasts.show_error("连续3次挑战BOSS失败", "自动战斗已关闭");
      s_.messages.add("⚠️ 连续3次BOSS失败，自动战斗已关闭", {1, 0.5, 0});
      boss_fail_count = 0;
      boss_fail_limit_reached.emit();
    }
    s_.battle_manager.start_battle(BattleManager::MODE_MAIN);
    return;
  }

  s_.toasts.show_error("你被击败了", "2秒后复活...");
  s_.fight.enter(FightPhase::reviving);
  _revive_later(s_.fight.serial());
}

Sequence BattleSystem::_revive_later(std::uint64_t serial) {
  co_await s_.scheduler.seconds(REVIVE_DELAY);
  // A run begun during the wait has refilled the hero and owns the foe record: this
  // revival has nothing left to do.
  if (!s_.fight.is_current(serial)) co_return;
  s_.hero.revive(1.0);
  s_.toasts.show_info("已复活", "继续战斗");
  s_.foe.spawn(s_.foe.level(), false);
  s_.fight.enter(FightPhase::main);
  s_.battle_manager.start_battle(BattleManager::MODE_MAIN);
}

void BattleSystem::challenge_boss() {
  // During a run, its hand-back, a revival or a rebirth the challenge is refused.
  if (!s_.fight.admit(FightEntry::challenge_boss)) return;
  if (r_.progress.challenge_boss()) {
    s_.fight.enter(FightPhase::boss);
    s_.toasts.show_info("BOSS出现！", fmt::format("Lv.{}", s_.foe.level()));
    s_.messages.add("BOSS出现！", {1, 0.2, 0.2});
    s_.battle_manager.start_battle(BattleManager::MODE_BOSS);
    return;
  }
  s_.toasts.show_error("进度不足", fmt::format("需要击杀{}只小怪", r_.progress.needed_kills));
}

void BattleSystem::auto_challenge_boss() {
  // Automatic challenges wait, without a word, for the main stage.
  if (r_.progress.is_boss_available && r_.auto_battle.is_active() &&
      s_.fight.allows(FightEntry::auto_challenge))
    challenge_boss();
}

}  // namespace idle
