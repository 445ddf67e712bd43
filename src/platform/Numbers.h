// The game's number rules: whole-number fields truncate toward zero, "round" means half
// away from zero, and a batch of expected values rounds down plus a chance of one more.
#pragma once

#include <cstdint>
#include <string>

namespace idle {

class Rng;

// Truncates toward zero into a whole number. NaN becomes 0; values beyond the 64-bit
// range saturate, so a hostile number can never cause undefined behaviour.
std::int64_t trunc_int(double v);

// Rounds half away from zero (2.5 -> 3, -2.5 -> -3), saturating like trunc_int.
std::int64_t round_half_away(double v);

// floor(x) plus one more with probability frac(x); always draws one real. x <= 0 gives 0.
std::int64_t batch_round(double x, Rng& rng);

// Shortest text that reads back as the same real: 1.1 -> "1.1", 2.0 -> "2", 0.3 -> "0.3".
std::string shortest_decimal(double v);

// Fixed number of decimals: fixed_decimals(12.0, 1) -> "12.0".
std::string fixed_decimals(double v, int decimals);

// Saturating whole-number arithmetic for ledgers a hostile save could push to the edge.
std::int64_t sat_add(std::int64_t a, std::int64_t b);
std::int64_t sat_mul(std::int64_t a, std::int64_t b);

}  // namespace idle
