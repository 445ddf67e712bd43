// PLACEHOLDER until the challenge-modes work lands: no tower run ever starts, so the fight
// sees "not in the tower" and the death handlers do nothing.
#pragma once

namespace idle {

class Game;

class TowerSystem {
 public:
  explicit TowerSystem(Game& game) : game_(game) {}

  bool is_in_tower() const { return false; }
  void _on_tower_monster_died() {}
  void _on_tower_player_died() {}

 private:
  [[maybe_unused]] Game& game_;
};

}  // namespace idle
