#include "platform/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace idle {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A small owner whose sequences record what happened, the way a service would.
struct Recorder {
  explicit Recorder(Scheduler& sched) : s(sched) {}
  Scheduler& s;
  std::vector<std::string> events;

  Sequence wait_frames(std::string name, int n) {
    for (int i = 0; i < n; ++i) co_await s.next_frame();
    events.push_back(name);
  }
  Sequence wait_seconds(std::string name, double t) {
    co_await s.seconds(t);
    events.push_back(name + "@" + std::to_string(s.now()));
  }
  Sequence chain(std::string name) {
    events.push_back(name + ":start");
    co_await s.next_frame();
    events.push_back(name + ":frame");
    co_await s.seconds(0.5);
    events.push_back(name + ":half");
    co_await s.next_frame();
    co_await s.next_frame();
    events.push_back(name + ":done");
  }
  Sequence spawner() {
    co_await s.next_frame();
    events.push_back("parent");
    wait_frames("child", 1);  // a sequence may start another
    events.push_back("parent-after-start");
  }
};

TEST(Scheduler, FrameWaitersResumeInOrderBeforeTimers) {
  Scheduler s;
  Recorder r{s};
  s.start_timer(0.0, [&] { r.events.push_back("timer0"); });
  r.wait_frames("a", 1);
  r.wait_frames("b", 1);
  s.tick(kFrame);
  EXPECT_EQ(r.events, (std::vector<std::string>{"a", "b", "timer0"}));
}

TEST(Scheduler, WaitStartedDuringFrameBelongsToNextFrame) {
  Scheduler s;
  Recorder r{s};
  r.wait_frames("two", 2);
  s.tick(kFrame);
  EXPECT_TRUE(r.events.empty());
  s.tick(kFrame);
  EXPECT_EQ(r.events, (std::vector<std::string>{"two"}));
}

TEST(Scheduler, TimersFireInDueOrderWithinOneLongTick) {
  Scheduler s;
  std::vector<int> order;
  s.start_timer(0.3, [&] { order.push_back(3); });
  s.start_timer(0.1, [&] { order.push_back(1); });
  s.start_timer(0.2, [&] { order.push_back(2); });
  s.start_timer(0.2, [&] { order.push_back(22); });  // tie: start order
  s.start_timer(0.5, [&] { order.push_back(5); });
  s.tick(0.35);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 22, 3}));
  s.tick(0.2);
  EXPECT_EQ(order.back(), 5);
}

TEST(Scheduler, WaitFromInsideATimerCountsFromItsDueTime) {
  Scheduler s;
  Recorder r{s};
  // Fires at 0.1 inside a 1.0 s frame; its 0.5 s wait is due at 0.6, still in that frame.
  s.start_timer(0.1, [&] { r.wait_seconds("w", 0.5); });
  s.tick(1.0);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0], "w@" + std::to_string(0.6));
}

TEST(Scheduler, SequenceChainsFrameAndTimeWaits) {
  Scheduler s;
  Recorder r{s};
  r.chain("c");
  EXPECT_EQ(r.events, (std::vector<std::string>{"c:start"}));
  s.tick(kFrame);
  EXPECT_EQ(r.events.back(), "c:frame");
  // The wait began at the start of that frame's time: with it, 29 more frames make 0.5 s.
  for (int i = 0; i < 28; ++i) s.tick(kFrame);
  EXPECT_EQ(r.events.back(), "c:frame");
  s.tick(kFrame);
  EXPECT_EQ(r.events.back(), "c:half");
  s.tick(kFrame);
  EXPECT_EQ(r.events.back(), "c:half");
  s.tick(kFrame);
  EXPECT_EQ(r.events.back(), "c:done");
}

TEST(Scheduler, SequenceStartsAnother) {
  Scheduler s;
  Recorder r{s};
  r.spawner();
  s.tick(kFrame);
  s.tick(kFrame);
  EXPECT_EQ(r.events, (std::vector<std::string>{"parent", "parent-after-start", "child"}));
}

