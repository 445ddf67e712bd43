// Number and label texts of the growth screens.
#include "core/growth/GrowthText.h"

#include <fmt/format.h>

namespace idle {

std::string tenths_text(std::int64_t tenths) {
  if (tenths % 10 == 0) return fmt::format("{}", tenths / 10);
  return tenths_fixed(tenths);
}

// The sign is written apart because -6 / 10 is 0 and would lose it: -6 gives "-0.6". The unsigned
// magnitude also covers the lowest 64-bit value.
std::string tenths_fixed(std::int64_t tenths) {
  const bool negative = tenths < 0;
  const std::uint64_t mag =
      negative ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
  return fmt::format("{}{}.{}", negative ? "-" : "", mag / 10, mag % 10);
}

// Only a negative max means no cap; 0 is written as a cap.
std::string level_label(std::int64_t level, std::int64_t max) {
  if (max < 0) return fmt::format("等级: {}/∞", level);
  return fmt::format("等级: {}/{}", level, max);
}

}  // namespace idle
