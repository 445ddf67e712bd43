// The hero's side of the worn equipment: summing the worn pieces into the equipment
// fields, and the rewrite of divine pieces at a level-up.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/hero/PlayerData.h"
#include "core/items/EquipmentData.h"
#include "core/items/ItemRecord.h"
#include "core/items/Warehouse.h"
#include "platform/Numbers.h"

namespace idle {

namespace {

// The keys the equipment fields are made of, plain then percent.
constexpr std::array<std::string_view, 9> kAttrs{"atk", "def",   "hp",     "crit",   "crit_dmg",
                                                 "hit", "dodge", "reduce", "vampire"};
constexpr std::size_t kKeys = 2 * kAttrs.size();
using Totals = std::array<double, kKeys>;

// The slot of key ("%" + attr when percent); an attr that itself starts with "%" names the
// percent key as well, as the key text does.
std::size_t key_index(std::string_view attr, bool percent) {
  if (!percent && !attr.empty() && attr.front() == '%') {
    attr.remove_prefix(1);
    percent = true;
  }
  for (std::size_t i = 0; i < kAttrs.size(); ++i)
    if (kAttrs[i] == attr) return percent ? kAttrs.size() + i : i;
  return kKeys;  // not one of ours: ignored
}

}  // namespace

void PlayerData::apply_equipment_attributes(const std::vector<ItemRecord>& equipment_list) {
  std::vector<const ItemRecord*> worn;
  for (const ItemRecord& item : equipment_list)
    if (item.equipped()) worn.push_back(&item);
  apply_equipment_attributes(worn);
}

void PlayerData::apply_equipment_attributes(const std::vector<const ItemRecord*>& worn) {
  // Each piece's own figures first (a later figure of a key replaces an earlier one), then
  // summed over the pieces in slot order.
  Totals totals{};
  for (const ItemRecord* item : worn) {
    std::array<std::optional<std::int64_t>, kKeys + 1> own{};
    EquipmentData::visit_total_attributes(
        *item, level_, rebirth_count_,
        [](void* c, std::string_view attr, bool percent, std::int64_t v) {
          (*static_cast<decltype(own)*>(c))[key_index(attr, percent)] = v;
        },
        &own);
    for (std::size_t k = 0; k < kKeys; ++k)
      if (own[k]) totals[k] += static_cast<double>(*own[k]);
  }
  _apply_equipment_totals(totals);
}

void PlayerData::apply_equipment_attributes(const std::map<std::string, double>& totals) {
  Totals t{};
  for (const auto& [key, v] : totals) {
    const std::size_t k = key_index(key, false);
    if (k < kKeys) t[k] = v;  // keys outside the table are ignored
  }
  _apply_equipment_totals(t);
}

void PlayerData::_apply_equipment_totals(const std::array<double, 18>& totals) {
  auto add_whole = [](std::int64_t& field, double v) {
    field = trunc_int(static_cast<double>(field) + v);
  };
  std::int64_t* plain[] = {&drop_atk_, &drop_def_,   &drop_hp_,     &drop_crit_,   &drop_crit_dmg_,
                           &drop_hit_, &drop_dodge_, &drop_reduce_, &drop_vampire_};
  for (std::size_t i = 0; i < kAttrs.size(); ++i) {
    *plain[i] = 0;
    add_whole(*plain[i], totals[i]);
  }
  drop_percent_atk_ = drop_percent_def_ = drop_percent_hp_ = 0;
  add_whole(drop_percent_atk_, totals[kAttrs.size() + 0]);
  add_whole(drop_percent_def_, totals[kAttrs.size() + 1]);
  add_whole(drop_percent_hp_, totals[kAttrs.size() + 2]);
  divine_percent_crit_ = 0.0 + totals[kAttrs.size() + 3];
  divine_percent_crit_dmg_ = 0.0 + totals[kAttrs.size() + 4];
  divine_percent_hit_ = 0.0 + totals[kAttrs.size() + 5];
  divine_percent_dodge_ = 0.0 + totals[kAttrs.size() + 6];
  divine_percent_reduce_ = 0.0 + totals[kAttrs.size() + 7];
  divine_percent_vampire_ = 0.0 + totals[kAttrs.size() + 8];
  recalc_stats();
}

void PlayerData::_refresh_equipment_stats() {
  Warehouse& wh = game_.get_warehouse();
  const std::int64_t eff = std::min(level_, EquipmentData::divine_level_cap(rebirth_count_));
  wh.rewrite_divine_pieces([eff](ItemRecord& item) { _refresh_divine_item(item, eff); });
  apply_equipment_attributes(wh.worn_items());
  wh.entries_changed();
}

void PlayerData::_refresh_divine_item(ItemRecord& item, std::int64_t eff) {
  const EquipTypeConfig* t = EquipmentData::find_type(item.type());
  if (!t) return;
  // The stored figure is only the "当前" value of a comparison; what the piece gives is
  // worked out afresh by get_total_attributes.
  double raw = 0.0;
  if (t->name == "项链")
    raw = (std::floor(static_cast<double>(eff) / 100.0) * 5 + 10) * 5.0;
  else
    raw = static_cast<double>(eff) * static_cast<double>(t->main_base) * 5.0;
  std::int64_t main = std::max<std::int64_t>(1, round_half_away(raw));
  const std::int64_t L = item.enhance_level();
  if (L > 0) main = EquipmentData::enhanced_value(main, L);
  const std::string key(t->main_attr);
  item.set(key, main);
  item.set("base_" + key, main);
  item.set("level", eff);

  auto it = item.json().find("affixes");
  if (it == item.json().end() || !it->is_array()) return;
  for (Json& a : *it) {
    if (!a.is_object()) continue;
    std::int64_t v = json_int(a.value("value", Json(0)), 0);
    if (auto b = a.find("base_value"); b != a.end() && b->is_number()) v = json_int(*b, v);
    a["value"] = std::max<std::int64_t>(1, v);
  }
}

}  // namespace idle
