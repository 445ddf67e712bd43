// The main-stage fight, headless: what one frame costs and how many game seconds pass per
// wall-clock second, from a new game to a hero with thousands of pets, a full warehouse
// and a long-play save. Each case runs twice: skip:0 ticks every frame as the window does,
// skip:1 lets the scheduler run the frames with nothing to do at once, as idle-sim and the
// replay of the time away do. Counters: sim_x_realtime (simulated seconds per wall second),
// time_per_frame, allocs_per_frame (heap allocations in the frame path) and, for the kill
// cases, what one kill costs with the collection at that size. BM_BareLoop is the yardstick: a
// fight with nothing but its arithmetic, the floor any frame of the game's own fight is compared
// with.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <utility>

#include "../tests/core/BattleProbe.h"
#include "../tests/core/HeroSetup.h"
#include "AllocationCounter.h"
#include "core/Game.h"
#include "core/items/EquipmentData.h"
#include "core/items/ItemStacks.h"
#include "core/save/SaveJson.h"
#include "platform/Files.h"

#ifndef IDLE_BENCH_DIR
#error "IDLE_BENCH_DIR must name the bench folder"
#endif

namespace {

std::unique_ptr<idle::Game> make_game() {
  idle::GameOptions o;
  o.seed = 12345;
  o.clock = std::make_unique<idle::FakeClock>();
  o.echo_log = false;
  return std::make_unique<idle::Game>(std::move(o));
}

void run(benchmark::State& state, idle::Game& g, bool skip) {
  constexpr double FRAME = 1.0 / 60.0;
  g.start();
  // Warm up past the first allocations of queues and timers.
  for (int i = 0; i < 6000; ++i) g.scheduler.tick(FRAME);
  bool killed = false;
  idle::ScopedConnection kills = g.battle.monster_died.connect([&killed] { killed = true; });
  const std::uint64_t allocs_before = g_allocs.load();
  std::uint64_t frames = 0, kill_frames = 0, quiet_allocs = 0;
  for (auto _ : state) {
    const std::uint64_t before = g_allocs.load(std::memory_order_relaxed);
    killed = false;
    if (skip) frames += g.scheduler.skip_quiet_frames(600, FRAME);
    g.scheduler.tick(FRAME);
    if (killed)
      ++kill_frames;
    else
      quiet_allocs += g_allocs.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  const double allocs = static_cast<double>(g_allocs.load() - allocs_before);
  const auto n = static_cast<double>(frames);
  state.counters["sim_x_realtime"] = benchmark::Counter(n / 60.0, benchmark::Counter::kIsRate);
  state.counters["time_per_frame"] =
      benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = frames ? allocs / n : 0.0;
  // Allocations in the frames without a kill: none is the goal.
  state.counters["quiet_allocs"] = static_cast<double>(quiet_allocs);
  state.counters["kill_frames_pct"] = frames ? 100.0 * static_cast<double>(kill_frames) / n : 0.0;
  state.counters["hero_level"] = static_cast<double>(g.player.level());
  state.counters["stage"] = static_cast<double>(g.monster.level());
}

// A bare fixed-step loop: a hero and a foe advanced 1/60 s per step, each striking when its
// timer is due with one mt19937 draw and a few float operations, a new foe when one falls.
// Nothing of the game: no scheduler, no signals, no rewards.
void BM_BareLoop(benchmark::State& state) {
  struct Side {
    double hp, max_hp, atk, interval, timer;
  };
  Side hero{1000.0, 1000.0, 12.0, 1.0, 0.0};
  Side foe{60.0, 60.0, 5.0, 1.0, 0.0};
  std::mt19937 rng(12345);
  constexpr double STEP = 1.0 / 60.0;
  std::uint64_t frames = 0, kills = 0;
  auto strike = [&rng](const Side& from, Side& to) {
    const double roll = static_cast<double>(rng()) * (1.0 / 4294967296.0);
    to.hp -= from.atk * (0.9 + 0.2 * roll);
  };
  for (auto _ : state) {
    hero.timer += STEP;
    if (hero.timer >= hero.interval) {
      hero.timer -= hero.interval;
      strike(hero, foe);
      if (foe.hp <= 0.0) {
        ++kills;
        foe.hp = foe.max_hp;
        hero.hp = hero.max_hp;
        hero.timer = foe.timer = 0.0;
      }
    }
    foe.timer += STEP;
    if (foe.timer >= foe.interval) {
      foe.timer -= foe.interval;
      strike(foe, hero);
      if (hero.hp <= 0.0) hero.hp = hero.max_hp;
    }
    ++frames;
  }
  state.counters["sim_x_realtime"] =
      benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
  state.counters["kills"] = static_cast<double>(kills);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kNanosecond);

// A new game: hero and foe at level 1, automatic challenges off.
void BM_FightNewGame(benchmark::State& state) {
  auto g = make_game();
  run(state, *g, state.range(0) != 0);
}
BENCHMARK(BM_FightNewGame)->ArgName("skip")->DenseRange(0, 1)->Unit(benchmark::kNanosecond);

// Mid-game: hero level 300 with attack speed 3, stage 150, automatic boss challenges on.
void mid_game(idle::Game& g) {
  idle::HeroSetup(g.player).level = 300;
  idle::HeroSetup(g.player).rebirth_attrs["aspd"] = 40;  // 1.0 + 40 x 0.05
  g.player.recalc_stats();
  idle::HeroSetup(g.player).hp = g.player.max_hp();
  g.monster.spawn(150);
  idle::FoeSetup(g.monster).normal_level = 150;
  g.auto_battle.start();
}

void BM_FightMidGame(benchmark::State& state) {
  auto g = make_game();
  mid_game(*g);
  run(state, *g, state.range(0) != 0);
}
BENCHMARK(BM_FightMidGame)->ArgName("skip")->DenseRange(0, 1)->Unit(benchmark::kNanosecond);

// N pets of mixed qualities; the last one is worn, so finding it is the worst case.
void add_pets(idle::Game& g, std::int64_t n) {
  const char* qualities[] = {"紫", "红", "金", "神"};
  for (std::int64_t i = 0; i < n; ++i) g.pets.add_pet(qualities[i % 4]);
  g.pets.equip_pet(g.pets.get_all_pets().back().id);
}

// The mid-game hero wearing one of N pets: every kill hands the pet half the experience.
void BM_FightPets(benchmark::State& state) {
  auto g = make_game();
  mid_game(*g);
  add_pets(*g, state.range(0));
  run(state, *g, state.range(1) != 0);
  state.counters["pets"] = static_cast<double>(g->pets.get_pet_count());
}
BENCHMARK(BM_FightPets)
    ->ArgNames({"pets", "skip"})
    ->ArgsProduct({{1, 60, 600, 2000}, {0, 1}})
    ->Unit(benchmark::kNanosecond);

// The mid-game hero with a warehouse that is full from the start: every drop is refused.
void BM_FightFullWarehouse(benchmark::State& state) {
  auto g = make_game();
  mid_game(*g);
  idle::SeededRng rng(5);
  idle::FakeClock clock;
  const char* types[] = {"武器", "衣服", "鞋子", "项链"};
  const char* qualities[] = {"白", "绿", "蓝", "紫", "红", "金"};
  g->warehouse.add_item(idle::stacks::enhance_stones(100));
  for (int i = 0; g->warehouse.get_item_count() < idle::Warehouse::max_slots; ++i)
    g->warehouse.add_item(
        idle::EquipmentData::generate_equipment(types[i % 4], qualities[i % 6], 100, rng, clock));
  add_pets(*g, 1);
  run(state, *g, state.range(0) != 0);
}
BENCHMARK(BM_FightFullWarehouse)->ArgName("skip")->DenseRange(0, 1)->Unit(benchmark::kNanosecond);

// A save made by idle-sim in bench/, loaded as the game loads it; false (the bench
// skipped) when the file is missing.
bool load_bench_save(benchmark::State& state, idle::Game& g, const char* name) {
  const std::string path = std::string(IDLE_BENCH_DIR) + "/" + name;
  const idle::ReadResult file = idle::read_file(path, idle::MAX_SAVE_BYTES);
  const idle::ParsedSave parsed = idle::parse_save_text(file.data);
  if (!parsed.ok) {
    state.SkipWithError(("no save at " + path).c_str());
    return false;
  }
  g.save.apply_state(parsed.value);
  return true;
}

// Long play (bench/long_play_save.json, see bench/make_long_play_save): 30 days of a plain
// player, 540 pets.
void BM_FightLongPlay(benchmark::State& state) {
  auto g = make_game();
  if (!load_bench_save(state, *g, "long_play_save.json")) return;
  run(state, *g, state.range(0) != 0);
  state.counters["pets"] = static_cast<double>(g->pets.get_pet_count());
}
BENCHMARK(BM_FightLongPlay)->ArgName("skip")->DenseRange(0, 1)->Unit(benchmark::kNanosecond);

// Day 90 of an engaged player (bench/day90_save.json, see bench/make_day90_save): some 190
// rebirths, tower floor 900, 60 pets, a warehouse of divine pieces that rebirths keep.
void BM_FightDay90(benchmark::State& state) {
  auto g = make_game();
  if (!load_bench_save(state, *g, "day90_save.json")) return;
  run(state, *g, state.range(0) != 0);
  state.counters["divine_pieces"] = 0;
  for (std::int64_t i = 0; i < g->warehouse.get_item_count(); ++i)
    state.counters["divine_pieces"] += g->warehouse.get_item(i)->is_divine() ? 1 : 0;
}
BENCHMARK(BM_FightDay90)->ArgName("skip")->DenseRange(0, 1)->Unit(benchmark::kNanosecond);

// One ordinary kill's rewards (experience with the pet's share, kill progress, the drop,
// the message lines) with N pets held and the last one worn.
void BM_KillWithPets(benchmark::State& state) {
  auto g = make_game();
  mid_game(*g);
  add_pets(*g, state.range(0));
  g->start();
  for (auto _ : state) idle::BattleProbe::monster_died(g->battle);
  state.counters["pets"] = static_cast<double>(g->pets.get_pet_count());
}
BENCHMARK(BM_KillWithPets)->Arg(1)->Arg(2000)->Unit(benchmark::kNanosecond);

// Draws as a seeded source does, except that the next real after arm() is `first`: the
// quality draw of a kill's drop. Every later real is 0.99, so no stone, scroll, temper stone
// or diamond falls and no critical hit or dodge happens.
class OneDropRng : public idle::Rng {
 public:
  void arm(double first) { first_ = first; }
  std::uint32_t next_u32() override { return seeded_.next_u32(); }
  double next_real() override { return std::exchange(first_, 0.99); }

 private:
  idle::SeededRng seeded_{3};
  double first_ = 0.99;
};

std::unique_ptr<idle::Game> make_game(std::unique_ptr<idle::Rng> rng) {
  idle::GameOptions o;
  o.rng = std::move(rng);
  o.clock = std::make_unique<idle::FakeClock>();
  o.echo_log = false;
  return std::make_unique<idle::Game>(std::move(o));
}

// One ordinary kill whose drop is a "紫" piece (not decomposed on drop), without a level-up:
// stored (range 0) or refused by a full warehouse (range 1). Range 1 of the second argument starts
// from the day-90 save (its divine pieces in the warehouse), 0 from the mid-game hero. The stored
// pieces are taken out again, outside the timing, before the warehouse fills.
void BM_KillWithDrop(benchmark::State& state) {
  auto rng_owner = std::make_unique<OneDropRng>();
  OneDropRng& rng = *rng_owner;
  auto g = make_game(std::move(rng_owner));
  if (state.range(1) == 1) {
    if (!load_bench_save(state, *g, "day90_save.json")) return;
    g->automation.set_decompose_quality("紫", false);
  } else {
    mid_game(*g);
    add_pets(*g, 1);
  }
  g->start();
  const bool refused = state.range(0) == 1;
  idle::Warehouse& wh = g->warehouse;
  const std::int64_t base = wh.get_item_count();
  idle::SeededRng fill_rng(9);
  idle::FakeClock fill_clock;
  if (refused)
    while (!wh.is_full())
      wh.add_item(idle::EquipmentData::generate_equipment("武器", "白", 1, fill_rng, fill_clock));
  std::int64_t stored = 0;
  for (auto _ : state) {
    rng.arm(0.01);                       // "紫": the first quality whose rate is above 0
    idle::HeroSetup(g->player).exp = 0;  // no level-up: that is a bench of its own
    const std::int64_t before = wh.get_item_count();
    idle::BattleProbe::monster_died(g->battle);
    stored += wh.get_item_count() - before;
    if (!refused && wh.is_full()) {
      state.PauseTiming();
      while (wh.get_item_count() > base) wh.remove_item(wh.get_item_count() - 1);
      state.ResumeTiming();
    }
  }
  state.counters["stored_pct"] =
      100.0 * static_cast<double>(stored) / static_cast<double>(state.iterations());
  state.counters["hero_level"] = static_cast<double>(g->player.level());
}
BENCHMARK(BM_KillWithDrop)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"refused", "day90"})
    ->Unit(benchmark::kNanosecond);

// One level-up of the day-90 hero: the divine pieces in the warehouse, the worn ones and
// the hero's attributes follow the new level.
void BM_LevelUpDay90(benchmark::State& state) {
  auto g = make_game();
  if (!load_bench_save(state, *g, "day90_save.json")) return;
  g->start();
  // Below the divine pieces' level cap, where every level-up raises them; back to the start
  // level every 1,000 level-ups.
  const std::int64_t start = g->player.level();
  std::int64_t n = 0;
  for (auto _ : state) {
    g->player.do_level_up();
    if (++n % 1000 == 0) idle::HeroSetup(g->player).level = start;
  }
  state.counters["hero_level"] = static_cast<double>(start);
  state.counters["divine_cap"] =
      static_cast<double>(idle::EquipmentData::divine_level_cap(g->player.rebirth_count()));
}
BENCHMARK(BM_LevelUpDay90)->Unit(benchmark::kNanosecond);

}  // namespace
