#include "platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace idle {

void Sequence::promise_type::unhandled_exception() noexcept {
  // Nothing throws across a service boundary; an exception escaping a sequence is a bug.
  std::fputs("[Scheduler] 序列异常终止\n", stderr);
  std::terminate();
}

Scheduler::~Scheduler() { clear(); }

namespace {
// About thirty years: far beyond any wait of the game, and a sum of two stays in range.
constexpr double MAX_DELAY_SECONDS = 1e9;
}  // namespace

std::int64_t Scheduler::to_units(double seconds) {
  if (!(seconds > 0.0)) return 0;  // also catches NaN
  if (seconds >= MAX_DELAY_SECONDS) seconds = MAX_DELAY_SECONDS;
  return std::llround(seconds * static_cast<double>(UNITS_PER_SECOND));
}

void Scheduler::push_timer(double delay, double period, std::function<void()> fn,
                           std::coroutine_handle<> h) {
  TimerId id = 0;
  if (!h) {
    id = next_id_++;
    callbacks_.emplace(id, Callback{std::move(fn), to_units(period)});
  }
  timers_.push(Entry{now_ + to_units(delay), next_order_++, id, h});
}

TimerId Scheduler::start_timer(double delay, std::function<void()> fn) {
  push_timer(delay, 0.0, std::move(fn), {});
  return next_id_ - 1;
}

TimerId Scheduler::start_repeating(double period, std::function<void()> fn) {
  // A period of zero would fire forever inside one tick.
  const double p = period > 1e-6 ? period : 1e-6;
  push_timer(p, p, std::move(fn), {});
  return next_id_ - 1;
}

bool Scheduler::cancel(TimerId id) { return callbacks_.erase(id) != 0; }

void Scheduler::tick(double real_dt) {
  ++frames_;
  // Waiters that start waiting while this batch resumes belong to the next frame.
  resuming_.clear();
  resuming_.swap(frame_waiters_);
  for (auto h : resuming_) h.resume();
  resuming_.clear();

  if (real_dt != last_dt_) {
    last_dt_ = real_dt;
    last_dt_units_ = to_units(real_dt);
  }
  const std::int64_t target = now_ + last_dt_units_;
  while (!timers_.empty() && timers_.top().due <= target) {
    Entry e = timers_.top();
    timers_.pop();
    now_ = std::max(now_, e.due);
    if (e.handle) {
      e.handle.resume();
      continue;
    }
    auto it = callbacks_.find(e.id);
    if (it == callbacks_.end()) continue;  // cancelled
    if (it->second.period > 0) {
      timers_.push(Entry{e.due + it->second.period, next_order_++, e.id, {}});
      // Copy: the callback may cancel its own timer.
      auto fn = it->second.fn;
      fn();
    } else {
      auto fn = std::move(it->second.fn);
      callbacks_.erase(it);
      fn();
    }
  }
  now_ = target;
}

void Scheduler::clear() {
  // Destroying a frame may run destructors that start new waits; loop until quiet.
  while (!frame_waiters_.empty() || !timers_.empty() || !callbacks_.empty()) {
    auto frames = std::move(frame_waiters_);
    frame_waiters_.clear();
    for (auto h : frames) h.destroy();
    while (!timers_.empty()) {
      Entry e = timers_.top();
      timers_.pop();
      if (e.handle) e.handle.destroy();
    }
    callbacks_.clear();
  }
}

}  // namespace idle
