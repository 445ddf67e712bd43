// The automation toggles of the status bar as a core service: the automatic boss
// challenge (ten minutes per switch-on below VIP 1, unlimited from VIP 1), automatic
// decomposition by quality, and automatic rebirth. The toggles in the UI are its view.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class AutoBattle;
class BattleSystem;
class Clock;
class FightState;
class GlobalInfo;
class MessageBar;
class PlayerData;
class ProgressSystem;
class RebirthSystem;
class SaveSystem;
class ToastSystem;

class Automation {
 public:
  static constexpr std::int64_t AUTO_BOSS_DURATION = 600;
  static constexpr double AUTO_CHALLENGE_DELAY = 0.3;
  // Game seconds from a three-loss stop to the retry's switch-on.
  static constexpr double AUTO_RETRY_DELAY = 600.0;
  // The retry setting is open from this VIP level.
  static constexpr std::int64_t AUTO_RETRY_VIP = 1;

  struct Services {
    Scheduler& scheduler;
    const Clock& clock;
    PlayerData& hero;
    AutoBattle& auto_battle;
    FightState& fight;
    ProgressSystem& progress;
    BattleSystem& battle;
    RebirthSystem& rebirth;
    SaveSystem& save;
    GlobalInfo& info;
    ToastSystem& toasts;
    MessageBar& messages;
  };

  explicit Automation(const Services& services);

  // The player's clicks on the toggles (the main screen's _on_…_toggled handlers).
  void set_auto_challenge(bool on);
  void set_auto_decompose(bool on);
  // False for a quality without a toggle ("神器" is never decomposed on drop).
  bool set_decompose_quality(std::string_view quality, bool on);
  void set_auto_rebirth(bool on);
  // "连败后自动重试" (VIP 1 and above): false, and nothing changed, below that level.
  bool set_auto_retry(bool on);
  bool auto_retry_available() const;
  bool auto_retry_on() const;
  // A retry waits for its moment (after a three-loss stop, the setting on).
  bool retry_waiting() const { return retry_timer_ != 0; }

  // The automatic rebirth, when its toggle is on and the rules allow it now: run with every
  // refresh of the main screen and when the toggle is switched on.
  void check_auto_rebirth();
  // The toggles take their saved states without counting as clicks: no message, no save.
  void restore();

  // --- what the toggles show ----------------------------------------------------------
  // The automatic challenge as it is: also a rebirth switching it on or three lost boss
  // fights switching it off show on the toggle at once, and the saved pressed flag follows.
  bool auto_toggle_on() const;
  // "自动挑战", or "自动({m}:{ss})" while a countdown runs (only while the challenge runs).
  std::string auto_caption() const;
  bool countdown_running() const { return countdown_timer_ != 0; }
  std::int64_t countdown_remaining() const { return remaining_; }
  bool decompose_toggle_on() const;
  bool quality_toggle_on(std::string_view quality) const;
  bool rebirth_toggle_on() const;

  // A toggle's state or caption changed.
  Signal<> changed;

  // Moments of the automatic challenge, announced after the toggle shows them (and after
  // the game's own toast and message line of that moment):
  // three lost boss fights in a row switched it off;
  Signal<> stopped_after_losses;
  // below VIP 1, the time of a switch-on ran out;
  Signal<> countdown_ended;
  // the retry setting switched it on again after a three-loss stop.
  Signal<> retried;

 private:
  // The countdown's 1-second tick.
  void _on_auto_boss_timer_tick();
  // Three lost boss fights switched the challenge off: the toggle goes off as a click
  // would leave it, and the retry (if set) is scheduled.
  void _on_boss_fail_limit_reached();
  void _on_rebirth_completed();
  void _on_auto_retry_due();
  // The toggle's side of a switch-off: countdown, end time, pressed flag.
  void _drop_toggle_state();
  void _schedule_retry();
  void _cancel_retry();
  void _start_countdown(std::int64_t seconds);
  void _stop_countdown();
  void _save();
  std::int64_t _stored_remaining() const;

  Services s_;
  std::int64_t remaining_ = 0;
  TimerId countdown_timer_ = 0;
  TimerId retry_timer_ = 0;
  ScopedConnection started_, stopped_, fail_limit_, rebirth_done_;
};

}  // namespace idle
