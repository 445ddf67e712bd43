// Offline progress: the time the game was closed is played again at start-up by the game's
// own rules, frame by frame, on a clock that follows the replay, up to a cap the player
// chooses. The screens are not fed meanwhile (toasts, the info line and the message bar's
// notifications are quiet), the save file stays the one that was loaded until the replay's
// single save at its end (a restore point of it is taken before, and no snapshot for the
// replayed hours), and the summary counts what the replay did.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/offline/OfflineSummary.h"
#include "platform/Clock.h"

namespace idle {

class Automation;
class SaveManager;
class SaveSystem;
class Scheduler;
class Statistics;

class OfflineProgress {
 public:
  // The cap choices in hours; 0 switches offline progress off.
  static constexpr std::array<std::int64_t, 5> CAP_CHOICES{0, 1, 4, 12, 24};
  static constexpr std::int64_t DEFAULT_CAP_HOURS = 12;
  // Less time away than this grants nothing.
  static constexpr double MIN_AWAY_SECONDS = 60.0;
  static constexpr double FRAME = 1.0 / 60.0;

  // What the replay plays and counts: the frames, the save it holds back and writes at
  // its end, the game's clock it puts the replay's clock over, the counts, the toggles'
  // countdown, and the game's own start-up and quiet feedback.
  struct Sources {
    Scheduler& scheduler;
    SaveSystem& save;
    SaveManager& save_manager;  // the restore point before the replay
    ClockSwitch& clock;
    Statistics& statistics;
    Automation& automation;
    OfflineTally::Sources tally;
    std::function<void()> start;  // Game::start
    std::function<void(bool)> set_feedback_quiet;
    std::function<void(std::string_view)> log;
  };

  explicit OfflineProgress(const Sources& sources) : from_(sources), tally_(sources.tally) {}
  OfflineProgress(const OfflineProgress&) = delete;
  OfflineProgress& operator=(const OfflineProgress&) = delete;
  ~OfflineProgress();

  // --- the setting ---------------------------------------------------------------------
  std::int64_t cap_hours() const { return cap_hours_; }
  // False (nothing changed) for a value that is not one of CAP_CHOICES. The caller saves.
  bool set_cap_hours(std::int64_t hours);
  // The settings screen's choice: taken and saved at once, like the toggles.
  bool choose_cap_hours(std::int64_t hours);
  // From the save file: a missing key or a value that is not a choice is the default.
  void load_cap_hours(std::optional<std::int64_t> hours);
  // "关闭", "1小时", ...
  static std::string cap_label(std::int64_t hours);

  // --- start-up ------------------------------------------------------------------------
  enum class Outcome {
    not_started,   // start_game() has not run
    no_save,       // nothing was loaded, or the file has no usable save time
    too_short,     // away less than a minute
    clock_back,    // the clock stands before the save time: nothing granted
    switched_off,  // the cap is 关闭
    replay,        // a replay runs (or ran)
  };

  // What the game does once the save is loaded, instead of Game::start(): measures the
  // time away and starts the game. When there is time to replay, the fight and the toggles
  // start as they were at the save's moment and the replay begins (run it with run_for or
  // run_to_end). A clock set back restores the toggles at the save's moment too, so that an
  // automatic-challenge countdown never gets back time it had spent.
  Outcome start_game();
  Outcome outcome() const { return outcome_; }

  bool replaying() const { return replaying_; }
  // Replays frames until the replay's end or until `wall_seconds` of wall time have
  // passed; at the end the replay finishes (see finish). True when it has finished.
  bool run_for(double wall_seconds);
  void run_to_end();
  // Stops the replay where it is and keeps what it earned.
  void skip();
  // Replayed share of the granted time, 0 to 1.
  double progress() const;

  // Filled while the replay runs, complete once it has finished.
  const OfflineSummary& summary() const { return summary_; }
  // Wall time the replay took (its one save aside), for the tools.
  double wall_seconds() const { return wall_seconds_; }

 private:
  void _begin_replay(double save_time, double away);
  void _finish();

  Sources from_;
  std::int64_t cap_hours_ = DEFAULT_CAP_HOURS;
  Outcome outcome_ = Outcome::not_started;
  bool replaying_ = false;
  // The game's clock during the replay: the save's moment plus the frames replayed.
  FakeClock replay_clock_;
  std::int64_t frames_total_ = 0;
  std::int64_t frames_done_ = 0;
  OfflineSummary summary_;
  OfflineTally tally_;
  std::chrono::steady_clock::time_point wall_start_;
  double wall_seconds_ = 0.0;
};

}  // namespace idle
