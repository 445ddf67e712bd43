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

// Removes leading and trailing blanks: every character that is Unicode white space
// (U+0020, U+00A0, U+2003, U+3000, line breaks, ...) or invisible (default-ignorable:
// U+200B, U+FEFF, U+2060, ...). Whole grapheme clusters are removed, so an emoji's
// variation selector stays with its emoji.
std::string trim_blanks(std::string_view s);

// Number of grapheme clusters: the characters a person sees ("é" written with a
// combining accent, a flag and a family emoji each count as one). Broken UTF-8 counts
// as U+FFFD.
std::size_t grapheme_count(std::string_view s);

// The first `n` grapheme clusters of s, never cutting one in half.
std::string grapheme_prefix(std::string_view s, std::size_t n);

// True when s holds a character that has no place in one line of text: a control
// character (C0, DEL, C1: tab and newline too), a line or paragraph separator, or a
// bidirectional control (embeddings, overrides, isolates and marks such as U+202E).
bool has_control_or_bidi(std::string_view s);

}  // namespace idle
