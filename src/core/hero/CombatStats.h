// The block a fighter strikes and defends with, and its HP: the hero, the foe, a dungeon
// run's foes and a tower floor's boss all carry one.
#pragma once

#include <cstdint>

#include "platform/Numbers.h"

namespace idle {

struct CombatStats {
  std::int64_t max_hp = 0;
  std::int64_t hp = 0;
  std::int64_t atk = 0;
  std::int64_t def = 0;
  std::int64_t hit = 0;
  std::int64_t dodge = 0;
  double crit = 0.0;  // percent
  std::int64_t crit_dmg = 0;
  std::int64_t reduce = 0;
  std::int64_t vampire = 0;
  double aspd = 1.0;

  // A negative blow is no heal; a huge one cannot wrap below 0.
  void take_damage(std::int64_t damage) {
    if (damage > 0) hp = damage >= hp ? 0 : hp - damage;
  }
  // Never above max_hp; a negative amount is no blow.
  void heal(std::int64_t amount) {
    if (amount > 0) hp = sat_add(hp, amount);
    if (hp > max_hp) hp = max_hp;
  }
  bool is_dead() const { return hp <= 0; }

  friend bool operator==(const CombatStats&, const CombatStats&) = default;
};

}  // namespace idle