TEST(Scheduler, CancelledTimersNeverFire) {
  Scheduler s;
  int one_shot = 0, repeating = 0;
  const TimerId a = s.start_timer(0.5, [&] { ++one_shot; });
  const TimerId b = s.start_repeating(0.25, [&] { ++repeating; });
  EXPECT_TRUE(s.is_active(a));
  s.tick(0.3);
  EXPECT_EQ(repeating, 1);
  EXPECT_TRUE(s.cancel(a));
  EXPECT_TRUE(s.cancel(b));
  EXPECT_FALSE(s.cancel(b));
  s.tick(5.0);
  EXPECT_EQ(one_shot, 0);
  EXPECT_EQ(repeating, 1);
  // A one-shot that has fired is no longer active and cannot be cancelled.
  const TimerId c = s.start_timer(0.1, [&] { ++one_shot; });
  s.tick(0.2);
  EXPECT_EQ(one_shot, 1);
  EXPECT_FALSE(s.is_active(c));
  EXPECT_FALSE(s.cancel(c));
}

TEST(Scheduler, RepeatingTimerCountsEveryPeriodOfALongFrame) {
  Scheduler s;
  std::vector<double> fired_at;
  s.start_repeating(1.0, [&] { fired_at.push_back(s.now()); });
  s.tick(0.5);
  EXPECT_TRUE(fired_at.empty());
  s.tick(600.0);  // the window was hidden for ten minutes
  ASSERT_EQ(fired_at.size(), 600u);
  EXPECT_DOUBLE_EQ(fired_at.front(), 1.0);
  EXPECT_DOUBLE_EQ(fired_at.back(), 600.0);
  s.tick(0.5);
  EXPECT_EQ(fired_at.size(), 601u);
}

TEST(Scheduler, RepeatingTimerMayCancelItselfAndInterleavesWithOthers) {
  Scheduler s;
  std::vector<std::string> order;
  TimerId id = 0;
  int n = 0;
  id = s.start_repeating(1.0, [&] {
    order.push_back("r" + std::to_string(++n));
    if (n == 3) s.cancel(id);
  });
  s.start_timer(2.5, [&] { order.push_back("once"); });
  s.tick(10.0);
  EXPECT_EQ(order, (std::vector<std::string>{"r1", "r2", "once", "r3"}));
}

