// What the rebirth screen writes from the rebirth's state: a row's level label and its
// colour, the summary of every attribute, and the two lines of the permanent bonus.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/feedback/NumberFormat.h"
#include "core/growth/GrowthText.h"

namespace idle {
class PlayerData;
class RebirthSystem;
}  // namespace idle

namespace idle::ui {

// "等级: {level}/{max}", "/∞" without a cap.
std::string rebirth_row_level_label(const RebirthSystem& rebirth, std::string_view key);
// Green while a point is left and the row is below its cap.
bool rebirth_row_label_green(const RebirthSystem& rebirth, const PlayerData& hero,
                             std::string_view key);
// One entry per attribute in table order, grey at zero.
std::vector<SummaryEntry> rebirth_summary(const RebirthSystem& rebirth);
// "永久加成: ..." and "暴击率+...% | 暴击伤害+...%", figures in `style`.
std::array<std::string, 2> rebirth_bonus_lines(const RebirthSystem& rebirth, NumberStyle style);

}  // namespace idle::ui
