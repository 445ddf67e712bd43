// What the item work of one kill costs: the drop roll, and storing a stack into a
// warehouse of n entries (each add walks the list and hands the worn pieces over).
#include <benchmark/benchmark.h>

#include "core/items/EquipmentData.h"
#include "core/items/EquipmentDrop.h"
#include "core/Game.h"
#include "core/items/ItemStacks.h"

namespace {

void BM_ProcessDrop(benchmark::State& state) {
  idle::SeededRng rng(1);
  idle::FakeClock clock;
  for (auto _ : state)
    benchmark::DoNotOptimize(idle::EquipmentDrop::process_drop("小怪", 50, rng, clock));
}
BENCHMARK(BM_ProcessDrop);

void BM_AddStackToWarehouse(benchmark::State& state) {
  idle::GameOptions o;
  o.echo_log = false;
  o.clock = std::make_unique<idle::FakeClock>();
  idle::Game game(std::move(o));
  auto& wh = game.warehouse;
  idle::SeededRng rng(2);
  idle::FakeClock clock;
  const auto& types = idle::EquipmentData::EQUIP_TYPE_CONFIG;
  for (std::int64_t i = 0; i + 1 < state.range(0); ++i)
    wh.add_item(idle::EquipmentData::generate_equipment(types[i % 4].name, "金", 50, rng, clock));
  for (std::int64_t i = 0; i < 4 && i < wh.get_item_count(); ++i) wh.equip_item(i);
  wh.add_item(idle::stacks::enhance_stones(1));  // the stack sits last: the longest walk
  for (auto _ : state) wh.add_item(idle::stacks::enhance_stones(1));
}
BENCHMARK(BM_AddStackToWarehouse)->Arg(1)->Arg(30)->Arg(59);

}  // namespace
