// The replay of twelve hours away at start-up, as the game runs it: the game opened on its
// folder (the save manager started, the file read), the replay itself (its snapshots
// included) and its one save. A new game, a long-play save (hero level 600, stage
// 300, automatic challenges, decomposition and rebirth on, 300 pets) and the day-90 save of
// bench/make_day90_save. Counters:
// sim_x_realtime (replayed seconds per wall second of the replay's frames), load_save_ms
// (loading and the final save), and quiet_frame_allocs (heap allocations per frame on the
// replay's frames without a death or a fight starting or stopping, over the first hour).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../tests/core/HeroSetup.h"
#include "AllocationCounter.h"
#include "core/Game.h"
#include "core/save/SaveJson.h"
#include "platform/Files.h"

#ifndef IDLE_BENCH_DIR
#error "IDLE_BENCH_DIR must name the bench folder"
#endif

namespace {

namespace fs = std::filesystem;
constexpr double T0 = 1'800'000'000.0;
constexpr double AWAY = 12 * 3600.0;

// A game opened on the folder as the game opens it, with the file read at once. No
// auto-save: its writes would count in the quiet frames.
std::unique_ptr<idle::Game> open_game(const std::string& dir, double now) {
  idle::GameOptions o;
  o.seed = 77;
  o.clock = std::make_unique<idle::FakeClock>(now);
  o.echo_log = false;
  auto g = std::make_unique<idle::Game>(std::move(o));
  idle::OpenOptions open;
  open.load_now = true;
  open.auto_save = false;
  g->open(dir, std::move(open));
  return g;
}

struct Folder {
  std::string path;
  explicit Folder(const std::function<void(idle::Game&)>& setup) {
    path =
        (fs::temp_directory_path() / ("idle_offline_bench_" + std::to_string(::getpid()))).string();
    fs::remove_all(path);
    fs::create_directories(path);
    auto g = open_game(path, T0);
    g->start();
    setup(*g);
    g->save.save_game();
    fs::copy_file(file(), file() + ".orig");
  }
  ~Folder() { fs::remove_all(path); }
  std::string file() const { return path + "/save_data.json"; }
  void restore() const {
    fs::copy_file(file() + ".orig", file(), fs::copy_options::overwrite_existing);
    fs::remove(file() + ".bak");
  }
};

void long_play(idle::Game& g) {
  g.player.add_recharge(30);
  idle::HeroSetup(g.player).level = 600;
  idle::HeroSetup(g.player).rebirth_count = 12;
  idle::HeroSetup(g.player).rebirth_attrs["atk"] = 3000;
  idle::HeroSetup(g.player).rebirth_attrs["aspd"] = 40;
  const char* qualities[] = {"紫", "红", "金", "神"};
  for (int i = 0; i < 300; ++i) g.pets.add_pet(qualities[i % 4]);
  g.pets.equip_pet(g.pets.get_all_pets().front().id);
  g.player.recalc_stats();
  idle::HeroSetup(g.player).hp = g.player.max_hp();
  g.monster.spawn(300);
  idle::FoeSetup(g.monster).normal_level = 300;
  g.automation.set_auto_challenge(true);
  for (const char* q : {"白", "绿", "蓝"}) g.automation.set_decompose_quality(q, true);
  g.automation.set_auto_rebirth(true);
}

// The day-90 save, its clock taken out so that the time away counts from the folder's save.
void day90(idle::Game& g) {
  const std::string path = std::string(IDLE_BENCH_DIR) + "/day90_save.json";
  idle::ParsedSave parsed = idle::parse_save_text(idle::read_file(path, idle::MAX_SAVE_BYTES).data);
  if (!parsed.ok) return;
  parsed.value.erase("save_time");
  g.save.apply_state(std::move(parsed.value));
}

// Allocations per uneventful frame over the first hour, in the replay's state.
double quiet_frame_allocs(const Folder& f) {
  f.restore();
  auto g = open_game(f.path, T0 + AWAY);
  g->offline.start_game();
  // Events: a death, or a fight that stops or starts (each new fight is a new sequence).
  std::uint64_t events = 0;
  g->battle.monster_died.connect([&events] { ++events; });
  g->battle.player_died.connect([&events] { ++events; });
  g->battle_manager.battle_started.connect([&events](idle::FightPhase) { ++events; });
  g->battle_manager.battle_stopped.connect([&events] { ++events; });
  for (int i = 0; i < 600; ++i) g->scheduler.tick(1.0 / 60.0);  // warm the queues
  std::uint64_t quiet = 0, allocs = 0;
  for (int i = 0; i < 3600 * 60; ++i) {
    const std::uint64_t e = events, a = g_allocs.load();
    g->scheduler.tick(1.0 / 60.0);
    if (events == e) {
      ++quiet;
      allocs += g_allocs.load() - a;
    }
  }
  return quiet ? double(allocs) / double(quiet) : 0.0;
}

void run(benchmark::State& state, const std::function<void(idle::Game&)>& setup) {
  const Folder f(setup);
  double replay_wall = 0.0, total_wall = 0.0;
  std::int64_t iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.restore();
    state.ResumeTiming();
    const auto t = std::chrono::steady_clock::now();
    auto g = open_game(f.path, T0 + AWAY);
    g->offline.start_game();
    g->offline.run_to_end();
    total_wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    replay_wall += g->offline.wall_seconds();
    ++iterations;
    state.counters["hero_level"] = double(g->player.level());
    state.counters["rebirths"] = double(g->offline.summary().rebirths);
    state.counters["kills"] = double(g->offline.summary().kills);
  }
  state.counters["sim_x_realtime"] = iterations * AWAY / replay_wall;
  state.counters["load_save_ms"] = (total_wall - replay_wall) / iterations * 1e3;
  state.counters["quiet_frame_allocs"] = quiet_frame_allocs(f);
}

void BM_Offline12hNewGame(benchmark::State& state) {
  run(state, [](idle::Game&) {});
}
BENCHMARK(BM_Offline12hNewGame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Offline12hLongPlay(benchmark::State& state) { run(state, long_play); }
BENCHMARK(BM_Offline12hLongPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Offline12hDay90(benchmark::State& state) { run(state, day90); }
BENCHMARK(BM_Offline12hDay90)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
