/*
 * Holds a save to its bounds in two forms: as raw text, in one scan before parsing, and as a
 * parsed object, in a recursive walk. Both name a list by its path from the root, and limit_of()
 * turns that path into a bound. A list past its bound becomes an Overrun, which is either worded
 * as a refusal or cut to size. Warehouse and pet records also have a byte budget for unknown keys;
 * over_budget() decides it both for trimming and for the check that only reports.
 */
#include "core/save/SaveLimits.h"

#include <fmt/format.h>

#include "core/growth/PetSystem.h"

namespace idle::SaveLimits {

namespace {

using Object = ordered_json::object_t;

// The whole path must match, so "warehouse_items[].affixes" gets the general bound, not the
// warehouse's.
std::size_t limit_of(const std::string& where) {
  if (where == "pet_data.pets") return MAX_PETS;
  if (where == "warehouse_items") return MAX_WAREHOUSE_ENTRIES;
  return MAX_OTHER_LIST;
}

// Visits every list and map below `v`, each once: linear in the size of the save.
template <class Json, class Fn>
void each_list(Json& v, const std::string& where, const Fn& fn) {
  if (v.is_object()) {
    // The root object has an empty path and is not passed to `fn`, so the save's own top level has
    // no bound here.
    if (!where.empty()) fn(v, where);
    for (auto& [key, member] : v.items())
      if (member.is_structured()) each_list(member, where.empty() ? key : where + "." + key, fn);
  } else if (v.is_array()) {
    // `fn` runs before the loop takes its iterators, so it may shorten `v`; members it removes are
    // then never visited.
    fn(v, where);
    for (auto& member : v)
      if (member.is_structured()) each_list(member, where + "[]", fn);
  }
}

// The keys of the game's own warehouse and pet records.
constexpr std::string_view ITEM_KEYS[] = {"affixes",
                                          "aspd",
                                          "atk",
                                          "base_atk",
                                          "base_def",
                                          "base_hp",
                                          "boss_reduce",
                                          "can_enhance",
                                          "count",
                                          "crit",
                                          "crit_dmg",
                                          "def",
                                          "desc",
                                          "dodge",
                                          "effect_type",
                                          "effect_value",
                                          "enhance_level",
                                          "equip_slot",
                                          "equipped",
                                          "exp_rate",
                                          "hit",
                                          "hp",
                                          "id",
                                          "is_divine",
                                          "jump_chance",
                                          "level",
                                          "main_attr_display",
                                          "max_level",
                                          "max_stack",
                                          "name",
                                          "player_level",
                                          "quality",
                                          "reduce",
                                          "stackable",
                                          "sub_attr2_display",
                                          "sub_attr_display",
                                          "type",
                                          "vampire"};
template <std::size_t N>
bool known(const std::string_view (&keys)[N], std::string_view key) {
  for (std::string_view k : keys)
    if (k == key) return true;
  return false;
}

bool item_key(std::string_view key) { return known(ITEM_KEYS, key); }

// The size of the entry in compact JSON: the 4 stands for two quotes, a colon and a comma. Key
// "foo" with value 12 counts 3 + 2 + 4 = 9 bytes, as in "foo":12, with its comma.
std::size_t entry_bytes(const std::string& key, const ordered_json& value) {
  return key.size() + dump_sorted(value).size() + 4;
}

// The unknown keys of `record` past the budget, in file order.
template <class Own>
std::vector<std::string> over_budget(const ordered_json& record, Own own) {
  std::vector<std::string> out;
  std::size_t used = 0;
  for (const auto& [key, value] : record.items()) {
    if (own(key)) continue;
    // A key that goes over still adds to `used`, so every unknown key after it is over too,
    // however small. With entries of 600, 500 and 10 bytes the sums are 600, 1100 and 1110: the
    // first stays, the other two are listed. A sum of exactly 1024 still fits.
    used += entry_bytes(key, value);
    if (used > RECORD_UNKNOWN_BYTES) out.push_back(key);
  }
  return out;
}

// The pet records of a save, when it has them.
template <class Json>
Json* pet_records(Json& save) {
  // Works for a const and a mutable save alike. The pointer returned points into `save`, and is
  // null when either level is missing or not an object.
  const auto pd = save.find("pet_data");
  if (pd == save.end() || !pd->is_object()) return nullptr;
  const auto pets = pd->find("pets");
  return pets != pd->end() && pets->is_object() ? &*pets : nullptr;
}

// Drops the unknown keys past the budget from every object record of `records`.
template <class Records, class Own>
std::size_t trim(Records& records, Own own) {
  std::size_t dropped = 0;
  // Iterating a JSON array or object this way yields its values, so the same loop serves the
  // warehouse list and the pet map.
  for (auto& record : records) {
    if (!record.is_object()) continue;
    // over_budget() returns copies of the keys, so erasing does not disturb a walk over the record
    // in progress.
    for (const std::string& key : over_budget(record, own)) {
      record.erase(key);
      ++dropped;
    }
  }
  return dropped;
}

}  // namespace

std::size_t trim_unknown_keys(ordered_json& save,
                              const std::function<void(std::string_view)>& log) {
  std::size_t items = 0;
  if (const auto list = save.find("warehouse_items"); list != save.end() && list->is_array())
    items = trim(*list, item_key);
  if (items && log)
    log(fmt::format("[SaveSystem] 仓库条目中丢弃 {} 个未知的键（每条最多保留 {} 字节）", items,
                    RECORD_UNKNOWN_BYTES));
  std::size_t pets = 0;
  if (ordered_json* records = pet_records(save)) pets = trim(*records, PetRecord::is_own_key);
  if (pets && log)
    log(fmt::format("[SaveSystem] 宠物记录中丢弃 {} 个未知的键（每只最多保留 {} 字节）", pets,
                    RECORD_UNKNOWN_BYTES));
  return items + pets;
}

// Uses the same over_budget() as the trimming but changes nothing. Warehouse records are looked at
// first, and the first hit ends the search.
std::string unknown_keys_over_budget(const ordered_json& save) {
  if (const auto list = save.find("warehouse_items"); list != save.end() && list->is_array()) {
    for (std::size_t i = 0; i < list->size(); ++i)
      if ((*list)[i].is_object() && !over_budget((*list)[i], item_key).empty())
        return fmt::format("warehouse_items[{}]", i);
  }
  if (const ordered_json* records = pet_records(save)) {
    for (const auto& [id, pet] : records->items())
      if (pet.is_object() && !over_budget(pet, PetRecord::is_own_key).empty())
        return fmt::format("pet_data.pets.{}", id);
  }
  return {};
}

std::optional<Overrun> scan_text(std::string_view t) {
  // The same names as overruns() gives: "pet_data.pets", "warehouse_items",
  // "warehouse_items[].affixes". The text need not be valid: the parser judges that later.
  struct Open {
    std::string where;
    bool array = false;
    std::size_t limit = 0;
    std::size_t members = 0;
  };
  // The brackets open at this point, outermost first. Closing brackets are not matched by kind,
  // and a stray one with nothing open is passed over.
  std::vector<Open> stack;
  std::string key;
  // Makes each member count once: in [1,23] the 1 and the 2 are counted, while the 3 finds the
  // flag already cleared. In an object the key takes the count, so its value adds nothing.
  bool expect_member = false;  // right after an opening bracket or a comma
  // The first list over its bound is counted to its end, so that the player reads how many
  // it holds; the pass ends there.
  std::size_t over_depth = 0;
  const auto count = [&] {
    expect_member = false;
    if (stack.empty()) return;
    Open& o = stack.back();
    // Holds the stack depth of that list, counted from 1, with 0 for none. Once set it stays, so a
    // longer list nested inside cannot replace it.
    if (++o.members > o.limit && over_depth == 0) over_depth = stack.size();
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == ':') continue;
    if (c == ',') {
      expect_member = true;
    } else if (c == '}' || c == ']') {
      if (!stack.empty()) {
        if (stack.size() == over_depth) {
          const Open& o = stack.back();
          return Overrun{o.where, o.members, o.limit};
        }
        stack.pop_back();
      }
      expect_member = false;
    } else if (c == '"') {
      // A backslash steps over the character after it, so an escaped quote does not end the
      // string. The step can run past the end of the text, hence the std::min below.
      std::size_t end = i + 1;
      while (end < t.size() && t[end] != '"') end += t[end] == '\\' ? 2 : 1;
      // Worked out before count(), which clears expect_member.
      const bool is_key = expect_member && !stack.empty() && !stack.back().array;
      if (expect_member) count();
      if (is_key) key.assign(t.substr(i + 1, std::min(end, t.size()) - i - 1));
      i = end;
    } else if (c == '{' || c == '[') {
      std::string where;
      if (!stack.empty()) {
        // This reference must not outlive the block: the push_back below may move the stack's
        // elements.
        const Open& up = stack.back();
        if (up.array) {
          // The new list is a member of its parent, so it is counted while the parent is still on
          // top of the stack. In an object its key was counted already.
          if (expect_member) count();
          where = up.where + "[]";
        } else {
          where = up.where.empty() ? key : up.where + "." + key;
        }
      }
      // The outermost bracket has no bound. The limit is read before `where` is moved into the
      // stack.
      const std::size_t limit = stack.empty() ? SIZE_MAX : limit_of(where);
      stack.push_back({std::move(where), c == '[', limit, 0});
      expect_member = true;
    } else if (expect_member && !stack.empty() && stack.back().array) {
      // A number, true, false or null in a list.
      count();
    }
  }
  // The text ended with the list still open, so the count is what was seen so far.
  if (over_depth > 0 && over_depth <= stack.size()) {
    const Open& o = stack[over_depth - 1];
    return Overrun{o.where, o.members, o.limit};
  }
  return std::nullopt;
}