// Timers reuse the slots of fired and cancelled ones: an old id must never reach the
// timer that now holds its slot, even when the new one starts from the old one's callback.
TEST(Scheduler, AnOldTimerIdNeverNamesItsSlotsNextTimer) {
  Scheduler s;
  int first = 0, second = 0;
  const TimerId a = s.start_timer(1.0, [&] { ++first; });
  EXPECT_TRUE(s.cancel(a));
  const TimerId b = s.start_timer(1.0, [&] { ++second; });  // a's slot
  EXPECT_NE(a, b);
  EXPECT_FALSE(s.is_active(a));
  EXPECT_FALSE(s.cancel(a));
  EXPECT_TRUE(s.is_active(b));
  s.tick(1.5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // A repeating timer that cancels itself and starts a successor, which takes its slot
  // while its callback still runs: the successor keeps its own callback.
  std::vector<std::string> order;
  TimerId r = 0, next = 0;
  r = s.start_repeating(1.0, [&] {
    order.push_back("old");
    s.cancel(r);
    next = s.start_repeating(1.0, [&] { order.push_back("new"); });
  });
  s.tick(3.5);
  EXPECT_EQ(order, (std::vector<std::string>{"old", "new", "new"}));
  EXPECT_FALSE(s.is_active(r));
  EXPECT_TRUE(s.is_active(next));
}

struct Guard {
  int* destroyed;
  ~Guard() { ++*destroyed; }
};

struct Holder {
  Scheduler& s;
  int* destroyed;
  Sequence forever_frames() {
    Guard g{destroyed};
    for (;;) co_await s.next_frame();
  }
  Sequence long_wait() {
    Guard g{destroyed};
    co_await s.seconds(1e9);
  }
};

TEST(Scheduler, DestroyingWithSuspendedSequencesFreesThem) {
  int destroyed = 0;
  {
    Scheduler s;
    Holder h{s, &destroyed};
    h.forever_frames();
    h.long_wait();
    s.start_repeating(1.0, [] {});
    s.tick(kFrame);
    EXPECT_EQ(destroyed, 0);
  }
  // Both frames were destroyed (their locals ran their destructors); ASan checks for leaks.
  EXPECT_EQ(destroyed, 2);
}

TEST(Scheduler, ClearDropsEverythingWithoutResuming) {
  int destroyed = 0;
  Scheduler s;
  Holder h{s, &destroyed};
  h.forever_frames();
  int fired = 0;
  s.start_timer(0.1, [&] { ++fired; });
  s.clear();
  EXPECT_EQ(destroyed, 1);
  s.tick(1.0);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(s.pending_frame_waiters(), 0u);
  EXPECT_EQ(s.pending_timers(), 0u);
}

// A wait of k frames' length spans exactly k frames of timer time at 60 Hz wherever it
// starts and however long the game has run. Begun by a sequence resuming at the start of
// a frame, it falls due at the end of the (k-1)th frame after that one; begun from a timer
// or another wait (at the end of a frame's time), at the end of the kth.
struct FrameCounter {
  Scheduler& s;
  std::vector<std::uint64_t> from_frame, from_time;  // frames each wait took
  Sequence after_frames(int start_frame, double wait) {
    for (int i = 0; i < start_frame; ++i) co_await s.next_frame();
    const std::uint64_t from = s.frame_count();
    co_await s.seconds(wait);
    from_frame.push_back(s.frame_count() - from);
  }
  Sequence chained(double wait, int times) {
    for (int i = 0; i < times; ++i) {
      const std::uint64_t from = s.frame_count();
      co_await s.seconds(wait);
      from_time.push_back(s.frame_count() - from);
    }
  }
};

TEST(Scheduler, WaitsTakeTheSameNumberOfFramesWhereverTheyStart) {
  struct Case {
    double wait;
    std::uint64_t frames;
  };
  for (const Case c : {Case{0.5, 30}, Case{2.0, 120}, Case{0.2, 12}, Case{1.0, 60}}) {
    SCOPED_TRACE(c.wait);
    Scheduler s;
    FrameCounter fc{s, {}, {}};
    for (int k = 1; k <= 600; ++k) fc.after_frames(k, c.wait);
    s.tick(kFrame);
    fc.chained(c.wait, 300);  // each wait begins where the last fell due
    for (int k = 1; k <= 300; ++k) s.start_timer(k * kFrame, [&fc, c] { fc.chained(c.wait, 1); });
    for (int f = 0; f < 60 * 700; ++f) s.tick(kFrame);
    ASSERT_EQ(fc.from_frame.size(), 600u);
    ASSERT_EQ(fc.from_time.size(), 600u);
    for (std::size_t i = 0; i < 600; ++i) {
      ASSERT_EQ(fc.from_frame[i], c.frames - 1) << "wait " << i;
      ASSERT_EQ(fc.from_time[i], c.frames) << "wait " << i;
    }
  }
}

TEST(Scheduler, TimeIsExactAfterADayOfFrames) {
  Scheduler s;
  int fired = 0;
  s.start_repeating(1.0, [&] { ++fired; });
  const std::uint64_t day = 24ull * 3600 * 60;
  for (std::uint64_t f = 0; f < day; ++f) s.tick(kFrame);
  EXPECT_EQ(s.now(), 24.0 * 3600);
  EXPECT_EQ(fired, 24 * 3600);
}

// Two runs of the same little world, one whose worker waits frame after frame and one
// whose worker sleeps until its next piece of work or until the flag it watches goes up:
// everything logged, in order and by frame, must be the same.
struct SleepWorld {
  explicit SleepWorld(bool sleeps) : sleeping(sleeps) {}
  Scheduler s;
  bool sleeping;
  bool flag = false;
  int resumes = 0;
  std::vector<std::string> log;
  struct Watch final : FrameWatch {
    const bool* flag = nullptr;
    bool woken() const override { return *flag; }
  } watch;

  void note(const std::string& what) {
    log.push_back(what + "@" + std::to_string(s.frame_count()));
  }

  // Works every `period` frames, and in any frame at whose start it finds the flag up.
  Sequence worker(std::uint64_t period) {
    watch.flag = &flag;
    for (;;) {
      ++resumes;
      if (flag) {
        flag = false;
        note("worker:flag");
      } else if (s.frame_count() % period == 0) {
        note("worker");
      }
      const std::uint64_t left = period - s.frame_count() % period;
      if (sleeping && left > 1)
        co_await s.sleep_frames(left, watch);
      else
        co_await s.next_frame();
    }
  }
  // Logs each of `frames` frames and raises the flag in frame `raise_at`.
  Sequence other(std::string name, int frames, std::uint64_t raise_at) {
    for (int i = 0; i < frames; ++i) {
      co_await s.next_frame();
      note(name);
      if (s.frame_count() == raise_at) flag = true;
    }
  }
};

struct SleepCase {
  const char* what;
  void (*setup)(SleepWorld&);
  int frames;
};

const SleepCase kSleepCases[] = {
    {"a waiter ahead of the worker raises the flag: seen in that frame",
     [](SleepWorld& w) {
       w.other("ahead", 30, 13);
       w.worker(10);
     },
     40},
    {"a waiter behind the worker raises the flag: seen in the next frame",
     [](SleepWorld& w) {
       w.worker(10);
       w.other("behind", 30, 13);
     },
     40},
    {"waiters before and after it come and go while it sleeps",
     [](SleepWorld& w) {
       w.other("a", 3, 0);
       w.worker(7);
       w.other("b", 12, 0);
       w.s.start_timer(0.25, [&w] { w.other("late", 5, 18); });
       w.s.start_timer(0.4, [&w] { w.other("later", 2, 0); });
     },
     60},
    {"a timer raises the flag",
     [](SleepWorld& w) {
       w.worker(20);
       w.s.start_timer(0.3, [&w] { w.flag = true; });
       w.s.start_repeating(0.5, [&w] { w.note("tick"); });
     },
     90},
};

TEST(Scheduler, ASleeperDoesWhatAWaiterFrameByFrameDoesInTheSameOrderAndFrames) {
  for (const SleepCase& c : kSleepCases) {
    SCOPED_TRACE(c.what);
    SleepWorld by_frame(false), sleeping(true);
    for (SleepWorld* w : {&by_frame, &sleeping}) {
      c.setup(*w);
      for (int i = 0; i < c.frames; ++i) w->s.tick(kFrame);
    }
    EXPECT_EQ(sleeping.log, by_frame.log);
    EXPECT_LT(sleeping.resumes * 2, by_frame.resumes);
  }
}

TEST(Scheduler, ARaiseBetweenFramesWakesTheSleeperAtTheNextAndFramesSleptAreCounted) {
  SleepWorld w(true);
  w.worker(100);
  for (int i = 0; i < 10; ++i) w.s.tick(kFrame);
  EXPECT_EQ(w.watch.frames_slept(), 10u);
  EXPECT_EQ(w.s.pending_frame_waiters(), 1u);
  w.flag = true;
  w.s.tick(kFrame);
  EXPECT_EQ(w.log, (std::vector<std::string>{"worker@0", "worker:flag@11"}));
  EXPECT_EQ(w.resumes, 2);
}

TEST(Scheduler, SkippingQuietFramesIsTickingThemOneByOne) {
  // A sleeping worker, a repeating timer and a waiter that comes late: the skipping run
  // passes over the frames with nothing to do and still logs the same.
  auto setup = [](SleepWorld& w) {
    w.worker(45);
    w.s.start_repeating(0.7, [&w] { w.note("tick"); });
    w.s.start_timer(2.0, [&w] { w.other("late", 3, 0); });
  };
  SleepWorld by_frame(true), skipping(true);
  setup(by_frame);
  setup(skipping);
  for (int i = 0; i < 600; ++i) by_frame.s.tick(kFrame);
  std::uint64_t skipped = 0;
  for (int i = 0; i < 600; ++i) {
    const std::uint64_t n = skipping.s.skip_quiet_frames(599 - i, kFrame);
    skipped += n;
    i += static_cast<int>(n);
    skipping.s.tick(kFrame);
  }
  EXPECT_EQ(skipping.log, by_frame.log);
  EXPECT_EQ(skipping.s.frame_count(), 600u);
  EXPECT_EQ(skipping.s.now_units(), by_frame.s.now_units());
  EXPECT_GT(skipped, 400u);
  // Nothing is skipped while a frame waiter waits, nor past a timer's frame.
  Scheduler s;
  Recorder r{s};
  s.tick(kFrame);
  r.wait_frames("a", 1);
  EXPECT_EQ(s.skip_quiet_frames(100, kFrame), 0u);
  s.tick(kFrame);
  s.start_timer(0.5, [&r] { r.events.push_back("timer"); });
  EXPECT_EQ(s.skip_quiet_frames(100, kFrame), 29u);
  s.tick(kFrame);
  EXPECT_EQ(r.events, (std::vector<std::string>{"a", "timer"}));
}

}  // namespace
}  // namespace idle
