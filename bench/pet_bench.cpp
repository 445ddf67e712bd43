// What getting pets costs: "全部孵化" of a stack that fills an empty collection to its 60
// (each new pet is mirrored into the pet box), and releasing one pet from a full one (with one
// added back).
#include <benchmark/benchmark.h>

#include "core/Game.h"
#include "core/growth/PetEggs.h"

namespace {

std::unique_ptr<idle::Game> make_game() {
  idle::GameOptions o;
  o.echo_log = false;
  o.clock = std::make_unique<idle::FakeClock>();
  return std::make_unique<idle::Game>(std::move(o));
}

void BM_HatchAllIntoAnEmptyCollection(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = make_game();
    game->warehouse.add_item(idle::PetEggs::make_egg(idle::PetEggs::PURPLE, 100));
    state.ResumeTiming();
    benchmark::DoNotOptimize(idle::PetEggs::hatch_all(game->hatchery, 0));
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HatchAllIntoAnEmptyCollection)->Unit(benchmark::kMicrosecond);

void BM_ReleaseAndAddBackInAFullCollection(benchmark::State& state) {
  auto game = make_game();
  for (int i = 0; i < 60; ++i) game->pets.add_pet("紫");
  for (auto _ : state) {
    // Release the second pet and hatch one back, so the collection stays at 60.
    const std::string id = game->pets.get_all_pets()[1].id;
    benchmark::DoNotOptimize(game->pets.release_pet(id));
    game->pets.add_pet("紫");
  }
}
BENCHMARK(BM_ReleaseAndAddBackInAFullCollection)->Unit(benchmark::kMicrosecond);

}  // namespace
