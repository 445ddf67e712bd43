// What a defeated foe leaves behind: the rate tables and one roll. Storing the result
// (automatic decomposition, the warehouse, messages) is the caller's business.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/items/EquipmentData.h"
#include "core/items/ItemRecord.h"

namespace idle {

class Rng;
class Clock;

struct DropRecord {
  std::optional<ItemRecord> equipment;
  std::int64_t stone = 0;         // "强化石", 0 to 3
  std::int64_t scroll = 0;        // "副本卷轴", 0 or 1
  std::int64_t temper_stone = 0;  // "锻体石", 0 or 1
  std::int64_t diamond = 0;       // 0 or 1
};

// process_drop's draws before any record is built (see EquipmentRoll).
struct DropRoll {
  EquipmentRoll equipment;        // valid() when a piece dropped
  std::int64_t stone = 0;         // "强化石", 0 to 3
  std::int64_t scroll = 0;        // "副本卷轴", 0 or 1
  std::int64_t temper_stone = 0;  // "锻体石", 0 or 1
  std::int64_t diamond = 0;       // 0 or 1
};

struct QualityRate {
  std::string_view quality;
  double rate;
};

struct FoeDropRates {
  std::string_view monster_type;
  // In walk order "金", "红", "紫", "蓝", "绿", "白".
  std::array<QualityRate, 6> equipment;
  double stone;
  double temper_stone;
};

struct EquipmentDrop {
  static constexpr double SCROLL_DROP_RATE = 0.005;
  static constexpr double DIAMOND_DROP_RATE = 0.005;

  static constexpr std::array<FoeDropRates, 4> DROP_RATE{{
      {"小怪",
       {{{"金", 0}, {"红", 0}, {"紫", 0.05}, {"蓝", 0.1}, {"绿", 0.13}, {"白", 0.15}}},
       0.1,
       0.02},
      {"BOSS",
       {{{"金", 0}, {"红", 0.05}, {"紫", 0.1}, {"蓝", 0.2}, {"绿", 0}, {"白", 0}}},
       0.15,
       0.02},
      {"副本小怪",
       {{{"金", 0.01}, {"红", 0.02}, {"紫", 0.08}, {"蓝", 0}, {"绿", 0}, {"白", 0}}},
       0,
       0.05},
      {"副本BOSS",
       {{{"金", 0.01}, {"红", 0.03}, {"紫", 0.1}, {"蓝", 0}, {"绿", 0}, {"白", 0}}},
       0,
       0.05},
  }};

  static const FoeDropRates* find_rates(std::string_view monster_type);

  // Five draws in order: equipment, stones, scroll, temper stone, diamond. Every draw
  // after the first happens for every foe type; an unknown type skips only the first.
  static DropRecord process_drop(std::string_view monster_type, std::int64_t monster_level,
                                 Rng& rng, const Clock& clock);
  // The same draws, in the same order, with the piece left unbuilt.
  static DropRoll roll_drop(std::string_view monster_type, std::int64_t monster_level, Rng& rng,
                            const Clock& clock);
};

}  // namespace idle
