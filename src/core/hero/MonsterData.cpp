// The foe's attributes from its level, the boss multipliers and the remembered levels.
#include "core/hero/MonsterData.h"

#include <array>

#include "platform/Numbers.h"

namespace idle {

MonsterData::MonsterData(Game& game) : game_(game) {
  normal_level = 1;
  tower_level = 1;
  spawn(1, false);
}

SaveTable<MonsterData> MonsterData::save_fields() {
  using F = SaveField<MonsterData>;
  using M = MonsterData;
  static const auto table = std::to_array<F>({
      F::whole(LoadStage::foe, "monster_normal_level", &M::normal_level, 1, -WHOLE_LIMIT,
               MAX_LEVEL),
      F::whole(LoadStage::foe, "monster_tower_level", &M::tower_level, 1, -WHOLE_LIMIT, MAX_LEVEL),
  });
  return table;
}

void MonsterData::stand_at_main_stage() {
  if (normal_level > 0) level = normal_level;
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
  const std::int64_t m = _get_level_multiplier(level);
  const std::int64_t steps = sat_add(level, -1);
  auto grow = [&](std::int64_t base, std::int64_t per_level) {
    return sat_add(base, sat_mul(sat_mul(steps, per_level), m));
  };
  atk = grow(BASE_ATK, ATK_PER_LEVEL);
  max_hp = grow(BASE_HP, HP_PER_LEVEL);
  def = grow(BASE_DEF, DEF_PER_LEVEL);
  hit = 120;
  dodge = 10;
  crit = 5;
  crit_dmg = 120;
  reduce = 0;
  vampire = 2;
  aspd = 1.0;
  if (is_boss) {
    atk = trunc_int(static_cast<double>(atk) * BOSS_ATK_MULTI);
    def = trunc_int(static_cast<double>(def) * BOSS_DEF_MULTI);
    max_hp = trunc_int(static_cast<double>(max_hp) * BOSS_HP_MULTI);
    hit = BOSS_HIT;
    dodge = BOSS_DODGE;
    crit = BOSS_CRIT;
    crit_dmg = BOSS_CRIT_DMG;
    reduce = BOSS_REDUCE;
    vampire = BOSS_VAMPIRE;
  }
  hp = max_hp;
}

void MonsterData::spawn(std::int64_t new_level, bool boss) {
  level = new_level;
  is_boss = boss;
  _recalc_stats();
  spawned.emit(level, is_boss);
}

void MonsterData::take_damage(std::int64_t damage) {
  if (damage > 0) hp = damage >= hp ? 0 : hp - damage;
  hp_changed.emit(hp, max_hp);
}

void MonsterData::heal(std::int64_t amount) {
  if (amount > 0) hp = sat_add(hp, amount);
  if (hp > max_hp) hp = max_hp;
  hp_changed.emit(hp, max_hp);
}

void MonsterData::restore_normal_level() { spawn(normal_level > 0 ? normal_level : 1, false); }

void MonsterData::switch_to_tower_level() { spawn(tower_level > 0 ? tower_level : 1, true); }

}  // namespace idle
