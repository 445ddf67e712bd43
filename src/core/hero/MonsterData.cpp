// The foe's attributes from its level, the boss multipliers and the remembered levels.
#include "core/hero/MonsterData.h"

#include <array>

#include "platform/Numbers.h"

namespace idle {

MonsterData::MonsterData(Game& game) : game_(game) {
  normal_level_ = 1;
  tower_level_ = 1;
  // Spawning level 1 fills stats_ from the formulas, so the new record agrees with every later
  // spawn.
  spawn(1, false);
}

SaveTable<MonsterData> MonsterData::save_fields() {
  using F = SaveField<MonsterData>;
  using M = MonsterData;
  static const auto table = std::to_array<F>({
      F::whole(LoadStage::foe, "monster_normal_level", &M::normal_level_, 1, -WHOLE_LIMIT,
               MAX_LEVEL),
      F::whole(LoadStage::foe, "monster_tower_level", &M::tower_level_, 1, -WHOLE_LIMIT, MAX_LEVEL),
  });
  return table;
}

void MonsterData::stand_at_main_stage() {
  // A remembered level of 0 or below is passed over, and the foe keeps the level already in
  // level_. The boss flag stays as it is, so the recalculation still applies the boss multipliers
  // if it is set.
  if (normal_level_ > 0) level_ = normal_level_;
  _recalc_stats();
}

std::int64_t MonsterData::_get_level_multiplier(std::int64_t lv) {
  if (lv < 1000) return 1;
  if (lv < 2000) return 2;
  if (lv < 3000) return 3;
  // From 3000 on the formula gives 3 again for the whole 3000s: the growth steps at 4000.
  return 1 + (lv - 1000) / 1000;
}

void MonsterData::_recalc_stats() {
  const std::int64_t m = _get_level_multiplier(level_);
  // Level 1 has zero steps and gets the bare base values. The multiplier acts on all steps, not
  // just those past the threshold, so attack jumps from 30 + 998 * 11 = 11008 at level 999 to 30 +
  // 999 * 11 * 2 = 22008 at level 1000.
  const std::int64_t steps = sat_add(level_, -1);
  auto grow = [&](std::int64_t base, std::int64_t per_level) {
    return sat_add(base, sat_mul(sat_mul(steps, per_level), m));
  };
  stats_.atk = grow(BASE_ATK, ATK_PER_LEVEL);
  stats_.max_hp = grow(BASE_HP, HP_PER_LEVEL);
  stats_.def = grow(BASE_DEF, DEF_PER_LEVEL);
  stats_.hit = 120;
  stats_.dodge = 10;
  stats_.crit = 5;
  stats_.crit_dmg = 120;
  stats_.reduce = 0;
  stats_.vampire = 2;
  stats_.aspd = 1.0;
  // The multipliers act on the grown values and the fractions are cut: a level 10 boss has attack
  // 129 * 1.5 = 193.5, stored as 193. The other boss values replace the normal ones.
  if (is_boss_) {
    stats_.atk = trunc_int(static_cast<double>(stats_.atk) * BOSS_ATK_MULTI);
    stats_.def = trunc_int(static_cast<double>(stats_.def) * BOSS_DEF_MULTI);
    stats_.max_hp = trunc_int(static_cast<double>(stats_.max_hp) * BOSS_HP_MULTI);
    stats_.hit = BOSS_HIT;
    stats_.dodge = BOSS_DODGE;
    stats_.crit = BOSS_CRIT;
    stats_.crit_dmg = BOSS_CRIT_DMG;
    stats_.reduce = BOSS_REDUCE;
    stats_.vampire = BOSS_VAMPIRE;
  }
  // Each recalculation leaves the foe at full HP, so it must not be run in the middle of a fight.
  stats_.hp = stats_.max_hp;
}

void MonsterData::spawn(std::int64_t new_level, bool boss) {
  level_ = new_level;
  is_boss_ = boss;
  _recalc_stats();
  // Announced last, so that listeners read the finished stats.
  spawned.emit(level_, is_boss_);
}

void MonsterData::take_damage(std::int64_t damage) {
  stats_.take_damage(damage);
  hp_changed.emit(stats_.hp, stats_.max_hp);
}

void MonsterData::heal(std::int64_t amount) {
  stats_.heal(amount);
  hp_changed.emit(stats_.hp, stats_.max_hp);
}

void MonsterData::become(std::int64_t level, bool boss, const CombatStats& stats) {
  level_ = level;
  is_boss_ = boss;
  stats_ = stats;
}

void MonsterData::restore_normal_level() { spawn(normal_level_ > 0 ? normal_level_ : 1, false); }

// The tower foe is spawned as a boss; a remembered level of 0 or below becomes 1.
void MonsterData::switch_to_tower_level() { spawn(tower_level_ > 0 ? tower_level_ : 1, true); }

}  // namespace idle
