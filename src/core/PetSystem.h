// PLACEHOLDER until the pets work lands: no pet is ever equipped, so the bonus is all 0
// and the hero's experience share goes nowhere.
#pragma once

#include <cstdint>

namespace idle {

class Game;

// The equipped pet's bonus, by attribute; all 0 without a pet.
struct PetBonus {
  double atk = 0, def = 0, hp = 0, hit = 0, dodge = 0, reduce = 0, crit = 0, crit_dmg = 0, aspd = 0,
         exp_rate = 0;
};

class PetSystem {
 public:
  explicit PetSystem(Game& game) : game_(game) {}

  PetBonus get_pet_bonus() const { return {}; }
  void add_pet_exp(std::int64_t) {}

 private:
  [[maybe_unused]] Game& game_;
};

}  // namespace idle
