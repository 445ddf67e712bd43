// How the growth screens read their small "how many levels" input fields.
#pragma once

#include <cstdint>
#include <string_view>

namespace idle {

// The field's text as a whole number when it is a valid integer (optional sign, digits
// only), otherwise 1; anything below 1 becomes 1. Huge numbers saturate instead of
// overflowing, since idle-sim can pass any text here.
std::int64_t read_amount_input(std::string_view text);

}  // namespace idle
