// Records the item tests build their warehouses from.
#pragma once

#include <string>

#include "core/items/EquipmentData.h"
#include "core/items/ItemStacks.h"
#include "platform/Clock.h"
#include "platform/Rng.h"

namespace idle::test {

inline ItemRecord piece(const char* type, const char* quality, std::int64_t level,
                        std::uint32_t seed = 5) {
  SeededRng rng(seed);
  static FakeClock clock;
  clock.advance(0.001);  // every piece gets its own id
  return EquipmentData::generate_equipment(type, quality, level, rng, clock);
}

// A white piece (no affixes) with a chosen main value.
inline ItemRecord plain(const char* type, std::int64_t main) {
  ItemRecord p = piece(type, "白", 1);
  const std::string key(EquipmentData::find_type(type)->main_attr);
  p.set(key, main);
  p.set("base_" + key, main);
  return p;
}

inline ItemRecord divine(std::int64_t type_index, std::int64_t player_level,
                         std::int64_t rebirths) {
  ScriptedRng rng(9);
  rng.push_int(type_index);
  rng.push_int(2);  // "坎"
  static FakeClock clock;
  clock.advance(0.001);
  return EquipmentData::generate_divine_equipment(player_level, rebirths, rng, clock);
}

inline ItemRecord stones(std::int64_t n, const char* quality = "蓝") {
  return stacks::make_stack("强化石", "材料", quality, "用于装备强化", n);
}

}  // namespace idle::test
