/*
 * Turns reals into whole numbers and text, and adds and multiplies whole numbers without wrapping.
 * The rounding functions end in trunc_int, which holds the cast from real to whole number, so its
 * limits apply to them too.
 */
#include "platform/Numbers.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/Rng.h"

namespace idle {

namespace {
constexpr double kTwo63 = 9223372036854775808.0;  // 2^63, exactly representable
}

std::int64_t trunc_int(double v) {
  if (std::isnan(v)) return 0;
  // The largest 64-bit integer is not a double; 2^63 is the first one past the range, hence >=.
  if (v >= kTwo63) return std::numeric_limits<std::int64_t>::max();
  if (v <= -kTwo63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

std::int64_t round_half_away(double v) {
  if (std::isnan(v)) return 0;
  return trunc_int(std::round(v));  // std::round rounds halfway cases away from zero
}

std::int64_t batch_round(double x, Rng& rng) {
  // Drawn before the early return, so the later draws do not depend on x.
  const double r = rng.next_real();
  // The negated test catches NaN as well.
  if (!(x > 0.0)) return 0;
  const double whole = std::floor(x);
  // 2.3 gives 3 when r is below 0.3, else 2. Doubles near the 64-bit limit have no fraction, so
  // the 1 never overflows.
  return trunc_int(whole) + (r < x - whole ? 1 : 0);
}

std::string shortest_decimal(double v) {
  if (v == 0.0) return "0";  // also turns -0.0 into "0"
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string fixed_decimals(double v, int decimals) {
  if (decimals < 0) decimals = 0;
  std::string s = fmt::format("{:.{}f}", v, decimals);
  // -0.04 with one decimal formats as "-0.0" and becomes "0.0".
  if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
    s.erase(0, 1);  // "-0.0" reads as a fault on screen
  return s;
}

std::int64_t sat_add(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  // A sum overflows only when both signs agree, so b alone tells which limit was passed.
  if (__builtin_add_overflow(a, b, &r))
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return r;
}

std::int64_t sat_mul(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r))
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                              : std::numeric_limits<std::int64_t>::max();
  return r;
}

}  // namespace idle
