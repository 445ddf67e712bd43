// PLACEHOLDER until the challenge-modes work lands: no dungeon run ever starts, so the
// fight and the kill progress see "not in a dungeon" and the death handlers do nothing.
#pragma once

namespace idle {

class Game;

class DungeonSystem {
 public:
  explicit DungeonSystem(Game& game) : game_(game) {}

  bool is_in_dungeon() const { return false; }
  void on_current_monster_died() {}
  void _on_player_died() {}

 private:
  [[maybe_unused]] Game& game_;
};

}  // namespace idle
