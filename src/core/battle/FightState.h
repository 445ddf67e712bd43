// What the fight is doing, held in one place: the main stage, the stage boss, a dungeon run
// or a tower climb, the window in which a run hands the fight back, the hero's revival and
// a rebirth under way. Every way into a fight or a run (buttons, automation, idle-sim's
// actions, timers) asks check() before it starts, and the screens light their buttons
// from the same answer, following `changed`.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/ActionResult.h"
#include "platform/Signal.h"

namespace idle {

class Game;

enum class FightPhase : std::uint8_t {
  idle,          // before the first fight
  main,          // ordinary foes of the main stage, the pause between them included
  boss,          // the stage boss, from the accepted challenge to its end
  hero_down,     // main or boss: the hero has fallen and the fight has not yet handled it
  reviving,      // a main-stage death: the 2-second revival is pending
  dungeon,       // a dungeon run, from its entry to its last foe
  dungeon_exit,  // a run has ended; the hand-back to the main stage is under way
  tower,         // a tower climb, from its entry to its end
  tower_exit,    // a climb has ended; the hand-back to the main stage is under way
  rebirth,       // a rebirth is under way (three frames)
};
inline constexpr int FIGHT_PHASE_COUNT = 10;

// The ways into a fight, a run, or a change that must not land in the middle of one.
enum class FightEntry : std::uint8_t {
  challenge_boss,   // "挑战BOSS"
  auto_challenge,   // the automatic challenge: the loop's hand-over, the toggle's 0.3 s timer
  enter_dungeon,    // "属性副本"
  dungeon_scan,     // the dungeon sweep
  enter_tower,      // "⚔️ 进入挑战"
  tower_scan,       // the tower sweep
  tower_reset,      // "🔄 重置"
  exit_tower,       // "🚪 退出千层塔"
  auto_rebirth,     // the automatic-rebirth check
  confirm_rebirth,  // "可转生" and "确认转生"
  reset_points,     // "洗点"
};
inline constexpr int FIGHT_ENTRY_COUNT = 11;

class FightState {
 public:
  explicit FightState(Game& game);
  FightState(const FightState&) = delete;
  FightState& operator=(const FightState&) = delete;

  // The phase the services have entered (never hero_down).
  FightPhase phase() const { return phase_; }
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

  // Whether BattleManager may (still) start a fight in `mode`: the main stage only while
  // the main stage holds the fight, a run's mode only during that run.
  bool fits(std::string_view mode) const;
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

  Game& game_;
  FightPhase phase_ = FightPhase::idle;
  std::uint64_t serial_ = 0;
  bool hero_was_down_ = false;
  ScopedConnection hp_watch_;
};

}  // namespace idle
