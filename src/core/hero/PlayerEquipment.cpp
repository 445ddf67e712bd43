// The hero's side of the worn equipment: summing the worn pieces into the equipment
// fields, and the rewrite of divine pieces at a level-up.
#include <cmath>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/hero/PlayerData.h"
#include "core/items/EquipmentData.h"
#include "core/items/ItemRecord.h"
#include "core/items/Warehouse.h"
#include "platform/Numbers.h"

namespace idle {

// Turns the worn equipment into the hero's equipment fields. The list overload adds up what each
// worn piece gives, by attribute key, and hands the map to the other overload, which rewrites the
// fields and recomputes the derived attributes. A level-up refresh first rewrites the divine
// pieces in the warehouse for the current level, then sends the whole warehouse through that same
// path, so both routes end in one recalculation.
void PlayerData::apply_equipment_attributes(const std::vector<ItemRecord>& equipment_list) {
  std::map<std::string, double> totals;
  for (const ItemRecord& item : equipment_list) {
    if (!item.equipped()) continue;
    for (const auto& [key, v] : EquipmentData::get_total_attributes(item, level_, rebirth_count_))
      totals[key] += static_cast<double>(v);
  }
  apply_equipment_attributes(totals);
}

// Every field starts again from 0, so an attribute absent from the totals loses its old bonus and
// applying the same totals twice doesn't double them.
void PlayerData::apply_equipment_attributes(const std::map<std::string, double>& totals) {
  drop_atk_ = drop_def_ = drop_hp_ = drop_crit_ = drop_crit_dmg_ = 0;
  drop_hit_ = drop_dodge_ = drop_reduce_ = drop_vampire_ = 0;
  drop_percent_atk_ = drop_percent_def_ = drop_percent_hp_ = 0;
  divine_percent_crit_ = divine_percent_crit_dmg_ = divine_percent_hit_ = 0.0;
  divine_percent_dodge_ = divine_percent_reduce_ = divine_percent_vampire_ = 0.0;

  // The fraction is dropped only here, after all pieces are summed: a total of 12.7 is stored as
  // 12. The "%" keys of the divine fields skip this and keep their fraction.
  auto add_whole = [](std::int64_t& field, double v) {
    field = trunc_int(static_cast<double>(field) + v);
  };
  for (const auto& [key, v] : totals) {
    if (key == "atk")
      add_whole(drop_atk_, v);
    else if (key == "def")
      add_whole(drop_def_, v);
    else if (key == "hp")
      add_whole(drop_hp_, v);
    else if (key == "crit")
      add_whole(drop_crit_, v);
    else if (key == "crit_dmg")
      add_whole(drop_crit_dmg_, v);
    else if (key == "hit")
      add_whole(drop_hit_, v);
    else if (key == "dodge")
      add_whole(drop_dodge_, v);
    else if (key == "reduce")
      add_whole(drop_reduce_, v);
    else if (key == "vampire")
      add_whole(drop_vampire_, v);
    else if (key == "%atk")
      add_whole(drop_percent_atk_, v);
    else if (key == "%def")
      add_whole(drop_percent_def_, v);
    else if (key == "%hp")
      add_whole(drop_percent_hp_, v);
    else if (key == "%crit")
      divine_percent_crit_ += v;
    else if (key == "%crit_dmg")
      divine_percent_crit_dmg_ += v;
    else if (key == "%hit")
      divine_percent_hit_ += v;
    else if (key == "%dodge")
      divine_percent_dodge_ += v;
    else if (key == "%reduce")
      divine_percent_reduce_ += v;
    else if (key == "%vampire")
      divine_percent_vampire_ += v;
    // Keys outside the table are ignored.
  }
  recalc_stats();
}

void PlayerData::_refresh_equipment_stats() {
  Warehouse& wh = game_.get_warehouse();
  // Unworn divine pieces are rewritten too, so they are up to date when put on later.
  for (std::int64_t i = 0; i < wh.get_item_count(); ++i) {
    ItemRecord& item = *wh.get_item(i);
    if (!item.is_divine()) continue;
    _refresh_divine_item(item, level_);
    wh.notify_item_updated(i);
  }
  apply_equipment_attributes(wh.entries());  // only the worn entries count
  wh.entries_changed();
}

void PlayerData::_refresh_divine_item(ItemRecord& item, std::int64_t player_level) {
  const EquipTypeConfig* t = EquipmentData::find_type(item.type());
  if (!t) return;
  // Levels above the cap for the current rebirth count add nothing to the piece.
  const std::int64_t eff = std::min(player_level, EquipmentData::divine_level_cap(rebirth_count_));
  // The stored figure is only the "当前" value of a comparison; what the piece gives is
  // worked out afresh by get_total_attributes.
  double raw = 0.0;
  // This type grows in steps of 100 levels: at 250 it gives (2 * 5 + 10) * 5 = 100. Others grow
  // with every level: 250 with a main_base of 3 gives 3750.
  if (t->name == "项链")
    raw = (std::floor(static_cast<double>(eff) / 100.0) * 5 + 10) * 5.0;
  else
    raw = static_cast<double>(eff) * static_cast<double>(t->main_base) * 5.0;
  std::int64_t main = std::max<std::int64_t>(1, round_half_away(raw));
  const std::int64_t L = item.enhance_level();
  // Enhancement goes on top of the figure just worked out from the level, not on the stored one,
  // so repeated refreshes don't compound it.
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
    // A numeric base_value wins over the current value, which puts the affix back to its base;
    // without one the value stays, raised to at least 1.
    if (auto b = a.find("base_value"); b != a.end() && b->is_number()) v = json_int(*b, v);
    a["value"] = std::max<std::int64_t>(1, v);
  }
}

}  // namespace idle
