// Attacks, kill rewards, the boss challenge and the hero's death on the main stage.
#include "core/battle/BattleSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Game.h"
#include "platform/Numbers.h"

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

BattleSystem::BattleSystem(Game& game) : game_(game) {}

bool BattleSystem::is_boss_battle_active() const { return game_.fight.phase() == FightPhase::boss; }

void BattleSystem::player_attack_monster() {
  PlayerData& hero = game_.player;
  MonsterData& foe = game_.monster;
  if (foe.is_dead()) return;
  const Blow b = resolve(fighter(hero), fighter(foe), game_.rng());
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
  PlayerData& hero = game_.player;
  MonsterData& foe = game_.monster;
  if (hero.is_dead()) return;
  const Blow b = resolve(fighter(foe), fighter(hero), game_.rng());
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
  if (game_.dungeon.is_in_dungeon()) return;  // the dungeon rewards its own foes
  PlayerData& hero = game_.player;
  MonsterData& foe = game_.monster;
  auto shown_exp = [&hero](std::int64_t raw) {
    // Worked out after the gain, with the rate as it now is.
    return trunc_int(static_cast<double>(raw) * static_cast<double>(hero.exp_rate()) / 100.0);
  };

  if (foe.is_boss()) {
    const std::int64_t raw = sat_mul(sat_mul(foe.level(), 5), 3);
    hero.gain_exp(raw);
    const std::int64_t n = shown_exp(raw);
    game_.toasts.show_success("BOSS击杀成功！", "经验 +" + game_.num(n));
    game_.add_danmaku("BOSS击杀成功！", {1, 0.8, 0});
    game_.add_danmaku("获得经验 +" + game_.num(n), {0, 1, 0});
    hero.fill_hp();
    // The boss fight is over before the stage moves on and the main fight starts again.
    game_.fight.enter(FightPhase::main);
    game_.progress.on_boss_defeated();
    boss_fail_count = 0;
    // The foe is now the next stage's: the boss drop rolls at the new level.
    _roll_and_store_drop("BOSS", foe.level());
    game_.force_refresh_ui();
    if (!game_.dungeon.is_in_dungeon() && !game_.tower.is_in_tower()) foe.save_normal_level();
    return;
  }

  const std::int64_t raw = sat_mul(foe.level(), 5);
  hero.gain_exp(raw);
  const std::int64_t n = shown_exp(raw);
  hero.fill_hp();  // every kill refills the hero
  game_.progress.add_kill(foe.level());
  game_.add_danmaku("获得经验 +" + game_.num(n), {0, 1, 0});
  _roll_and_store_drop("小怪", foe.level());
  game_.force_refresh_ui();
  if (!game_.dungeon.is_in_dungeon() && !game_.tower.is_in_tower()) foe.save_normal_level();
}

void BattleSystem::_on_player_died() {
  player_died.emit();
  PlayerData& hero = game_.player;
  MonsterData& foe = game_.monster;

  if (game_.dungeon.is_in_dungeon()) {
    // The run's failure shows "副本失败" itself: once, not twice.
    hero.fill_hp();
    game_.dungeon._on_player_died();
    return;
  }

  if (is_boss_battle_active()) {
    game_.fight.enter(FightPhase::main);
    game_.toasts.show_error("BOSS战失败", "继续挑战小怪");
    hero.fill_hp();
    foe.spawn(foe.level(), false);
    ++boss_fail_count;
    if (boss_fail_count >= MAX_BOSS_FAIL_COUNT && game_.auto_battle.is_active()) {
      game_.auto_battle.stop();
      game_.toasts.show_error("连续3次挑战BOSS失败", "自动战斗已关闭");
      game_.add_danmaku("⚠️ 连续3次BOSS失败，自动战斗已关闭", {1, 0.5, 0});
      boss_fail_count = 0;
    }
    game_.battle_manager.start_battle(std::string(BattleManager::MODE_MAIN));
    return;
  }

  game_.toasts.show_error("你被击败了", "2秒后复活...");
  game_.fight.enter(FightPhase::reviving);
  _revive_later(game_.fight.serial());
}

Sequence BattleSystem::_revive_later(std::uint64_t serial) {
  co_await game_.scheduler.seconds(REVIVE_DELAY);
  // A run begun during the wait has refilled the hero and owns the foe record: this
  // revival has nothing left to do.
  if (!game_.fight.is_current(serial)) co_return;
  game_.player.revive(1.0);
  game_.toasts.show_info("已复活", "继续战斗");
  game_.monster.spawn(game_.monster.level(), false);
  game_.fight.enter(FightPhase::main);
  game_.battle_manager.start_battle(std::string(BattleManager::MODE_MAIN));
}

void BattleSystem::challenge_boss() {
  // During a run, its hand-back, a revival or a rebirth the challenge is refused.
  if (!game_.fight.admit(FightEntry::challenge_boss)) return;
  if (game_.progress.challenge_boss()) {
    game_.fight.enter(FightPhase::boss);
    game_.toasts.show_info("BOSS出现！", fmt::format("Lv.{}", game_.monster.level()));
    game_.add_danmaku("BOSS出现！", {1, 0.2, 0.2});
    game_.battle_manager.start_battle(std::string(BattleManager::MODE_BOSS));
    return;
  }
  game_.toasts.show_error("进度不足", fmt::format("需要击杀{}只小怪", game_.progress.needed_kills));
}

void BattleSystem::auto_challenge_boss() {
  // Automatic challenges wait, without a word, for the main stage.
  if (game_.progress.is_boss_available && game_.auto_battle.is_active() &&
      game_.fight.allows(FightEntry::auto_challenge))
    challenge_boss();
}

}  // namespace idle
