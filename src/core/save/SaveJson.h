// The save file's JSON text: a guarded reader that never lets hostile input reach the
// parser's recursion or exceptions, and a writer with keys in code-point order.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace idle {

using ordered_json = nlohmann::ordered_json;

// The largest save file we read (a full game is a few tens of kilobytes).
inline constexpr std::size_t MAX_SAVE_BYTES = 16u * 1024u * 1024u;
// The deepest nesting we hand to the parser; a real save nests four levels.
inline constexpr int MAX_SAVE_DEPTH = 64;

// What the reader mends instead of refusing (ParsedSave::repaired names the first one).
inline constexpr const char* REPAIR_UTF8 = "broken UTF-8";
inline constexpr const char* REPAIR_DEPTH = "nesting too deep";
inline constexpr const char* REPAIR_NUMBER = "number out of range";

struct ParsedSave {
  bool ok = false;
  ordered_json value;    // a JSON object, keys in file order, when ok
  std::string error;     // why the text was refused, when not ok
  std::string repaired;  // empty when the text needed no mending, else the first fault mended
};

// Parses save text into an object. Refuses text holding a NUL byte, text that is not a
// JSON object, and anything the parser rejects. Softer faults spoil only their own value,
// which becomes null so that its key takes its default: a string with broken UTF-8 (a
// broken key is mended with U+FFFD instead), a number beyond the range of a double, and
// a value nested deeper than MAX_SAVE_DEPTH. Never throws.
ParsedSave parse_save_text(std::string_view text);

// Compact JSON with the keys of every object, at every depth, in ascending byte order
// of their UTF-8 text (which is code-point order). Broken UTF-8 in strings is written as
// U+FFFD; NaN and infinities as null. Never throws.
std::string dump_sorted(const ordered_json& value);

// dump_sorted of an object without its top-level key `skip`. When `insert_at` is given
// it receives the offset where an entry of that key would stand in the text: right
// after the opening brace, or right after the entry that precedes it.
std::string dump_sorted_without(const ordered_json& object, std::string_view skip,
                                std::size_t* insert_at = nullptr);

// Top-level values given as text already written by dump_sorted (a service's cached part):
// the writer copies the text in place of the object's value under that key.
struct RawPart {
  std::string_view key;
  std::string_view text;
};
std::string dump_sorted_without(const ordered_json& object, std::string_view skip,
                                std::size_t* insert_at, std::initializer_list<RawPart> raw);

// `s` with each broken UTF-8 sequence replaced by U+FFFD.
std::string mend_utf8(std::string_view s);

}  // namespace idle
