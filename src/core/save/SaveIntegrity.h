// The save's integrity check. Every file the game writes carries "save_checksum": the
// CRC-32 of its canonical text (sorted keys, compact) without that key, so that a damaged
// byte that still leaves readable JSON is found. A file without the key (an older save, or
// one edited by hand with the key removed) is accepted as it is.
#pragma once

#include <string>
#include <string_view>

#include "core/save/SaveJson.h"

namespace idle {

inline constexpr std::string_view CHECKSUM_KEY = "save_checksum";

enum class SaveCheck {
  verified,   // the key is present and matches the content
  unstamped,  // no key: nothing to check
  damaged,    // the key does not match, or is not a checksum at all
};

// Eight lowercase hex digits: the CRC-32 of `canonical`.
std::string save_checksum(std::string_view canonical);

// The canonical text of `state` with its checksum key added (an existing one is
// replaced). Empty when the text could not be made (out of memory).
std::string stamp_save_text(const ordered_json& state);
// The same with top-level values given as their written text (see RawPart).
std::string stamp_save_text(const ordered_json& state, std::initializer_list<RawPart> raw);

// Checks a parsed save object against the checksum it carries.
SaveCheck verify_save(const ordered_json& object);

// Save text read the way the loader reads it: parse_save_text, then verify_save. A
// checksum found under a damaged key name that still matches the content counts as
// verified (with `repaired` set), and that key is dropped.
struct CheckedSave {
  bool ok = false;  // parsed into an object and not found damaged
  SaveCheck check = SaveCheck::unstamped;
  bool repaired = false;  // the reader had to spoil a value (see parse_save_text)
  // The object without its checksum key: when ok, and also when only the checksum
  // failed (for a last resort when nothing better is left).
  ordered_json value;
  std::string error;  // why the text was refused, when not ok
};
CheckedSave read_save_text(std::string_view text);

}  // namespace idle
