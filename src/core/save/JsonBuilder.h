// Parsing JSON text into an ordered_json (keys in file order), the same value the
// library's own parser builds, without its cost on large objects.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace idle {

// The value of `text`, or a discarded value when the text is not valid JSON (one value,
// nothing but blanks after it). Only allocation failure throws.
nlohmann::ordered_json parse_ordered(std::string_view text);

}  // namespace idle
