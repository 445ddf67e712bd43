// Reading values out of a loaded save object: a key that is missing or null takes its
// default, a value of the wrong kind takes the default too, numbers read into whole
// fields are truncated, and a number outside its bounds is brought back within them.
// Every value that had to be mended is noted, so that the loader knows the file needed
// repairs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/save/SaveJson.h"

namespace idle {

// Whole numbers read from a file are held within ±2^53: every such value is exact as a
// real too, and the rules' sums and products stay far from the 64-bit edge.
inline constexpr std::int64_t WHOLE_LIMIT = std::int64_t{1} << 53;

const ordered_json* find_key(const ordered_json& d, const char* key);
// A JSON number as a whole number (truncated, within ±2^53); nullopt for other kinds.
// `clamped` is set when the number lay beyond ±2^53.
std::optional<std::int64_t> as_whole(const ordered_json* v, bool* clamped = nullptr);

class SaveReader {
 public:
  std::int64_t whole(const ordered_json& d, const char* key, std::int64_t def,
                     std::int64_t lo = -WHOLE_LIMIT, std::int64_t hi = WHOLE_LIMIT);
  double real(const ordered_json& d, const char* key, double def);
  bool flag(const ordered_json& d, const char* key, bool def);
  std::string text(const ordered_json& d, const char* key, std::string def);
  // The value of a present key, or nullopt when it is missing, null or of the wrong kind.
  std::optional<std::int64_t> whole_if_present(const ordered_json& d, const char* key,
                                               std::int64_t lo = -WHOLE_LIMIT,
                                               std::int64_t hi = WHOLE_LIMIT);
  std::optional<bool> flag_if_present(const ordered_json& d, const char* key);
  std::optional<std::string> text_if_present(const ordered_json& d, const char* key);

  // Makes the whole-number keys of a record whole, within [lo, hi]; a present key of
  // another kind is removed, so that its reader takes the default.
  void make_whole(ordered_json& record, std::initializer_list<const char*> keys,
                  std::int64_t lo = -WHOLE_LIMIT, std::int64_t hi = WHOLE_LIMIT);
  // Brings the whole number at `key` of a record within [lo, hi], when it is there.
  void bound(ordered_json& record, const char* key, std::int64_t lo, std::int64_t hi);

  // Notes one mended value ("warehouse_items[3].count").
  void note(std::string what);
  const std::vector<std::string>& repaired() const { return repaired_; }

 private:
  std::vector<std::string> repaired_;
};

}  // namespace idle
