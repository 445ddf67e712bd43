// The main-stage fight, headless: what one frame costs and how many game seconds pass per
// wall-clock second. Counters: sim_x_realtime (simulated seconds per wall second) and
// allocs_per_frame (heap allocations in the frame path; kills post a message line).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "core/Game.h"

namespace {

std::unique_ptr<idle::Game> make_game() {
  idle::GameOptions o;
  o.seed = 12345;
  o.clock = std::make_unique<idle::FakeClock>();
  o.echo_log = false;
  return std::make_unique<idle::Game>(std::move(o));
}

void run(benchmark::State& state, idle::Game& g) {
  g.start();
  // Warm up past the first allocations of queues and timers.
  for (int i = 0; i < 6000; ++i) g.scheduler.tick(1.0 / 60.0);
  const std::uint64_t allocs_before = g_allocs.load();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    g.scheduler.tick(1.0 / 60.0);
    ++frames;
  }
  const double allocs = static_cast<double>(g_allocs.load() - allocs_before);
  state.counters["sim_x_realtime"] =
      benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = frames ? allocs / static_cast<double>(frames) : 0.0;
  state.counters["hero_level"] = static_cast<double>(g.player.level);
  state.counters["stage"] = static_cast<double>(g.monster.level);
}

// A new game: hero and foe at level 1, automatic challenges off.
void BM_FightNewGame(benchmark::State& state) {
  auto g = make_game();
  run(state, *g);
}
BENCHMARK(BM_FightNewGame)->Unit(benchmark::kNanosecond);

// Mid-game: hero level 300 with attack speed 3, stage 150, automatic boss challenges on.
void BM_FightMidGame(benchmark::State& state) {
  auto g = make_game();
  g->player.level = 300;
  g->player.rebirth_attrs["aspd"] = 40;  // 1.0 + 40 x 0.05
  g->player.recalc_stats();
  g->player.hp = g->player.max_hp;
  g->monster.spawn(150);
  g->monster.normal_level = 150;
  g->auto_battle.start();
  run(state, *g);
}
BENCHMARK(BM_FightMidGame)->Unit(benchmark::kNanosecond);

}  // namespace
