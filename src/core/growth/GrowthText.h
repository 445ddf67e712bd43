// Small text rules shared by the growth screens (rebirth, temper, recycle, pets).
#pragma once

#include <cstdint>
#include <string>

#include "core/Color.h"

namespace idle {

// The palette the growth screens use for the same attribute everywhere.
namespace AttrColors {
inline constexpr Color ATK{1, 0.6, 0.4};
inline constexpr Color DEF{0.4, 0.8, 1};
inline constexpr Color HP{1, 0.2, 0.2};
inline constexpr Color GREEN{0.3, 0.9, 0.5};  // hit, dodge, reduce
inline constexpr Color GOLD{1, 0.84, 0};      // crit, crit_dmg, jump_chance
inline constexpr Color ORANGE{1, 0.6, 0.2};   // boss_reduce
inline constexpr Color PURPLE{0.7, 0.4, 1};   // exp_rate, aspd
inline constexpr Color GREY{0.5, 0.5, 0.5};
inline constexpr Color LABEL_GREEN{0.3, 1, 0.3};
}  // namespace AttrColors

// A value counted in tenths (0.1 steps), written whole when it is whole and with one
// decimal otherwise: 30 -> "3", 6 -> "0.6". Counting in tenths avoids 3 x 0.2 printing
// as 0.6000000000000001.
std::string tenths_text(std::int64_t tenths);
// Always one decimal: 10 -> "1.0", 6 -> "0.6".
std::string tenths_fixed(std::int64_t tenths);

// "等级: {level}/{max}", or "/∞" without a cap (max < 0).
std::string level_label(std::int64_t level, std::int64_t max);

// One entry of a screen's summary ("攻击 +400"), with its colour (grey when zero).
struct SummaryEntry {
  std::string text;
  Color color;
  friend bool operator==(const SummaryEntry&, const SummaryEntry&) = default;
};

}  // namespace idle
