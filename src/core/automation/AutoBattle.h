// The on/off switch for automatic boss challenges ("自动挑战"); the battle loop reads it.
#pragma once

#include "platform/Signal.h"

namespace idle {

class AutoBattle {
 public:
  bool is_running = false;

  void start() {
    if (is_running) return;
    is_running = true;
    auto_battle_started.emit();
  }
  void stop() {
    if (!is_running) return;
    is_running = false;
    auto_battle_stopped.emit();
  }
  bool is_active() const { return is_running; }

  Signal<> auto_battle_started;
  Signal<> auto_battle_stopped;
};

}  // namespace idle
