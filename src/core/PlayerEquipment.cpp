// The hero's side of the worn equipment: summing the worn pieces into the equipment fields,
// and the refresh of divine pieces at a level-up.
#include <string>

#include "core/Game.h"
#include "core/PlayerData.h"
#include "platform/Numbers.h"

namespace idle {

void PlayerData::apply_equipment_attributes(const std::map<std::string, double>& totals) {
  drop_atk = drop_def = drop_hp = drop_crit = drop_crit_dmg = 0;
  drop_hit = drop_dodge = drop_reduce = drop_vampire = 0;
  drop_percent_atk = drop_percent_def = drop_percent_hp = 0;
  divine_percent_crit = divine_percent_crit_dmg = divine_percent_hit = 0.0;
  divine_percent_dodge = divine_percent_reduce = divine_percent_vampire = 0.0;

  auto add_whole = [](std::int64_t& field, double v) {
    field = trunc_int(static_cast<double>(field) + v);
  };
  for (const auto& [key, v] : totals) {
    if (key == "atk")
      add_whole(drop_atk, v);
    else if (key == "def")
      add_whole(drop_def, v);
    else if (key == "hp")
      add_whole(drop_hp, v);
    else if (key == "crit")
      add_whole(drop_crit, v);
    else if (key == "crit_dmg")
      add_whole(drop_crit_dmg, v);
    else if (key == "hit")
      add_whole(drop_hit, v);
    else if (key == "dodge")
      add_whole(drop_dodge, v);
    else if (key == "reduce")
      add_whole(drop_reduce, v);
    else if (key == "vampire")
      add_whole(drop_vampire, v);
    else if (key == "%atk")
      add_whole(drop_percent_atk, v);
    else if (key == "%def")
      add_whole(drop_percent_def, v);
    else if (key == "%hp")
      add_whole(drop_percent_hp, v);
    else if (key == "%crit")
      divine_percent_crit += v;
    else if (key == "%crit_dmg")
      divine_percent_crit_dmg += v;
    else if (key == "%hit")
      divine_percent_hit += v;
    else if (key == "%dodge")
      divine_percent_dodge += v;
    else if (key == "%reduce")
      divine_percent_reduce += v;
    else if (key == "%vampire")
      divine_percent_vampire += v;
    // Keys outside the table are ignored.
  }
  recalc_stats();
}

void PlayerData::_refresh_equipment_stats() {
  // The warehouse fills this in: rewrite the divine pieces for the new level, then hand the
  // worn pieces to apply_equipment_attributes. Without a warehouse there is nothing to do.
}

}  // namespace idle
