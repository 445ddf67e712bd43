/*
 * Turns figures and spans of seconds into text. format_number writes the plain digits or walks the
 * unit table from the largest down, and the style helpers map a NumberStyle to its label and to
 * its saved key and back. Nothing here keeps state, so calls need no order.
 */
#include "core/feedback/NumberFormat.h"

#include <fmt/format.h>

#include <algorithm>

namespace idle {

namespace {
struct Unit {
  std::uint64_t size;
  const char* name;
};
// Largest first; 亿亿 keeps even the 64-bit edge to a short figure.
constexpr Unit UNITS[] = {{10'000'000'000'000'000ULL, "亿亿"},
                          {1'000'000'000'000ULL, "万亿"},
                          {100'000'000ULL, "亿"},
                          {10'000ULL, "万"}};
}  // namespace

std::string format_number(std::int64_t n, NumberStyle style) {
  if (style == NumberStyle::full) return std::to_string(n);
  // The magnitude as unsigned, so that the lowest 64-bit value has one too.
  const std::uint64_t mag =
      n < 0 ? 0ULL - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  for (const Unit& u : UNITS) {
    if (mag < u.size) continue;
    // Dividing by a hundredth of the unit stays in integers and cannot overflow, as mag * 100
    // could: 99,995 / 100 = 999, written 9.99万.
    const std::uint64_t hundredths = mag / (u.size / 100);
    return fmt::format("{}{}.{:02}{}", n < 0 ? "-" : "", hundredths / 100, hundredths % 100,
                       u.name);
  }
  return std::to_string(n);
}

std::string_view number_style_label(NumberStyle style) {
  return style == NumberStyle::wan_yi ? "万/亿" : "完整";
}

std::string_view number_style_key(NumberStyle style) {
  return style == NumberStyle::wan_yi ? "wan_yi" : "full";
}

NumberStyle number_style_from_key(std::string_view key) {
  return key == "wan_yi" ? NumberStyle::wan_yi : NumberStyle::full;
}

std::string format_duration(std::int64_t seconds) {
  const std::int64_t s = std::max<std::int64_t>(seconds, 0);
  // 3,661 seconds give d 0, h 1, m 1 and read "1小时1分": seconds are dropped from one hour up.
  const std::int64_t d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60;
  if (d > 0) return fmt::format("{}天{}小时{}分", d, h, m);
  if (h > 0) return fmt::format("{}小时{}分", h, m);
  if (m > 0) return fmt::format("{}分{}秒", m, s % 60);
  return fmt::format("{}秒", s);
}

}  // namespace idle
