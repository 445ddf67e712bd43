// What one frame of the scheduler costs with N suspended sequences and M timers.
#include <benchmark/benchmark.h>

#include "platform/Scheduler.h"

namespace {

struct Looper {
  idle::Scheduler& s;
  // Like the battle loop: resumes every frame, forever.
  idle::Sequence every_frame() {
    for (;;) co_await s.next_frame();
  }
};

void BM_SchedulerTick(benchmark::State& state) {
  const int sequences = static_cast<int>(state.range(0));
  const int timers = static_cast<int>(state.range(1));
  idle::Scheduler s;
  Looper looper{s};
  for (int i = 0; i < sequences; ++i) looper.every_frame();
  long fired = 0;
  // Spread the timers over periods of 0.5 s to 10 s, as the game's are.
  for (int i = 0; i < timers; ++i) s.start_repeating(0.5 + (i % 20) * 0.5, [&fired] { ++fired; });
  for (auto _ : state) s.tick(1.0 / 60.0);
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_SchedulerTick)
    ->Args({0, 0})
    ->Args({1, 4})
    ->Args({10, 10})
    ->Args({100, 100})
    ->Args({1000, 1000})
    ->Unit(benchmark::kNanosecond);

}  // namespace
