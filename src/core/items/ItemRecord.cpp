/*
 * Reads and writes entries held as JSON objects, checking the kind of a value before converting
 * it, so a malformed field falls back to a default. The integer reads share json_int. Affixes pass
 * through AffixRecord, which from_json and to_json convert to and from the stored array.
 */
#include "core/items/ItemRecord.h"

#include "platform/Numbers.h"

namespace idle {

// Text, booleans, null and containers give the fallback. A real such as 3.9 goes through trunc_int
// and reads as 3.
std::int64_t json_int(const Json& j, std::int64_t fallback) {
  if (j.is_number_integer()) return j.get<std::int64_t>();
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
  }
  if (j.is_number_float()) return trunc_int(j.get<double>());
  return fallback;
}

// Each field is checked by itself, so one bad value leaves the others intact. A missing is_percent
// keeps the struct's default of true.
AffixRecord AffixRecord::from_json(const Json& j) {
  AffixRecord a;
  if (!j.is_object()) return a;
  if (auto it = j.find("attr"); it != j.end() && it->is_string()) a.attr = it->get<std::string>();
  if (auto it = j.find("display"); it != j.end() && it->is_string())
    a.display = it->get<std::string>();
  if (auto it = j.find("value"); it != j.end()) a.value = json_int(*it, 0);
  if (auto it = j.find("is_percent"); it != j.end() && it->is_boolean())
    a.is_percent = it->get<bool>();
  if (auto it = j.find("base_value"); it != j.end() && it->is_number())
    a.base_value = json_int(*it, 0);
  return a;
}

Json AffixRecord::to_json() const {
  // The keys are distinct: appended without the search an assignment makes.
  Json j = Json::object();
  auto& entries = j.get_ref<Json::object_t&>();
  entries.reserve(5);
  using Entries = Json::object_t::Container;
  // The qualified name reaches the underlying vector's emplace_back, which does not look for
  // duplicates; a key added here must differ from the others. The order of these calls is the
  // order in the saved text.
  entries.Entries::emplace_back("attr", attr);
  entries.Entries::emplace_back("display", display);
  entries.Entries::emplace_back("value", value);
  entries.Entries::emplace_back("is_percent", is_percent);
  // Written only when present, so an affix without a base value does not gain one on a save.
  if (base_value) entries.Entries::emplace_back("base_value", *base_value);
  return j;
}

ItemRecord::ItemRecord(Json j) : j_(j.is_object() ? std::move(j) : Json::object()) {}

// Erasing a missing key does nothing. The remaining keys keep their order.
void ItemRecord::erase(std::string_view key) {
  if (auto it = j_.find(key); it != j_.end()) j_.erase(it);
}

std::int64_t ItemRecord::get_int(std::string_view key, std::int64_t fallback) const {
  auto it = j_.find(key);
  return it == j_.end() ? fallback : json_int(*it, fallback);
}

std::string ItemRecord::get_string(std::string_view key, std::string fallback) const {
  auto it = j_.find(key);
  if (it == j_.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

std::string_view ItemRecord::get_view(std::string_view key) const {
  auto it = j_.find(key);
  if (it == j_.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

// Only a JSON boolean counts: a stored 1 or "true" gives the fallback.
bool ItemRecord::get_bool(std::string_view key, bool fallback) const {
  auto it = j_.find(key);
  if (it == j_.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

bool ItemRecord::is_equipment() const {
  const std::string_view t = get_view("type");
  return t == "武器" || t == "衣服" || t == "鞋子" || t == "项链";
}

// Looks at the array alone, not at its entries, whereas affixes() also drops entries that are not
// objects.
bool ItemRecord::has_affixes() const {
  auto it = j_.find("affixes");
  return it != j_.end() && it->is_array() && !it->empty();
}

std::vector<AffixRecord> ItemRecord::affixes() const {
  std::vector<AffixRecord> out;
  auto it = j_.find("affixes");
  if (it == j_.end() || !it->is_array()) return out;
  for (const Json& a : *it)
    if (a.is_object()) out.push_back(AffixRecord::from_json(a));
  return out;
}

// Replaces the whole array, rebuilding each entry from the AffixRecord fields; an empty list
// stores an empty array, not a missing key.
void ItemRecord::set_affixes(const std::vector<AffixRecord>& list) {
  Json arr = Json::array();
  arr.get_ref<Json::array_t&>().reserve(list.size());
  for (const AffixRecord& a : list) arr.push_back(a.to_json());
  j_["affixes"] = std::move(arr);
}

}  // namespace idle
