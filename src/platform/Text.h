// UTF-8 text helpers for names typed by the player.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace idle {

// Number of code points; each byte of a broken sequence counts as one.
std::size_t utf8_length(std::string_view s);

// True when s is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool utf8_valid(std::string_view s);

// Removes leading and trailing blanks: ASCII white space, U+00A0 and the full-width U+3000.
std::string trim_blanks(std::string_view s);

}  // namespace idle
