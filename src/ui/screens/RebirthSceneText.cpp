/*
 * Turns the rebirth's levels, points and bonus into the texts and colours the screen shows. The
 * functions only read what they are given and keep nothing between calls, so the screen can call
 * them at every redraw.
 */
#include "ui/screens/RebirthSceneText.h"

#include <fmt/format.h>

#include "core/growth/RebirthSystem.h"
#include "core/hero/PlayerData.h"
#include "platform/Numbers.h"

namespace idle::ui {

std::string rebirth_row_level_label(const RebirthSystem& rebirth, std::string_view key) {
  return level_label(rebirth.get_attr_level(key), rebirth.get_attr_max(key));
}

bool rebirth_row_label_green(const RebirthSystem& rebirth, const PlayerData& hero,
                             std::string_view key) {
  const RebirthLimit* row = RebirthSystem::find_limit(key);
  if (row == nullptr) return false;
  // A negative max means no cap. With a max of 10, level 9 still counts as below it and level 10
  // does not.
  const bool below_cap = row->max < 0 || rebirth.get_attr_level(key) < row->max;
  return hero.rebirth_points() > 0 && below_cap;
}

std::vector<SummaryEntry> rebirth_summary(const RebirthSystem& rebirth) {
  std::vector<SummaryEntry> out;
  for (const auto& row : RebirthSystem::REBIRTH_LIMITS) {
    const std::string_view key = row.key;
    const std::int64_t level = rebirth.get_attr_level(key);
    const std::int64_t v = sat_mul(level, row.per_level);
    if (key == "jump_chance") {
      // This attribute shows ten percent per level and ignores per_level: level 3 reads "+30%".
      if (level > 0)
        out.push_back({fmt::format("{} +{}%", row.summary_name, sat_mul(level, 10)), row.color});
      else
        out.push_back({fmt::format("{} +0%", row.summary_name), AttrColors::GREY});
    } else if (v > 0) {
      // The one attribute written as a reduction: a value of 5 reads "-5".
      const char* sign = key == "boss_reduce" ? "-" : "+";
      out.push_back({fmt::format("{} {}{}", row.summary_name, sign, v), row.color});
    } else {
      out.push_back({fmt::format("{} 0", row.summary_name), AttrColors::GREY});
    }
  }
  return out;
}

std::array<std::string, 2> rebirth_bonus_lines(const RebirthSystem& rebirth, NumberStyle style) {
  // The crit rate is turned into whole tenths below: 0.30000000000000004 times 10 rounds to 3.
  const RebirthBonus b = rebirth.get_rebirth_bonus();
  // Repeated +0.1 drifts (0.30000000000000004); the screen shows at most one decimal.
  const std::string crit = tenths_text(round_half_away(b.crit * 10.0));
  return {fmt::format("永久加成: 攻击+{} | 防御+{} | 血量+{}", format_number(b.atk, style),
                      format_number(b.def, style), format_number(b.hp, style)),
          fmt::format("暴击率+{}% | 暴击伤害+{}%", crit, b.crit_dmg)};
}

}  // namespace idle::ui
