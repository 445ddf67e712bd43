// The one fight: a loop that advances exactly 1/60 s of fight time per frame, lets the hero
// and the foe strike when their timers are due and hands each death to the current mode.
// Every start, stop and hand-over raises _battle_loop_id, so a replaced loop ends itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class Game;

class BattleManager {
 public:
  static constexpr std::string_view MODE_IDLE = "idle";
  static constexpr std::string_view MODE_MAIN = "main";
  static constexpr std::string_view MODE_BOSS = "boss";
  static constexpr std::string_view MODE_DUNGEON = "dungeon";
  static constexpr std::string_view MODE_TOWER = "tower";
  // Fight time per loop iteration, whatever the real frame time.
  static constexpr double STEP = 1.0 / 60.0;
  static constexpr double NEXT_FOE_DELAY = 0.5;

  explicit BattleManager(Game& game);

  // Read and written directly by the dungeon, the tower and rebirth (forced idle).
  std::string current_mode{MODE_IDLE};
  bool is_fighting = false;
  std::int64_t _battle_loop_id = 0;
  double _player_timer = 0.0;
  double _monster_timer = 0.0;

  // Starts a fight in `mode`. Refused (nothing changes) for "main" during a dungeon or
  // tower run, for the mode already being fought, and for a mode the fight's state does
  // not hold (the main stage during a revival, a hand-back or a rebirth). When another
  // fight runs, it is stopped and the new one starts one frame later, unless the fight's
  // state has moved on meanwhile; otherwise its first iteration runs inside this call.
  void start_battle(std::string_view mode);
  void stop_battle();
  // The loop itself; the dungeon and the tower start it directly when they hand the fight
  // back to the main stage after a forced idle (fields set by them first).
  Sequence _battle_loop();

  // Forced idle, the last step: the fight is marked idle under a new generation, so that
  // the caller's own start is never refused. Callers stop_battle() and wait first.
  void force_idle();

  Signal<const std::string&> battle_started;
  Signal<> battle_stopped;
  Signal<const std::string&, const std::string&> battle_mode_changed;  // (old, new)

 private:
  Sequence _start_after_frame(std::string mode);
  void _begin(const std::string& mode);
  void _hand_monster_death();
  void _hand_player_death();

  Game& game_;
};

}  // namespace idle
