// What the fight is doing, held in one place: the main stage, the stage boss, a dungeon run
// or a tower climb, the window in which a run hands the fight back, the hero's revival and
// a rebirth under way. Every way into a fight or a run (buttons, automation, idle-sim's
// actions, timers) asks check() before it starts, and the screens light their buttons
// from the same answer, following `changed`.
#pragma once

#include <cstdint>

#include "core/ActionResult.h"
#include "core/battle/FightPhase.h"
#include "platform/Signal.h"

namespace idle {

class MonsterData;
class PlayerData;
class ToastSystem;

class FightState {
 public:
  FightState(PlayerData& hero, MonsterData& foe, ToastSystem& toasts);
  FightState(const FightState&) = delete;
  FightState& operator=(const FightState&) = delete;

  // The phase the services have entered (never hero_down).
  FightPhase phase() const { return phase_; }
  // The phase entered before it (idle at first).
  FightPhase previous() const { return previous_; }
  // The phase as the rules see it: hero_down while the hero lies at 0 HP on the main stage
  // or in a boss fight, before the fight has handled it.
  FightPhase state() const;

  // The one query. Allowed, or refused with the toast the player sees (none when the
  // entry simply waits, as the automation does, or when the button is not shown).
  ActionResult check(FightEntry entry) const;
  bool allows(FightEntry entry) const { return check(entry).ok; }
  // check(), and the refusal's toast when refused.
  bool admit(FightEntry entry);

  // The one transition: the services call it at the moment a mode begins or ends.
  // Entering the phase already held changes nothing.
  void enter(FightPhase to);
  // Raised by every transition: a wait that began under one serial and wakes under
  // another has been overtaken (a stale revival, an exit given way to a new run).
  std::uint64_t serial() const { return serial_; }
  bool is_current(std::uint64_t serial) const { return serial_ == serial; }

  // The foe record may hold a run's foe: during a run, its hand-back, or a rebirth that
  // broke one off (until the rebirth spawns its own foe).
  bool run_owns_foe() const;
  // The main stage's level, also while a run holds the foe record.
  std::int64_t stage_level() const;

  // A loaded game is never inside a run.
  void on_game_loaded();

  static const char* name(FightPhase phase);
  static const char* name(FightEntry entry);

  Signal<> changed;

 private:
  void _on_hero_hp();

  PlayerData& hero_;
  MonsterData& foe_;
  ToastSystem& toasts_;
  FightPhase phase_ = FightPhase::idle;
  FightPhase previous_ = FightPhase::idle;
  std::uint64_t serial_ = 0;
  bool hero_was_down_ = false;
  ScopedConnection hp_watch_;
};

}  // namespace idle
