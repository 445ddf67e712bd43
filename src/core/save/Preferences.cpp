/*
 * Lays the current game's preference keys over an incoming state, returning it unchanged when
 * either is not an object.
 */
#include "core/save/Preferences.h"

namespace idle {

ordered_json with_preferences_of(const ordered_json& current, ordered_json incoming) {
  if (!current.is_object() || !incoming.is_object()) return incoming;
  for (const char* key : PREFERENCE_KEYS) {
    const auto it = current.find(key);
    if (it != current.end()) incoming[key] = *it;
  }
  return incoming;
}

}  // namespace idle
