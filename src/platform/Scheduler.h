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
// A sequence that would wait frame after frame with nothing to do in most of them sleeps
// instead (sleep_frames): it keeps the place among each frame's waiters that it would have
// taken by waiting one frame at a time, and it is resumed only at the frame it names or at
// the first frame at which its watch says that something it depends on has changed. Such
// a frame costs the clock's advance and the watch's look, not a resumption.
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

// What a sleeping sequence looks at, every frame it sleeps through, at its place among the
// frame's waiters: true when it must run in this frame after all.
class FrameWatch {
 public:
  virtual bool woken() const = 0;
  // The frames slept through since the sleep began (those in which woken() was false).
  std::uint64_t frames_slept() const { return slept_; }

 protected:
  ~FrameWatch() = default;

 private:
  friend class Scheduler;
  std::uint64_t slept_ = 0;
};

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Runs one frame. The usual frame of a fight, in which nothing waits for the frame but a
  // sequence that sleeps on and no timer falls due, is only the clock's advance.
  void tick(double real_dt) {
    if (frame_waiters_[waiting_].empty() && real_dt == last_dt_ &&
        now_ + last_dt_units_ < next_due_ && (!sleeper_ || sleeps_on())) {
      ++frames_;
      now_ += last_dt_units_;
      return;
    }
    tick_slow(real_dt);
  }
  // Runs, at once, as many of the next `most` frames of `frame_dt` seconds as would have
  // nothing to do (nothing waits for them but a sleeper that sleeps on through them, no
  // timer falls due), exactly as ticking them one by one would; returns how many. Those
  // who step the time themselves (idle-sim, the replay of the time away) call it between
  // frames and tick the frame that follows; their own clocks advance by as many frames.
  std::uint64_t skip_quiet_frames(std::uint64_t most, double frame_dt);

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

  struct SleepAwaiter {
    Scheduler& scheduler;
    std::uint64_t frames;
    FrameWatch& watch;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { scheduler.park(h, frames, watch); }
    void await_resume() const noexcept {}
  };

  // co_await scheduler.next_frame(): resume at the start of the next tick.
  FrameAwaiter next_frame() { return {*this}; }
  // co_await scheduler.sleep_frames(n, watch): n waits for the next frame in a row, each
  // taking its place among the frame's waiters as next_frame() would, but resumed only in
  // the n-th frame (n >= 1) or in the first one at whose place watch.woken() is true. One
  // sequence sleeps at a time: another one's sleep turns the first into an ordinary waiter
  // for the next frame, at its place. The watch must outlive the sleep.
  SleepAwaiter sleep_frames(std::uint64_t n, FrameWatch& watch) { return {*this, n, watch}; }
  // True while a sequence sleeps.
  bool has_sleeper() const { return static_cast<bool>(sleeper_); }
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

  // Sequences waiting for a frame, a sleeping one included.
  std::size_t pending_frame_waiters() const {
    return frame_waiters_[0].size() + frame_waiters_[1].size() + (sleeper_ && !sleeper_marked_);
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
  // Resumes the frame's waiters; `batch` is the list of this frame.
  void resume_batch(std::vector<std::coroutine_handle<>>& batch);

  void tick_slow(double real_dt);
  // In a frame of its own: the sleeper sleeps on through the next frame, and it is counted.
  bool sleeps_on() {
    if (frames_ + 1 >= sleeper_due_ || sleeper_watch_->woken()) return false;
    ++sleeper_watch_->slept_;
    return true;
  }
  void park(std::coroutine_handle<> h, std::uint64_t frames, FrameWatch& watch);
  // The sleeper's turn in this frame: resumed when due or woken, else it takes its place
  // among the next frame's waiters.
  void sleeper_turn();
  bool sleeper_due() const { return frames_ >= sleeper_due_ || sleeper_watch_->woken(); }
  void resume_sleeper();
  // Makes the sleeper an ordinary waiter for the next frame, at its place.
  void unpark();
  // Stands for the sleeper in a list of waiters; never resumed.
  std::coroutine_handle<> marker() const {
    return std::coroutine_handle<>::from_address(const_cast<Scheduler*>(this));
  }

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
  // The sleeping sequence (null when none), the frame at which it is due and its watch.
  // Its place: a marker in the waiting list, or, with no marker, the first of that list.
  std::coroutine_handle<> sleeper_;
  std::uint64_t sleeper_due_ = 0;
  FrameWatch* sleeper_watch_ = nullptr;
  bool sleeper_marked_ = false;
  std::priority_queue<Entry, std::vector<Entry>, Later> timers_;
  // No timer falls due before this (in units); a cancelled one may still stand for it.
  std::int64_t next_due_ = INT64_MAX;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::size_t live_slots_ = 0;
};

}  // namespace idle
