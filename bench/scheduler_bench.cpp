#include <benchmark/benchmark.h>
#include "platform/Scheduler.h"
static void BM_Empty(benchmark::State& s) { idle::Scheduler sc; for (auto _ : s) sc.tick(1.0/60); }
BENCHMARK(BM_Empty);
