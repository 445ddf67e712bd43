#include "platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

namespace idle {

void Sequence::promise_type::unhandled_exception() noexcept {
  // Nothing throws across a service boundary; an exception escaping a sequence is a bug.
  std::fputs("[Scheduler] 序列异常终止\n", stderr);
  std::terminate();
}

Scheduler::~Scheduler() { clear(); }

namespace detail {

namespace {
// Frames are kept in classes of 64 bytes up to 4 KiB; a larger one goes straight to the
// heap. A game has a handful of live sequences, so the pool stays a few kilobytes; the
// blocks are reused for the life of the thread and never handed back. The pool is trivially
// destructible, so a scheduler that outlives it at exit still finds it intact.
constexpr std::size_t FRAME_GRANULE = 64;
constexpr std::size_t FRAME_CLASSES = 64;
struct FreeFrame {
  FreeFrame* next;
};
thread_local FreeFrame* free_frames[FRAME_CLASSES] = {};

// ASan watches every frame's life on its own only when each one is a fresh allocation.
// (GCC says it builds with ASan by a macro, clang by a feature test.)
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOL_FRAMES = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool POOL_FRAMES = false;
#else
constexpr bool POOL_FRAMES = true;
#endif
#else
constexpr bool POOL_FRAMES = true;
#endif

std::size_t frame_class(std::size_t size) { return (size + FRAME_GRANULE - 1) / FRAME_GRANULE; }
}  // namespace

void* sequence_frame_alloc(std::size_t size) {
  const std::size_t c = frame_class(size);
  if (!POOL_FRAMES || c >= FRAME_CLASSES) return ::operator new(size);
  if (FreeFrame* f = free_frames[c]) {
    free_frames[c] = f->next;
    return f;
  }
  return ::operator new(c* FRAME_GRANULE);
}

void sequence_frame_free(void* frame, std::size_t size) noexcept {
  const std::size_t c = frame_class(size);
  if (!POOL_FRAMES || c >= FRAME_CLASSES) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = free_frames[c];
  free_frames[c] = f;
}

}  // namespace detail

namespace {
// About thirty years: far beyond any wait of the game, and a sum of two stays in range.
constexpr double MAX_DELAY_SECONDS = 1e9;

constexpr TimerId make_id(std::uint32_t index, std::uint32_t generation) {
  return (static_cast<TimerId>(generation) << 32) | (static_cast<TimerId>(index) + 1);
}
// The slot an id names; id 0 (a sequence's wait) wraps to an index beyond every table.
constexpr std::uint64_t slot_index(TimerId id) { return (id & 0xffffffffu) - 1; }
}  // namespace

std::int64_t Scheduler::to_units(double seconds) {
  if (!(seconds > 0.0)) return 0;  // also catches NaN
  if (seconds >= MAX_DELAY_SECONDS) seconds = MAX_DELAY_SECONDS;
  return std::llround(seconds * static_cast<double>(UNITS_PER_SECOND));
}

Scheduler::Slot* Scheduler::find_slot(TimerId id) {
  return const_cast<Slot*>(std::as_const(*this).find_slot(id));
}

const Scheduler::Slot* Scheduler::find_slot(TimerId id) const {
  const std::uint64_t index = slot_index(id);
  if (index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[index];
  return slot.live && slot.generation == (id >> 32) ? &slot : nullptr;
}

void Scheduler::free_slot(std::uint32_t index) {
  Slot& slot = slots_[index];
  slot.fn = nullptr;
  slot.live = false;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;  // an id is never 0
  free_slots_.push_back(index);
  --live_slots_;
}

TimerId Scheduler::push_timer(double delay, double period, std::function<void()> fn,
                              std::coroutine_handle<> h) {
  TimerId id = 0;
  if (!h) {
    std::uint32_t index;
    if (!free_slots_.empty()) {
      index = free_slots_.back();
      free_slots_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.fn = std::move(fn);
    slot.period = to_units(period);
    slot.live = true;
    ++live_slots_;
    id = make_id(index, slot.generation);
  }
  const std::int64_t due = now_ + to_units(delay);
  timers_.push(Entry{due, next_order_++, id, h});
  next_due_ = std::min(next_due_, due);
  return id;
}

TimerId Scheduler::start_timer(double delay, std::function<void()> fn) {
  return push_timer(delay, 0.0, std::move(fn), {});
}
TimerId Scheduler::start_repeating(double period, std::function<void()> fn) {
  // A period of zero would fire forever inside one tick.
  const double p = period > 1e-6 ? period : 1e-6;
  return push_timer(p, p, std::move(fn), {});
}

bool Scheduler::cancel(TimerId id) {
  if (!find_slot(id)) return false;
  free_slot(static_cast<std::uint32_t>(slot_index(id)));
  return true;
}

void Scheduler::tick_slow(double real_dt) {
  ++frames_;
  // Waiters that start waiting while this batch resumes belong to the next frame.
  // Two lists take turns, so the batch is neither copied nor moved.
  std::vector<std::coroutine_handle<>>& batch = frame_waiters_[waiting_];
  waiting_ ^= 1;
  // A sleeper without a marker is the first of this frame's waiters.
  if (sleeper_ && !sleeper_marked_) {
    if (sleeper_due())
      resume_sleeper();
    else
      ++sleeper_watch_->slept_;
  }
  if (!batch.empty()) resume_batch(batch);
  if (real_dt != last_dt_) {
    last_dt_ = real_dt;
    last_dt_units_ = to_units(real_dt);
  }
  const std::int64_t target = now_ + last_dt_units_;
  if (!timers_.empty() && timers_.top().due <= target) fire_due(target);
  now_ = target;
}

std::uint64_t Scheduler::skip_quiet_frames(std::uint64_t most, double frame_dt) {
  if (most == 0 || !frame_waiters_[waiting_].empty() || frame_dt != last_dt_ || last_dt_units_ <= 0)
    return 0;
  std::uint64_t n = most;
  if (sleeper_) {
    // Nothing runs in the frames skipped, so what the watch sees now it would see in each.
    if (frames_ + 1 >= sleeper_due_ || sleeper_watch_->woken()) return 0;
    n = std::min(n, sleeper_due_ - frames_ - 1);
  }
  if (!timers_.empty()) {
    const std::int64_t due = timers_.top().due;
    if (due <= now_ + last_dt_units_) return 0;
    n = std::min(n, static_cast<std::uint64_t>((due - now_ - 1) / last_dt_units_));
  }
  frames_ += n;
  now_ += static_cast<std::int64_t>(n) * last_dt_units_;
  if (sleeper_) sleeper_watch_->slept_ += n;
  return n;
}

void Scheduler::resume_batch(std::vector<std::coroutine_handle<>>& batch) {
  const std::coroutine_handle<> mark = marker();
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (batch[i] == mark)
      sleeper_turn();
    else
      batch[i].resume();
  }
  batch.clear();
}

void Scheduler::park(std::coroutine_handle<> h, std::uint64_t frames, FrameWatch& watch) {
  if (sleeper_) unpark();
  sleeper_ = h;
  sleeper_due_ = frames_ + std::max<std::uint64_t>(frames, 1);
  sleeper_watch_ = &watch;
  watch.slept_ = 0;
  std::vector<std::coroutine_handle<>>& waiting = frame_waiters_[waiting_];
  sleeper_marked_ = !waiting.empty();
  if (sleeper_marked_) waiting.push_back(marker());
}

void Scheduler::sleeper_turn() {
  if (sleeper_due()) {
    resume_sleeper();
    return;
  }
  ++sleeper_watch_->slept_;
  // It waits once more, behind whatever has begun waiting for the next frame before it.
  std::vector<std::coroutine_handle<>>& waiting = frame_waiters_[waiting_];
  sleeper_marked_ = !waiting.empty();
  if (sleeper_marked_) waiting.push_back(marker());
}

void Scheduler::resume_sleeper() {
  const std::coroutine_handle<> h = sleeper_;
  sleeper_ = {};
  sleeper_marked_ = false;
  h.resume();
}

void Scheduler::unpark() {
  const std::coroutine_handle<> h = sleeper_;
  sleeper_ = {};
  if (!sleeper_marked_) {
    std::vector<std::coroutine_handle<>>& waiting = frame_waiters_[waiting_];
    waiting.insert(waiting.begin(), h);
    return;
  }
  sleeper_marked_ = false;
  for (auto& list : frame_waiters_)
    for (auto& w : list)
      if (w == marker()) w = h;
}

void Scheduler::fire_due(std::int64_t target) {
  while (!timers_.empty() && timers_.top().due <= target) {
    const Entry e = timers_.top();
    timers_.pop();
    now_ = std::max(now_, e.due);
    if (e.handle) {
      e.handle.resume();
      continue;
    }
    Slot* slot = find_slot(e.id);
    if (!slot) continue;  // cancelled
    // The callback runs from a local: it may cancel its own timer or start others, which
    // can move the slot table.
    std::function<void()> fn = std::move(slot->fn);
    if (slot->period > 0) {
      timers_.push(Entry{e.due + slot->period, next_order_++, e.id, {}});
      next_due_ = std::min(next_due_, e.due + slot->period);
      fn();
      // Still the same timer unless the callback cancelled it: hand the callback back.
      if (Slot* again = find_slot(e.id)) again->fn = std::move(fn);
    } else {
      free_slot(static_cast<std::uint32_t>(slot_index(e.id)));
      fn();
    }
  }
  next_due_ = timers_.empty() ? INT64_MAX : timers_.top().due;
}

void Scheduler::clear() {
  // Destroying a frame may run destructors that start new waits; loop until quiet.
  while (pending_frame_waiters() != 0 || !timers_.empty() || live_slots_ != 0) {
    if (sleeper_) {
      const std::coroutine_handle<> h = sleeper_;
      sleeper_ = {};
      sleeper_marked_ = false;
      h.destroy();
    }
    for (auto& list : frame_waiters_) {
      auto frames = std::move(list);
      list.clear();
      for (auto h : frames)
        if (h != marker()) h.destroy();
    }
    while (!timers_.empty()) {
      Entry e = timers_.top();
      timers_.pop();
      if (e.handle) e.handle.destroy();
    }
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].live) free_slot(i);
  }
  next_due_ = INT64_MAX;
}

}  // namespace idle
