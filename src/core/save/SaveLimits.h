// What a save may hold so that the game can write it back within the file cap: every list
// in it has a bound. An import beyond one is refused before anything changes; a file
// beyond one (edited by hand) loads with its lists cut to their bounds. Checked over the
// parsed object in one pass, before any service sees it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/SaveJson.h"

namespace idle {

namespace SaveLimits {

// Far more pets than a player hatches (the pet screen shows 60; a long-played save holds
// some hundreds), few enough that each keeps room for its own unknown keys in the file.
inline constexpr std::size_t MAX_PETS = 10'000;
// The 60 slots and the entries waiting for a free one.
inline constexpr std::size_t MAX_WAREHOUSE_ENTRIES = 1'000;
// Any other list or map of the save: the chart's history (300 points), the attribute maps,
// an item's affixes.
inline constexpr std::size_t MAX_OTHER_LIST = 1'000;

// The bytes of keys the game does not know (a newer game's) kept inside one pet or
// warehouse record; the first ones up to it are kept, the others dropped at load.
inline constexpr std::size_t RECORD_UNKNOWN_BYTES = 1024;

struct Overrun {
  std::string where;      // "pet_data.pets", "warehouse_items", "statistics.history"
  std::size_t count = 0;  // members it holds
  std::size_t limit = 0;
};

// Every list beyond its bound, outermost first.
std::vector<Overrun> overruns(const ordered_json& save);

// The first list beyond its bound in JSON text, found by one pass over the text before it
// is parsed, so that a text of a million records is refused without building them.
std::optional<Overrun> scan_text(std::string_view json);

// What the player reads after "存档无效：", for the first overrun.
std::string refusal_reason(const Overrun& o);

// Cuts every list beyond its bound to its first `limit` members (the worn pet is kept);
// each cut is logged and returned.
std::vector<Overrun> cut_to_bounds(ordered_json& save,
                                   const std::function<void(std::string_view)>& log);

// Loading: in each warehouse and pet record, drops the unknown keys beyond
// RECORD_UNKNOWN_BYTES (the first ones up to it stay), with a log line for each kind of
// record. Returns the number of keys dropped.
std::size_t trim_unknown_keys(ordered_json& save, const std::function<void(std::string_view)>& log);

// Importing: the first warehouse or pet record whose unknown keys pass
// RECORD_UNKNOWN_BYTES, as "warehouse_items[3]" or "pet_data.pets.pet_7", or empty.
std::string unknown_keys_over_budget(const ordered_json& save);

}  // namespace SaveLimits

}  // namespace idle
