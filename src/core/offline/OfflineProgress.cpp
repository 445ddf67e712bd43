// The replay of the time away: deciding what it grants, running it in slices, finishing
// it with one save.
#include "core/offline/OfflineProgress.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/automation/Automation.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveSystem.h"
#include "core/stats/Statistics.h"
#include "platform/Scheduler.h"

namespace idle {

namespace {
// Frames between two looks at the wall clock: reading it costs about as much as a frame.
constexpr std::int64_t FRAMES_PER_CHECK = 512;
}  // namespace

OfflineProgress::~OfflineProgress() = default;

bool OfflineProgress::set_cap_hours(std::int64_t hours) {
  if (std::find(CAP_CHOICES.begin(), CAP_CHOICES.end(), hours) == CAP_CHOICES.end()) return false;
  cap_hours_ = hours;
  return true;
}

bool OfflineProgress::choose_cap_hours(std::int64_t hours) {
  if (!set_cap_hours(hours)) return false;
  from_.save.save_game();
  return true;
}

void OfflineProgress::load_cap_hours(std::optional<std::int64_t> hours) {
  if (!hours || !set_cap_hours(*hours)) cap_hours_ = DEFAULT_CAP_HOURS;
}

std::string OfflineProgress::cap_label(std::int64_t hours) {
  return hours == 0 ? std::string("关闭") : fmt::format("{}小时", hours);
}

OfflineProgress::Outcome OfflineProgress::start_game() {
  if (outcome_ != Outcome::not_started) {
    from_.start();
    return outcome_;
  }
  const std::optional<double> saved = from_.save.loaded_save_time();
  if (!saved) {
    outcome_ = Outcome::no_save;
    from_.start();
    return outcome_;
  }
  const double away = from_.clock.current().now() - *saved;
  if (away < 0.0) {
    from_.log(fmt::format("[OfflineProgress] 系统时间早于存档时间 {:.0f} 秒，不计离线收益", -away));
    // The toggles restore as at the save's moment: a countdown keeps what it had then.
    replay_clock_.set(*saved);
    from_.clock.set_override(&replay_clock_);
    from_.start();
    from_.clock.set_override(nullptr);
    outcome_ = Outcome::clock_back;
    return outcome_;
  }
  if (away < MIN_AWAY_SECONDS || cap_hours_ == 0) {
    outcome_ =
        cap_hours_ == 0 && away >= MIN_AWAY_SECONDS ? Outcome::switched_off : Outcome::too_short;
    from_.start();
    return outcome_;
  }
  outcome_ = Outcome::replay;
  _begin_replay(*saved, away);
  return outcome_;
}

void OfflineProgress::_begin_replay(double save_time, double away) {
  const double cap = static_cast<double>(cap_hours_) * 3600.0;
  summary_ = OfflineSummary{};
  summary_.away_seconds = away;
  summary_.cap_hours = cap_hours_;
  summary_.capped = away > cap;
  summary_.granted_seconds = std::min(away, cap);
  frames_total_ = static_cast<std::int64_t>(std::llround(summary_.granted_seconds * 60.0));
  frames_done_ = 0;
  from_.log(fmt::format("[OfflineProgress] 离线 {:.0f} 秒，重放 {:.0f} 秒", away,
                        summary_.granted_seconds));

  // The game as loaded is kept first, for a player who would rather not have the replay.
  from_.save_manager.begin_offline_replay();
  // The game runs as if it had stayed open from the save's moment on: the clock follows
  // the replay, nobody watches, and the file on disk stays the loaded one until the end.
  replay_clock_.set(save_time);
  from_.clock.set_override(&replay_clock_);
  from_.save.hold_writes(true);
  from_.set_feedback_quiet(true);
  from_.start();
  tally_.begin(summary_);
  replaying_ = true;
  wall_start_ = std::chrono::steady_clock::now();
}

bool OfflineProgress::run_for(double wall_seconds) {
  if (!replaying_) return true;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, wall_seconds));
  Scheduler& scheduler = from_.scheduler;
  while (frames_done_ < frames_total_) {
    const std::int64_t batch = std::min(FRAMES_PER_CHECK, frames_total_ - frames_done_);
    for (std::int64_t i = 0; i < batch; ++i) {
      // The frames with nothing to do pass at once; the clock still moves frame by frame.
      const auto quiet =
          static_cast<std::int64_t>(scheduler.skip_quiet_frames(batch - i - 1, FRAME));
      for (std::int64_t q = 0; q < quiet; ++q) replay_clock_.advance(FRAME);
      i += quiet;
      scheduler.tick(FRAME);
      replay_clock_.advance(FRAME);
    }
    frames_done_ += batch;
    if (std::chrono::steady_clock::now() >= deadline) break;
  }
  if (frames_done_ < frames_total_) return false;
  _finish();
  return true;
}

void OfflineProgress::run_to_end() {
  while (!run_for(1.0)) {
  }
}

void OfflineProgress::skip() {
  if (replaying_) _finish();
}

double OfflineProgress::progress() const {
  if (frames_total_ <= 0) return replaying_ ? 0.0 : 1.0;
  return static_cast<double>(frames_done_) / static_cast<double>(frames_total_);
}

void OfflineProgress::_finish() {
  replaying_ = false;
  summary_.replayed_seconds = static_cast<double>(frames_done_) / 60.0;
  summary_.skipped = frames_done_ < frames_total_;
  // The replayed time is play time like any other; the statistics also keep how much of it
  // was granted while the game was closed (before the tally ends: a goal of time away
  // reached now is the replay's).
  from_.statistics.add_offline_seconds(frames_done_ / 60);
  tally_.end();
  from_.clock.set_override(nullptr);
  // Beyond what was replayed (the cap, a skip) the wall clock counts for an automatic-
  // challenge countdown, as it does while the game is closed.
  if (from_.automation.countdown_running() && summary_.replayed_seconds < summary_.away_seconds)
    from_.automation.restore();
  from_.set_feedback_quiet(false);
  wall_seconds_ =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start_).count();
  from_.save.hold_writes(false);
  from_.save.save_game();
  from_.save_manager.end_offline_replay();
  from_.log(fmt::format("[OfflineProgress] 重放了 {:.0f} 秒，用时 {:.3f} 秒",
                        summary_.replayed_seconds, wall_seconds_));
}

}  // namespace idle
