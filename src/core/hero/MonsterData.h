// The one foe the hero is fighting. A new foe overwrites this record (spawning); it also
// remembers the main-stage level and the tower level across mode changes.
#pragma once

#include <cstdint>

#include "core/hero/CombatStats.h"
#include "core/save/SaveField.h"
#include "platform/Signal.h"

namespace idle {

class Game;
struct FoeSetup;

class MonsterData {
 public:
  static constexpr std::int64_t BASE_ATK = 30;
  static constexpr std::int64_t BASE_HP = 100;
  static constexpr std::int64_t BASE_DEF = 10;
  static constexpr std::int64_t ATK_PER_LEVEL = 11;
  static constexpr std::int64_t HP_PER_LEVEL = 100;
  static constexpr std::int64_t DEF_PER_LEVEL = 4;
  static constexpr double BOSS_ATK_MULTI = 1.5;
  static constexpr double BOSS_DEF_MULTI = 1.5;
  static constexpr double BOSS_HP_MULTI = 2.5;
  static constexpr std::int64_t BOSS_HIT = 120;
  static constexpr std::int64_t BOSS_DODGE = 20;
  static constexpr std::int64_t BOSS_CRIT = 20;
  static constexpr std::int64_t BOSS_CRIT_DMG = 200;
  static constexpr std::int64_t BOSS_REDUCE = 10;
  static constexpr std::int64_t BOSS_VAMPIRE = 10;
  // The highest foe level a file may set: far above any reachable level, low enough that
  // the per-level formulas never overflow.
  static constexpr std::int64_t MAX_LEVEL = 10'000'000;

  explicit MonsterData(Game& game);

  std::int64_t level() const { return level_; }
  bool is_boss() const { return is_boss_; }
  std::int64_t max_hp() const { return stats_.max_hp; }
  std::int64_t hp() const { return stats_.hp; }
  std::int64_t atk() const { return stats_.atk; }
  std::int64_t def() const { return stats_.def; }
  std::int64_t hit() const { return stats_.hit; }
  std::int64_t dodge() const { return stats_.dodge; }
  double crit() const { return stats_.crit; }
  std::int64_t crit_dmg() const { return stats_.crit_dmg; }
  std::int64_t reduce() const { return stats_.reduce; }
  std::int64_t vampire() const { return stats_.vampire; }
  double aspd() const {
    return stats_.aspd;
  }  // the battle loop does not read it: the foe
     // strikes once a second
  const CombatStats& combat_stats() const { return stats_; }
  std::int64_t normal_level() const { return normal_level_; }
  std::int64_t tower_level() const { return tower_level_; }

  Signal<std::int64_t, bool> spawned;             // (level, is_boss)
  Signal<std::int64_t, std::int64_t> hp_changed;  // (hp, max_hp)

  // The remembered levels. The foe itself ("monster_level", "monster_is_boss") is the
  // save's to write: inside a run the file keeps the main-stage foe instead.
  static SaveTable<MonsterData> save_fields();
  // A loaded file's foe, before it stands at its main-stage level.
  void set_loaded_level(std::int64_t level) { level_ = level; }
  void set_loaded_boss(bool boss) { is_boss_ = boss; }
  // After loading: the game is not in the tower, so the foe stands at its main-stage level.
  void stand_at_main_stage();

  void spawn(std::int64_t new_level, bool boss = false);
  // A run's own foe (a dungeon's, a tower floor's boss) with its level and fighting block
  // as the run gives them; the run announces it.
  void become(std::int64_t level, bool boss, const CombatStats& stats);
  // The foe formulas' growth step of a level (1 below level 1000, then one more per
  // thousand levels), for the runs that build their own foes.
  static std::int64_t level_multiplier(std::int64_t lv) { return _get_level_multiplier(lv); }

  void take_damage(std::int64_t damage);
  void heal(std::int64_t amount);
  bool is_dead() const { return stats_.is_dead(); }

  void save_normal_level() { normal_level_ = level_; }
  // The main stage's level to come back to, given by the run that leaves it.
  void remember_normal_level(std::int64_t level) { normal_level_ = level; }
  void restore_normal_level();
  void switch_to_tower_level();
  void save_tower_level() { tower_level_ = level_; }
  // The tower level to climb from, at start-up (the hero's record).
  void remember_tower_level(std::int64_t level) { tower_level_ = level; }
  void reset_normal_level() { normal_level_ = 1; }

 private:
  friend struct FoeSetup;  // tests set up a foe play would take long to reach

  void _recalc_stats();
  static std::int64_t _get_level_multiplier(std::int64_t lv);

  std::int64_t level_ = 1;
  bool is_boss_ = false;
  CombatStats stats_{100, 100, 30, 10, 120, 10, 5.0, 120, 0, 2, 1.0};
  std::int64_t normal_level_ = 1;
  std::int64_t tower_level_ = 1;
  [[maybe_unused]] Game& game_;  // kept for the services that write their own foes
};

}  // namespace idle
