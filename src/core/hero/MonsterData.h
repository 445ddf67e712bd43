// The one foe the hero is fighting. A new foe overwrites this record (spawning); it also
// remembers the main-stage level and the tower level across mode changes.
#pragma once

#include <cstdint>

#include "core/save/SaveField.h"
#include "platform/Signal.h"

namespace idle {

class Game;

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

  std::int64_t level = 1;
  std::int64_t max_hp = 100;
  std::int64_t hp = 100;
  std::int64_t atk = 30;
  std::int64_t def = 10;
  bool is_boss = false;
  std::int64_t hit = 120;
  std::int64_t dodge = 10;
  std::int64_t crit = 5;
  std::int64_t crit_dmg = 120;
  std::int64_t reduce = 0;
  std::int64_t vampire = 2;
  double aspd = 1.0;  // the battle loop does not read it: the foe strikes once a second
  std::int64_t normal_level = 1;
  std::int64_t tower_level = 1;

  Signal<std::int64_t, bool> spawned;             // (level, is_boss)
  Signal<std::int64_t, std::int64_t> hp_changed;  // (hp, max_hp)

  // The remembered levels. The foe itself ("monster_level", "monster_is_boss") is the
  // save's to write: inside a run the file keeps the main-stage foe instead.
  static SaveTable<MonsterData> save_fields();
  // After loading: the game is not in the tower, so the foe stands at its main-stage level.
  void stand_at_main_stage();

  void spawn(std::int64_t new_level, bool boss = false);
  void _recalc_stats();
  static std::int64_t _get_level_multiplier(std::int64_t lv);

  void take_damage(std::int64_t damage);
  void heal(std::int64_t amount);
  bool is_dead() const { return hp <= 0; }

  void save_normal_level() { normal_level = level; }
  void restore_normal_level();
  void switch_to_tower_level();
  void save_tower_level() { tower_level = level; }
  void reset_normal_level() { normal_level = 1; }

 private:
  [[maybe_unused]] Game& game_;  // kept for the services that write their own foes
};

}  // namespace idle
