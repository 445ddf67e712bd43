// The combat's death handlers and drops, reached the way the battle loop reaches them, for
// tests and benchmarks that play one kill, one death or one drop without a fight for it.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/battle/BattleSystem.h"

namespace idle {

struct BattleProbe {
  static void monster_died(BattleSystem& b) { b._on_monster_died(); }
  static void player_died(BattleSystem& b) { b._on_player_died(); }
  static void roll_and_store_drop(BattleSystem& b, std::string_view monster_type,
                                  std::int64_t level) {
    b._roll_and_store_drop(monster_type, level);
  }
  static void add_drop_to_warehouse(BattleSystem& b, const DropRecord& drop) {
    b._add_drop_to_warehouse(drop);
  }
};

}  // namespace idle
