// Byte encodings for text a player copies around: base64 (its checksum is crc32 of
// platform/Checksum.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace idle {

// Standard base64 (RFC 4648 alphabet, '=' padding).
std::string base64_encode(std::string_view bytes);

// Strict decoding: only the standard alphabet, a length that is a multiple of four and
// correct padding; anything else is refused (nullopt), never guessed at.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace idle
