/*
 * Measures, checks and cuts UTF-8 text by code point and by grapheme cluster. Decoding rests on
 * one strict check of the sequence at a byte offset; a broken sequence advances by a single byte,
 * so every scan ends. Trimming, counting and prefixes work on a list of cluster boundaries from
 * ICU, whose neighbouring entries enclose one cluster, so a cut never falls inside a sequence.
 * Nothing is kept between calls.
 */
#include "platform/Text.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <vector>

namespace idle {

namespace {

// Length of the well-formed sequence at s[i], or 0 when it is broken.
std::size_t sequence_length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  const std::size_t left = s.size() - i;
  // Tests k against the bytes left before reading, so a sequence cut off by the end of s counts as
  // broken. The range checks below read b(1) only after this has passed.
  const auto cont = [&](std::size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
    if (c == 0xF4 && b(1) >= 0x90) return 0;  // past U+10FFFF
    return 4;
  }
  // Stray continuation bytes, 0xC0, 0xC1 and everything above 0xF4 end here.
  return 0;
}

// The code point at s[i] (U+FFFD for a broken sequence); moves i past it.
UChar32 next_code_point(std::string_view s, std::size_t& i) {
  const std::size_t len = sequence_length(s, i);
  if (!len) {
    ++i;
    return 0xFFFD;
  }
  UChar32 c = 0;
  // This macro checks neither bounds nor form, so it may run only after sequence_length has
  // accepted the bytes.
  U8_NEXT_UNSAFE(reinterpret_cast<const std::uint8_t*>(s.data()), i, c);
  return c;
}

// Byte offsets of the grapheme cluster boundaries of s: 0, ..., s.size().
std::vector<std::size_t> cluster_bounds(std::string_view s) {
  std::vector<std::size_t> out{0};
  if (s.empty()) return out;
  UErrorCode status = U_ZERO_ERROR;
  UText* text = utext_openUTF8(nullptr, s.data(), static_cast<std::int64_t>(s.size()), &status);
  UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
  if (U_SUCCESS(status)) ubrk_setUText(it, text, &status);
  if (U_SUCCESS(status)) {
    ubrk_first(it);
    for (std::int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it))
      out.push_back(static_cast<std::size_t>(b));
  }
  ubrk_close(it);
  utext_close(text);
  // Without ICU's data every code point stands alone.
  if (out.back() != s.size()) {
    // Starts over from 0, dropping any partial result. For "e" plus U+0301 (3 bytes) ICU gives 0,
    // 3; this gives 0, 1, 3.
    out.assign(1, 0);
    for (std::size_t i = 0; i < s.size();) {
      next_code_point(s, i);
      out.push_back(i);
    }
  }
  return out;
}

// True when every code point of s[from, to) is white space or invisible.
bool cluster_is_blank(std::string_view s, std::size_t from, std::size_t to) {
  const std::string_view cluster = s.substr(from, to - from);
  for (std::size_t i = 0; i < cluster.size();) {
    // A broken byte reads as U+FFFD, which is neither blank nor ignorable, so trimming stops at
    // it.
    const UChar32 c = next_code_point(cluster, i);
    if (!u_isUWhiteSpace(c) && !u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
      return false;
  }
  return true;
}

}  // namespace

std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) {
    // A broken byte counts as one: E2 82 without its third byte adds 2.
    const std::size_t len = sequence_length(s, i);
    i += len ? len : 1;
  }
  return n;
}

bool utf8_valid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = sequence_length(s, i);
    if (!len) return false;
    i += len;
  }
  return true;
}

std::string trim_blanks(std::string_view s) {
  const std::vector<std::size_t> b = cluster_bounds(s);
  std::size_t first = 0;
  // Empty text has the single bound 0, so last is 0 and neither loop runs.
  std::size_t last = b.size() - 1;  // clusters [first, last)
  while (first < last && cluster_is_blank(s, b[first], b[first + 1])) ++first;
  while (last > first && cluster_is_blank(s, b[last - 1], b[last])) --last;
  return std::string(s.substr(b[first], b[last] - b[first]));
}

std::size_t grapheme_count(std::string_view s) { return cluster_bounds(s).size() - 1; }

std::string grapheme_prefix(std::string_view s, std::size_t n) {
  const std::vector<std::size_t> b = cluster_bounds(s);
  // With 3 clusters b holds 4 bounds: n = 3 returns all of s, n = 2 cuts at b[2].
  if (n + 1 >= b.size()) return std::string(s);
  return std::string(s.substr(0, b[n]));
}

bool has_control_or_bidi(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const UChar32 c = next_code_point(s, i);
    // Tabs and newlines are control characters too, so they also give true.
    const std::int8_t type = u_charType(c);
    if (type == U_CONTROL_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR ||
        u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL))
      return true;
  }
  return false;
}

}  // namespace idle
