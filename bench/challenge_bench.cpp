// What the challenge modes cost: a 1000-floor tower sweep, a VIP 5 dungeon sweep, and how
// fast a dungeon run and a tower climb simulate (simulated seconds per wall second).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "../tests/core/HeroSetup.h"
#include "core/Game.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

std::unique_ptr<idle::Game> make_game(std::uint32_t seed) {
  idle::GameOptions o;
  o.seed = seed;
  o.clock = std::make_unique<idle::FakeClock>();
  o.echo_log = false;
  return std::make_unique<idle::Game>(std::move(o));
}

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("idle_bench_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

idle::ItemRecord stack(const char* name, std::int64_t n) {
  idle::ItemRecord item;
  item.set("name", std::string(name));
  item.set("type", std::string("消耗品"));
  item.set("quality", std::string("紫"));
  item.set("count", n);
  return item;
}

// A hero who wins every fight of the run in a few blows.
void make_strong(idle::Game& g, std::int64_t atk, std::int64_t hp) {
  auto& p = g.player;
  idle::HeroSetup(p).rebirth_count = 10;
  idle::HeroSetup(p).rebirth_attrs["hit"] = 100;
  idle::HeroSetup(p).dungeon_drop_atk = atk;
  idle::HeroSetup(p).dungeon_drop_hp = hp;
  idle::HeroSetup(p).dungeon_drop_def = hp / 10;
  p.recalc_stats();
  idle::HeroSetup(p).hp = p.max_hp();
}

// One sweep over 1000 floors: 4000 draws, the stacks stored, the save file written.
void BM_TowerSweep1000Floors(benchmark::State& state) {
  TempDir dir;
  auto g = make_game(1);
  g->save.set_data_dir(dir.path.string());
  idle::HeroSetup(g->player).tower_highest_floor = 1000;
  idle::HeroSetup(g->player).tower_highest_floor = 1000;
  const bool with_save = state.range(0) != 0;
  if (!with_save) g->save.set_data_dir((dir.path / "missing").string());  // writes fail fast
  for (auto _ : state) {
    idle::HeroSetup(g->player).tower_total_scan_used_count = 0;
    const auto r = g->tower.scan_tower();
    benchmark::DoNotOptimize(r.temper_stone);
    state.PauseTiming();
    g->warehouse.clear_all();
    state.ResumeTiming();
  }
  state.SetLabel(with_save ? "with save" : "save refused: no folder");
}
BENCHMARK(BM_TowerSweep1000Floors)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One VIP 5 dungeon sweep: five runs settled, pieces generated and stored.
void BM_DungeonSweepVip5(benchmark::State& state) {
  auto g = make_game(2);
  idle::HeroSetup(g->player).vip_level = 5;
  idle::HeroSetup(g->player).rebirth_count = 15;
  g->monster.spawn(state.range(0), false);
  for (auto _ : state) {
    state.PauseTiming();
    g->warehouse.clear_all();
    g->warehouse.add_item(stack("副本卷轴", 5));
    state.ResumeTiming();
    benchmark::DoNotOptimize(g->dungeon.perform_scan());
  }
}
BENCHMARK(BM_DungeonSweepVip5)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Whole dungeon runs, entry to hand-back, at 1/60 s per frame as fast as it goes.
void BM_DungeonRunSimSpeed(benchmark::State& state) {
  auto g = make_game(3);
  g->monster.spawn(50, false);
  idle::FoeSetup(g->monster).normal_level = 50;
  make_strong(*g, 3000, 200000);
  g->start();
  double sim_seconds = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g->warehouse.clear_all();
    g->warehouse.add_item(stack("副本卷轴", 1));
    state.ResumeTiming();
    g->dungeon.enter_dungeon();
    int frames = 0;
    while ((g->dungeon.is_in_dungeon() || g->dungeon.exit_pending()) && frames < 60 * 600) {
      g->scheduler.tick(FRAME);
      ++frames;
    }
    sim_seconds += frames * FRAME;
    ++runs;
  }
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(sim_seconds, benchmark::Counter::kIsRate);
  state.counters["sim_s_per_run"] = sim_seconds / static_cast<double>(runs);
}
BENCHMARK(BM_DungeonRunSimSpeed)->Unit(benchmark::kMillisecond);

// A tower climb, one simulated second per iteration; the climb starts over at the top.
void BM_TowerClimbSimSpeed(benchmark::State& state) {
  TempDir dir;
  auto g = make_game(4);
  g->save.set_data_dir(dir.path.string());
  make_strong(*g, 2'000'000'000, 90'000'000'000);
  g->start();
  double sim_seconds = 0;
  std::int64_t floors = 0;
  auto counted = g->tower.floor_cleared.connect([&floors](std::int64_t) { ++floors; });
  for (auto _ : state) {
    if (!g->tower.is_in_tower() && !g->tower.exit_pending()) {
      if (g->tower.get_is_finished()) idle::HeroSetup(g->player).tower_highest_floor = 0;
      g->tower.enter_tower();
    }
    for (int i = 0; i < 60; ++i) g->scheduler.tick(FRAME);
    sim_seconds += 1.0;
  }
  counted.disconnect();
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(sim_seconds, benchmark::Counter::kIsRate);
  state.counters["floors_per_sim_s"] = static_cast<double>(floors) / sim_seconds;
}
BENCHMARK(BM_TowerClimbSimSpeed)->Unit(benchmark::kMillisecond);

}  // namespace
