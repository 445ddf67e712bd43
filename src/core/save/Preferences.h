// What belongs to the person at the keyboard rather than to the game being played: how
// figures are written, how much time away counts, what the message bar leaves out and
// whether tips show. A restore or an import brings back
// the game's progress and leaves these as the person set them.
#pragma once

#include <array>

#include "core/save/SaveJson.h"

namespace idle {

// The top-level save keys that are the person's preferences.
inline constexpr std::array<const char*, 4> PREFERENCE_KEYS = {"number_format", "offline_cap_hours",
                                                               "message_filter", "show_tips"};

// `incoming` with the preference keys of `current` (the running game's state) in place of
// its own; a preference `current` lacks keeps the incoming value.
ordered_json with_preferences_of(const ordered_json& current, ordered_json incoming);

}  // namespace idle
