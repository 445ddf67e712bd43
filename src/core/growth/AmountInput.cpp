// Reading the amount fields of the rebirth, temper and recycle screens.
#include "core/growth/AmountInput.h"

#include <limits>

namespace idle {

std::int64_t read_amount_input(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return 1;  // empty, or a lone sign
  std::int64_t value = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return 1;
    const int d = c - '0';
    value = value > (kMax - d) / 10 ? kMax : value * 10 + d;
  }
  if (negative || value < 1) return 1;
  return value;
}

}  // namespace idle
