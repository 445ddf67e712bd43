// Save text that leaves the game and comes back: the one-line export text (a prefix, the
// compact save in base64 and a checksum, so that a cut or altered paste is recognised) and
// the checks any text or file must pass before it may replace the running game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/save/SaveJson.h"

namespace idle {

// What a save holds, read by loading it into a scratch game.
struct SaveSummary {
  std::string name;
  std::int64_t level = 1;
  std::int64_t rebirth_count = 0;
  std::int64_t stage = 1;  // the main-stage foe level
  double save_time = 0.0;  // Unix seconds; 0 when the file has none
};

struct ImportCheck {
  bool ok = false;
  ordered_json data;    // the save object, when ok
  SaveSummary summary;  // when ok
  std::string reason;   // why it was refused (the "…" of "存档无效：…"), when not ok
};

namespace SaveTransfer {

inline constexpr std::string_view PREFIX = "IDLEHERO1:";
// The longest text or file looked at: an export of the largest loadable save, with room
// for line breaks a chat program may have put into it.
inline constexpr std::size_t MAX_TEXT_BYTES = 32u * 1024u * 1024u;

// PREFIX, the base64 of `save_json`, ':' and the CRC-32 of `save_json` in 8 hex digits.
std::string export_text(std::string_view save_json);

// Accepts an export text (white space anywhere is ignored) or a save file's JSON text. The
// JSON goes through the save file's guarded reader; on top of the load rules, a text the
// reader had to mend, a value of the wrong kind or an object that is no save of this game
// is refused, since importing it would lose data silently.
ImportCheck check_text(std::string_view text);

// check_text() of a file's content; a missing, unreadable or special file is refused.
ImportCheck check_file(const std::string& path);

// What a snapshot holds, for a list: the file read and its checksum checked, the summary
// taken from its keys, without loading it into a game (a restore checks it in full). A
// few milliseconds for the largest save.
ImportCheck peek_file(const std::string& path);

// "存档无效：{reason}".
std::string refusal(std::string_view reason);

}  // namespace SaveTransfer

}  // namespace idle
