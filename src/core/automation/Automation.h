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

  // The player's clicks.
  void _on_auto_toggled(bool on);
  void _on_auto_decompose_toggled(bool on);
  // False for a quality without a toggle ("神器" is never decomposed on drop).
  bool _on_decompose_quality_toggled(std::string_view quality, bool on);
  void _on_auto_rebirth_toggled(bool on);

  void _on_auto_boss_timer_tick();
  // The automatic rebirth, when its toggle is on and the rules allow it now: run with every
  // refresh of the main screen and when the toggle is switched on.
  void check_auto_rebirth();
  // The toggles take their saved states without counting as clicks: no message, no save.
  void restore();

  // --- what the toggles show ----------------------------------------------------------
  // The automatic challenge as it is: also a rebirth switching it on or three lost boss
  // fights switching it off show on the toggle at once.
  bool auto_toggle_on() const;
  // "自动挑战", or "自动({m}:{ss})" while a countdown runs (also when three lost boss fights
  // switched the challenge off: switching it on again resumes the time left).
  std::string auto_caption() const;
  bool countdown_running() const { return countdown_timer_ != 0; }
  std::int64_t countdown_remaining() const { return remaining_; }
  bool decompose_toggle_on() const;
  bool quality_toggle_on(std::string_view quality) const;
  bool rebirth_toggle_on() const;

  // A toggle's state or caption changed.
  Signal<> changed;

 private:
  void _start_countdown(std::int64_t seconds);
  void _stop_countdown();
  void _save();
  std::int64_t _stored_remaining() const;

  Services s_;
  std::int64_t remaining_ = 0;
  TimerId countdown_timer_ = 0;
  ScopedConnection started_, stopped_;
};

}  // namespace idle
