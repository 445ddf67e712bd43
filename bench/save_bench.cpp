// The save file with a full game: a 60-entry mixed warehouse (pieces with affixes, divine
// pieces, stacks) and 100 or 600 pets (some 30 days of play collect 600). save_game (encode +
// durable write), the encoding alone, and loading (read + guarded parse + apply to the services).
// Counter: file_bytes. Also the save management over it: a snapshot, checking an export text,
// listing a snapshot folder (every file read), opening a folder of 3,000 snapshots, and the
// refusal of imports with 10^5 and 10^6 pet records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Game.h"
#include "core/items/EquipmentData.h"
#include "core/save/SaveJson.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<idle::Game> make_game(const std::string& dir) {
  idle::GameOptions o;
  o.seed = 4242;
  o.clock = std::make_unique<idle::FakeClock>();
  o.echo_log = false;
  auto g = std::make_unique<idle::Game>(std::move(o));
  g->save.set_data_dir(dir);
  return g;
}

// Fills the warehouse to 60 entries and the pet box with `pets` pets.
void fill(idle::Game& g, std::int64_t pets) {
  idle::SeededRng rng(7);
  idle::FakeClock clock;
  const char* types[] = {"武器", "衣服", "鞋子", "项链"};
  const char* qualities[] = {"白", "绿", "蓝", "紫", "红", "金"};
  const char* stones[] = {"强化石", "锻体石", "神石", "洗练石", "副本卷轴"};
  for (int i = 0; g.warehouse.get_item_count() < 60; ++i) {
    clock.advance(0.01);
    if (i % 6 == 5) {
      idle::ItemRecord s;
      s.set("name", stones[i % 5]);
      s.set("type", "材料");
      s.set("quality", qualities[i % 6]);
      s.set("count", 10 + i);
      s.set("stackable", true);
      g.warehouse.add_item(std::move(s));
    } else if (i % 10 == 3) {
      g.warehouse.add_item(idle::EquipmentData::generate_divine_equipment(80, 2, rng, clock));
    } else {
      g.warehouse.add_item(idle::EquipmentData::generate_equipment(types[i % 4], qualities[i % 6],
                                                                   10 + i, rng, clock));
    }
  }
  const char* pet_qualities[] = {"紫", "红", "金", "神"};
  for (std::int64_t i = 0; i < pets; ++i) g.pets.add_pet(pet_qualities[i % 4]);
  g.pets.add_pet_exp(50'000);  // the worn pet grows some levels
}

struct Folder {
  std::string path;
  Folder() {
    path = (fs::temp_directory_path() / ("idle_save_bench_" + std::to_string(::getpid()))).string();
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

void BM_SaveGame(benchmark::State& state) {
  Folder dir;
  auto g = make_game(dir.path);
  fill(*g, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(g->save.save_game());
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(g->save.save_path()));
}
BENCHMARK(BM_SaveGame)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_EncodeState(benchmark::State& state) {
  Folder dir;
  auto g = make_game(dir.path);
  fill(*g, state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = idle::dump_sorted(g->save.collect_state());
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeState)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
  Folder dir;
  {
    auto g = make_game(dir.path);
    fill(*g, state.range(0));
    g->save.save_game();
  }
  auto g = make_game(dir.path);
  const std::string path = g->save.save_path();
  for (auto _ : state) {
    // What load_game does, without its once-per-run guard.
    idle::ReadResult r = idle::read_file(path, idle::MAX_SAVE_BYTES);
    idle::ParsedSave p = idle::parse_save_text(r.data);
    g->save.apply_state(std::move(p.value));
    benchmark::DoNotOptimize(g->warehouse.entries().data());
  }
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
  state.counters["entries"] = static_cast<double>(g->warehouse.get_item_count());
}
BENCHMARK(BM_LoadGame)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);

// A whole first load in a new game, as at start-up (game construction included).
void BM_StartAndLoad(benchmark::State& state) {
  Folder dir;
  {
    auto g = make_game(dir.path);
    fill(*g, state.range(0));
    g->save.save_game();
  }
  for (auto _ : state) {
    auto g = make_game(dir.path);
    g->save.load_game();
    benchmark::DoNotOptimize(g->warehouse.entries().data());
  }
}
BENCHMARK(BM_StartAndLoad)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_TakeSnapshot(benchmark::State& state) {
  Folder dir;
  auto g = make_game(dir.path);
  fill(*g, 100);
  auto& clock = static_cast<idle::FakeClock&>(g->clock());
  for (auto _ : state) {
    clock.advance(3600);  // every one a new file; pruning keeps the folder at its size
    benchmark::DoNotOptimize(g->save_manager.take_snapshot(idle::SnapshotKind::automatic));
  }
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMillisecond);

void BM_CheckExportText(benchmark::State& state) {
  Folder dir;
  auto g = make_game(dir.path);
  fill(*g, 100);
  const std::string text = g->save_manager.export_text();
  for (auto _ : state) benchmark::DoNotOptimize(g->save_manager.check_import_text(text).ok);
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CheckExportText)->Unit(benchmark::kMillisecond);

// The folder as a week of play leaves it: 31 automatic snapshots and 20 restore points.
void BM_ListSnapshots(benchmark::State& state) {
  Folder dir;
  auto g = make_game(dir.path);
  fill(*g, 100);
  auto& clock = static_cast<idle::FakeClock&>(g->clock());
  for (int i = 0; i < 7 * 24; ++i) {
    clock.advance(3600);
    g->save_manager.take_snapshot(idle::SnapshotKind::automatic);
    if (i % 8 == 0) g->save_manager.take_snapshot(idle::SnapshotKind::rebirth);
    if (i % 8 == 4) g->save_manager.take_snapshot(idle::SnapshotKind::import);
  }
  // Range 0: the first listing of a run (a game that has read none of them yet);
  // range 1: listing again, as after a restore, where only new files are read.
  const bool again = state.range(0) == 1;
  std::size_t n = 0;
  for (auto _ : state) {
    auto fresh = again ? nullptr : make_game(dir.path);
    n = (again ? *g : *fresh).save_manager.list_snapshots().size();
    benchmark::DoNotOptimize(n);
  }
  state.counters["snapshots"] = static_cast<double>(n);
}
BENCHMARK(BM_ListSnapshots)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A folder of 3,000 snapshots of a 100-pet game (a pruning that never ran): what opening the
// list costs before any file is read (snapshot_entries), and what one row's read costs
// (read_snapshot: the most one frame of the filling list spends beyond its 4 ms budget).
void BM_OpenFullSnapshotFolder(benchmark::State& state) {
  Folder dir;
  auto g = make_game(dir.path);
  fill(*g, 100);
  g->save_manager.take_snapshot(idle::SnapshotKind::automatic);
  const idle::SnapshotInfo first = g->save_manager.backups().list().front();
  const std::string folder = g->save_manager.backups().folder();
  for (int i = 1; i < 3000; ++i) {
    const std::time_t at = static_cast<std::time_t>(first.time - i * 60);
    char name[64];
    std::strftime(name, sizeof name, "auto-%Y%m%d-%H%M%S.json", std::gmtime(&at));
    fs::copy_file(first.path, folder + "/" + name);
  }
  const bool one_read = state.range(0) == 1;
  std::size_t n = 0;
  for (auto _ : state) {
    auto fresh = make_game(dir.path);
    auto entries = fresh->save_manager.snapshot_entries();
    n = entries.size();
    if (one_read) fresh->save_manager.read_snapshot(entries.back());
    benchmark::DoNotOptimize(entries);
  }
  state.counters["snapshots"] = static_cast<double>(n);
}
BENCHMARK(BM_OpenFullSnapshotFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An import text with N empty pet records: refused by the list bounds (10^5, 10^6), the
// time the whole check takes, from the text to the refusal.
void BM_CheckHugeImport(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string text = R"({"level":5,"player_name":"x","pet_data":{"pets":{)";
  for (std::size_t i = 0; i < n; ++i)
    text += (i ? ",\"pet_" : "\"pet_") + std::to_string(i) + "\":{}";
  text += "}}}";
  Folder dir;
  auto g = make_game(dir.path);
  bool ok = true;
  for (auto _ : state) {
    ok = g->save_manager.check_import_text(text).ok;
    benchmark::DoNotOptimize(ok);
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.counters["refused"] = ok ? 0 : 1;
}
BENCHMARK(BM_CheckHugeImport)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