std::vector<Overrun> overruns(const ordered_json& save) {
  std::vector<Overrun> out;
  each_list(save, {}, [&out](const ordered_json& list, const std::string& where) {
    const std::size_t limit = limit_of(where);
    // A list of exactly `limit` members passes.
    if (list.size() > limit) out.push_back({where, list.size(), limit});
  });
  return out;
}

std::string refusal_reason(const Overrun& o) {
  if (o.where == "pet_data.pets")
    return fmt::format("宠物数量超出上限（{}，最多 {}）", o.count, o.limit);
  if (o.where == "warehouse_items")
    return fmt::format("仓库物品数量超出上限（{}，最多 {}）", o.count, o.limit);
  return fmt::format("“{}”的条目数量超出上限（{}，最多 {}）", o.where, o.count, o.limit);
}

std::vector<Overrun> cut_to_bounds(ordered_json& save,
                                   const std::function<void(std::string_view)>& log) {
  std::vector<Overrun> cut;
  // Read before any list is cut. It stays empty when there is no such id or it is not a string,
  // and then the first `limit` pets are kept.
  std::string worn;
  if (const auto pd = save.find("pet_data"); pd != save.end() && pd->is_object())
    if (const auto id = pd->find("equipped_pet_id"); id != pd->end() && id->is_string())
      worn = id->get<std::string>();
  each_list(save, {}, [&](ordered_json& list, const std::string& where) {
    const std::size_t limit = limit_of(where);
    if (list.size() <= limit) return;
    // Recorded before the cut, so the count is what the save held, not what remains.
    cut.push_back({where, list.size(), limit});
    if (list.is_array()) {
      auto& a = list.get_ref<ordered_json::array_t&>();
      a.erase(a.begin() + static_cast<std::ptrdiff_t>(limit), a.end());
    } else {
      // The ordered object is a vector of pairs whose keys are const. Such pairs cannot be
      // assigned over each other, so the kept ones are built into a new vector and swapped in.
      auto& members = static_cast<Object::Container&>(list.get_ref<Object&>());
      // The worn pet stays, in the place of the last one kept.
      std::size_t worn_at = members.size();
      // The search starts at `limit`, since a worn pet before it is kept anyway; worn_at equal to
      // members.size() means no exchange is needed.
      if (where == "pet_data.pets" && !worn.empty())
        for (std::size_t i = limit; i < members.size(); ++i)
          if (members[i].first == worn) worn_at = i;
      Object::Container kept;
      kept.reserve(limit);
      for (std::size_t i = 0; i < limit; ++i) {
        // With a limit of 10000 and the worn pet at index 12000, the last kept place, 9999, takes
        // the pet from 12000, and the one that stood at 9999 is dropped.
        const std::size_t from = i + 1 == limit && worn_at < members.size() ? worn_at : i;
        kept.emplace_back(members[from].first, std::move(members[from].second));
      }
      members.swap(kept);
    }
    if (log)
      log(fmt::format("[SaveSystem] “{}”有 {} 条，超出上限 {}，只载入前 {} 条", where,
                      cut.back().count, limit, limit));
  });
  return cut;
}

}  // namespace idle::SaveLimits
