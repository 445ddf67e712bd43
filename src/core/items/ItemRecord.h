// One warehouse entry (a piece of equipment or a stack of a material) as an open
// key-value record. Key presence matters ("missing count counts as 1") and keys this
// program does not know must survive a save round trip, so the record keeps the JSON
// object itself and the accessors only read and write it. No accessor ever throws: a
// value of the wrong kind (a hand-edited save) reads as the default.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace idle {

using Json = nlohmann::ordered_json;

// One random affix of a piece: attr, display, value, is_percent, and base_value on
// divine pieces.
struct AffixRecord {
  std::string attr;
  std::string display;
  std::int64_t value = 0;
  bool is_percent = true;
  std::optional<std::int64_t> base_value;

  static AffixRecord from_json(const Json& j);
  Json to_json() const;
  friend bool operator==(const AffixRecord&, const AffixRecord&) = default;
};

// Reads a whole number from any JSON number (reals truncate toward zero); anything else
// gives `fallback`.
std::int64_t json_int(const Json& j, std::int64_t fallback);

class ItemRecord {
 public:
  ItemRecord() : j_(Json::object()) {}
  // A value that is not an object becomes an empty record.
  explicit ItemRecord(Json j);

  bool empty() const { return j_.empty(); }
  bool has(std::string_view key) const { return j_.contains(key); }
  void erase(std::string_view key);

  // Typed reads with a fallback for a missing key or a value of another kind.
  std::int64_t get_int(std::string_view key, std::int64_t fallback = 0) const;
  std::string get_string(std::string_view key, std::string fallback = {}) const;
  bool get_bool(std::string_view key, bool fallback = false) const;
  // The text under `key` without copying it; empty when missing or not text. Valid
  // until the record changes.
  std::string_view get_view(std::string_view key) const;

  template <class T>
  void set(std::string_view key, T&& value) {
    j_[std::string(key)] = std::forward<T>(value);
  }

  std::string name() const { return get_string("name"); }
  std::string type() const { return get_string("type"); }
  // Empty text when missing.
  std::string quality() const { return get_string("quality"); }
  // 1 when missing.
  std::int64_t count() const { return get_int("count", 1); }
  void set_count(std::int64_t n) { set("count", n); }
  bool equipped() const { return get_bool("equipped"); }
  void set_equipped(bool on) { set("equipped", on); }
  bool is_divine() const { return get_bool("is_divine"); }
  std::int64_t level() const { return get_int("level"); }
  // Never below 0: a negative level from a hand-edited save would make enhancing free.
  std::int64_t enhance_level() const { return std::max<std::int64_t>(0, get_int("enhance_level")); }
  std::string id() const { return get_string("id"); }
  bool stackable() const { return get_bool("stackable"); }
  // True for the four equipment types ("武器", "衣服", "鞋子", "项链").
  bool is_equipment() const;

  bool has_affixes() const;
  // The affixes in list order; entries that are not objects are skipped.
  std::vector<AffixRecord> affixes() const;
  void set_affixes(const std::vector<AffixRecord>& list);

  Json& json() { return j_; }
  const Json& json() const { return j_; }

  friend bool operator==(const ItemRecord& a, const ItemRecord& b) { return a.j_ == b.j_; }

 private:
  Json j_;
};

}  // namespace idle
