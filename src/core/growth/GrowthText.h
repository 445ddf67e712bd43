// Small text rules shared by the growth screens (rebirth, temper, recycle, pets).
#pragma once

#include <cstdint>
#include <string>

#include "core/Color.h"
#include "core/Palette.h"

namespace idle {

// The palette the growth screens use for the same attribute everywhere.
namespace AttrColors {
inline constexpr Color ATK = palette::ATK;
inline constexpr Color DEF = palette::DEF;
inline constexpr Color HP = palette::RED;
inline constexpr Color GREEN = palette::TEMPER_GREEN;  // hit, dodge, reduce
inline constexpr Color GOLD = palette::GOLD;           // crit, crit_dmg, jump_chance
inline constexpr Color ORANGE = palette::ORANGE;       // boss_reduce
inline constexpr Color PURPLE = palette::PURPLE;       // exp_rate, aspd
inline constexpr Color GREY = palette::DIM_GREY;
inline constexpr Color LABEL_GREEN = palette::LIGHT_GREEN;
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
