// Frames and timers for the one game thread, with C++20 coroutine sequences.
//
// A frame is tick(real_dt): first every sequence waiting for the next frame resumes, in
// the order it began waiting; then timer time advances by real_dt and due timers and
// seconds() waits fire in due order (ties in the order they were started). While a timer
// fires, now() is that timer's due time, so a wait started from it is measured from the
// moment it fell due, not from the end of a long frame.
//
// Time is counted in whole units of 1/60,000,000 s, not summed in reals: a 60 Hz frame is
// exactly 1,000,000 units and every wait of the game (0.2, 0.3, 0.5, 1, 2, 10, 600 s) a
// whole number of frames, so the same wait always takes the same number of frames and
// a week of frames ends on the second.
//
// Sequences are fire-and-forget (`Sequence` return type): one runs at once up to its
// first co_await and then belongs to the scheduler until it finishes. Ownership rule:
// a sequence is a member function of a service that the same `Game` owns (never a
// capturing lambda, whose captures would die first). `Game` calls clear() before any
// service dies, which destroys every suspended sequence without resuming it, so no
// sequence can outlive the service whose `this` it holds.
//
// Nothing here reaches the heap once the game has warmed up: a finished sequence's frame
// and a fired timer's slot are kept for the next, so starting a fight, a revival or a
// toast's timeline on the frame path allocates nothing.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

namespace idle {

class Scheduler;

namespace detail {
// Frames of finished sequences, kept per size for the next sequences of that size.
void* sequence_frame_alloc(std::size_t size);
void sequence_frame_free(void* frame, std::size_t size) noexcept;
}  // namespace detail

// The return type of a fire-and-forget sequence.
struct Sequence {
  struct promise_type {
    static void* operator new(std::size_t size) { return detail::sequence_frame_alloc(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      detail::sequence_frame_free(frame, size);
    }
    Sequence get_return_object() noexcept { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
};

using TimerId = std::uint64_t;

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Runs one frame.
  void tick(double real_dt);

  // Time units per second: 1/60 s and every wait of the game are whole numbers of units.
  static constexpr std::int64_t UNITS_PER_SECOND = 60'000'000;
  // Seconds as units, rounded to the nearest unit; not positive (or NaN) is 0, and the
  // longest delay is held at about 30 years so that sums never overflow.
  static std::int64_t to_units(double seconds);

  // Timer time in seconds since the scheduler was made.
  double now() const { return static_cast<double>(now_) / static_cast<double>(UNITS_PER_SECOND); }
  std::int64_t now_units() const { return now_; }
  std::uint64_t frame_count() const { return frames_; }

  struct FrameAwaiter {
    Scheduler& scheduler;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
      scheduler.frame_waiters_[scheduler.waiting_].push_back(h);
    }
    void await_resume() const noexcept {}
  };
  struct TimeAwaiter {
    Scheduler& scheduler;
    double delay;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { scheduler.push_timer(delay, 0.0, {}, h); }
    void await_resume() const noexcept {}
  };

  // co_await scheduler.next_frame(): resume at the start of the next tick.
  FrameAwaiter next_frame() { return {*this}; }
  // co_await scheduler.seconds(t): resume once timer time has advanced by t.
  TimeAwaiter seconds(double t) { return {*this, t}; }

  // One-shot timer: fn runs once, `delay` seconds from now.
  TimerId start_timer(double delay, std::function<void()> fn);
  // Repeating timer: fn runs every `period` seconds (period > 0) until cancelled; a long
  // frame fires it once for every period that elapsed, each in its due order.
  TimerId start_repeating(double period, std::function<void()> fn);
  // Cancels a timer; false when it had already fired (one-shot) or was cancelled.
  bool cancel(TimerId id);
  bool is_active(TimerId id) const { return find_slot(id) != nullptr; }

  // Destroys every suspended sequence without resuming it and drops every timer.
  void clear();

  std::size_t pending_frame_waiters() const {
    return frame_waiters_[0].size() + frame_waiters_[1].size();
  }
  std::size_t pending_timers() const { return timers_.size(); }

 private:
  struct Entry {
    std::int64_t due;  // in units
    std::uint64_t order;
    TimerId id;  // 0 for a sequence waiting in seconds()
    std::coroutine_handle<> handle;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };
  // A timer's callback. A TimerId names its slot (low half, plus one) and the slot's
  // generation (high half), which moves on whenever the slot is freed: a cancelled or
  // fired id never names the slot's next timer.
  struct Slot {
    std::function<void()> fn;
    std::int64_t period = 0;  // in units; 0 for one-shot
    std::uint32_t generation = 1;
    bool live = false;
  };

  TimerId push_timer(double delay, double period, std::function<void()> fn,
                     std::coroutine_handle<> h);
  Slot* find_slot(TimerId id);
  const Slot* find_slot(TimerId id) const;
  void free_slot(std::uint32_t index);
  // Fires the timers and seconds() waits that fall due by `target`, in due order.
  void fire_due(std::int64_t target);

  std::int64_t now_ = 0;  // in units
  std::uint64_t frames_ = 0;
  // The last frame time and its units: frames almost always last the same, and the
  // conversion is the costliest step of an idle frame.
  double last_dt_ = 0.0;
  std::int64_t last_dt_units_ = 0;
  std::uint64_t next_order_ = 1;
  // Sequences waiting for the next frame: frame_waiters_[waiting_] takes new waits while
  // the other list is the batch being resumed.
  std::vector<std::coroutine_handle<>> frame_waiters_[2];
  int waiting_ = 0;
  std::priority_queue<Entry, std::vector<Entry>, Later> timers_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::size_t live_slots_ = 0;
};

}  // namespace idle
