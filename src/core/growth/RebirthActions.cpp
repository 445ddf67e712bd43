// What the player does on the rebirth screen, as rules: allocating points from a row's
// input, the rebirth button with its cooldown, and the point reset ("洗点"). Each has a
// check a screen can ask (to grey a button) and the action that runs the same check.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/feedback/Feedback.h"
#include "core/growth/AmountInput.h"
#include "core/growth/RebirthSystem.h"
#include "core/hero/PlayerData.h"
#include "platform/Numbers.h"

namespace idle {

std::int64_t RebirthSystem::allocate_from_input(std::string_view key, std::string_view input_text) {
  const RebirthLimit* row = find_limit(key);
  if (row == nullptr) return 0;
  const std::int64_t wanted = read_amount_input(input_text);
  const std::int64_t actual = std::min(wanted, get_max_addable(key));
  if (actual <= 0) {
    from_.feedback.toasts.show_error("无法加点", "转生点不足或已达上限");
    return 0;
  }
  if (!add_rebirth_attr(key, actual)) {
    from_.feedback.toasts.show_error("加点失败", "转生点不足或已达上限");
    return 0;
  }
  from_.feedback.toasts.show("加点成功", fmt::format("{} +{}", row->display, actual), row->color);
  return actual;
}

// --- the rebirth button and its cooldown --------------------------------------------------

double RebirthSystem::rebirth_cooldown() const {
  if (cooldown_timer_ == 0) return 0.0;
  return std::max(0.0, cooldown_end_ - from_.scheduler.now());
}

RebirthSystem::ButtonState RebirthSystem::rebirth_button() const {
  if (cooldown_running()) {
    // Timer sums drift by a few ulps; a redraw on the whole second must not read 10s as 11s.
    const auto s = static_cast<std::int64_t>(std::ceil(rebirth_cooldown() - 1e-6));
    return {false, fmt::format("冷却中 {}s", std::max<std::int64_t>(s, 1))};
  }
  if (can_rebirth()) {
    // A rebirth under way or a fallen hero: the button says why it is dark.
    const ActionResult fight = from_.fight.check(FightEntry::confirm_rebirth);
    if (!fight.ok) return {false, fight.toast_text};
    return {true, "可转生"};
  }
  return {false, fmt::format("需要 {} 级", get_required_level())};
}

bool RebirthSystem::press_rebirth() const {
  return can_rebirth() && !cooldown_running() && from_.fight.allows(FightEntry::confirm_rebirth);
}

std::vector<std::string> RebirthSystem::rebirth_popup_lines() const {
  // The dungeon gains survive a rebirth, so the list has no line for them.
  return {"⚠️ 确认转生",
          "转生后将重置以下内容：",
          "• 等级重置为 1",
          "• 经验重置为 0",
          "• 仓库所有装备清空",
          "• 所有强化石清零",
          "本次转生获得：",
          fmt::format("• 转生点: {} 个", calculate_rebirth_points(from_.player.rebirth_count())),
          "• 攻击 +500",
          "• 防御 +100",
          "• 血量 +2000",
          "• 暴击率 +0.1%",
          "• 暴击伤害 +1%"};
}

bool RebirthSystem::confirm_rebirth() {
  if (cooldown_running()) return false;
  // The popup may have stood open while things moved on: an automatic rebirth, a fall.
  if (!from_.fight.admit(FightEntry::confirm_rebirth)) return false;
  if (!can_rebirth()) {
    from_.feedback.toasts.show_error("等级不足", fmt::format("需要 {} 级", get_required_level()));
    return false;
  }
  // The cooldown lives on the scheduler, so it keeps counting while the screen is hidden.
  cooldown_end_ = from_.scheduler.now() + REBIRTH_COOLDOWN_TIME;
  cooldown_timer_ = from_.scheduler.start_timer(REBIRTH_COOLDOWN_TIME, [this] {
    cooldown_timer_ = 0;
    cooldown_finished.emit();
  });
  const std::int64_t n = sat_add(from_.player.rebirth_count(), 1);
  perform_rebirth();
  from_.feedback.toasts.show_success("转生成功！", fmt::format("当前转生次数: {}", n));
  return true;
}

// --- the point reset ----------------------------------------------------------------------

std::int64_t RebirthSystem::allocated_sum() const {
  std::int64_t sum = 0;
  for (const auto& row : REBIRTH_LIMITS)
    sum = sat_add(sum, std::max<std::int64_t>(0, get_attr_level(row.key)));
  return sum;
}

RebirthSystem::ButtonState RebirthSystem::reset_button() const {
  if (allocated_sum() == 0) return {false, "无点数可洗"};
  // "副本中不可洗点" during a dungeon run, "转生中" during a rebirth.
  if (const ActionResult fight = from_.fight.check(FightEntry::reset_points); !fight.ok)
    return {false, fight.toast_text};
  const std::int64_t free_left = get_reset_free_count() - get_reset_used_count();
  if (free_left > 0) return {true, fmt::format("洗点 (剩余免费 {} 次)", free_left)};
  const std::int64_t cost = get_reset_cost();
  if (from_.player.get_diamond() < cost) return {false, fmt::format("洗点 (需要 {} 💎)", cost)};
  return {true, fmt::format("洗点 (消耗 {} 💎)", cost)};
}

std::optional<RebirthSystem::ResetPopup> RebirthSystem::press_reset() {
  const std::int64_t sum = allocated_sum();
  if (sum == 0) {
    from_.feedback.toasts.show_error("没有可重置的点数");
    return std::nullopt;
  }
  if (!from_.fight.admit(FightEntry::reset_points)) return std::nullopt;
  const std::int64_t cost = get_reset_cost();
  if (cost > 0 && from_.player.get_diamond() < cost) {
    from_.feedback.toasts.show_error("钻石不足", fmt::format("需要 {} 钻石", cost));
    return std::nullopt;
  }
  ResetPopup popup{sum, cost, {"⚠️ 确认洗点"}};
  if (cost == 0) {
    popup.lines.push_back(fmt::format("将重置所有已分配的转生点，共 {} 点（免费）", sum));
  } else {
    popup.lines.push_back(fmt::format("将重置所有已分配的转生点，共 {} 点", sum));
    popup.lines.push_back(fmt::format("消耗 {} 钻石", cost));
  }
  const std::int64_t free_left = get_reset_free_count() - get_reset_used_count();
  if (free_left > 0)
    popup.lines.push_back(fmt::format("剩余免费次数: {} 次", free_left));
  else
    popup.lines.push_back(fmt::format("下次洗点需消耗 {} 钻石", RESET_PRICE));
  return popup;
}

bool RebirthSystem::confirm_reset(const ResetPopup& popup) {
  PlayerData& hero = from_.player;
  // The popup may have stood open while a run or a rebirth began.
  if (!from_.fight.admit(FightEntry::reset_points)) return false;
  if (popup.cost > 0 && !hero.deduct_diamond(popup.cost)) {
    from_.feedback.toasts.show_error("钻石不足");
    return false;
  }
  std::int64_t sum = 0;
  for (const auto& row : REBIRTH_LIMITS) sum = sat_add(sum, hero.take_back_rebirth_attr(row.key));
  hero.finish_point_reset(sum);
  hero.recalc_stats();
  rebirth_attrs_changed.emit();
  if (popup.cost == 0)
    from_.feedback.toasts.show_success("洗点成功！", fmt::format("返还 {} 转生点（免费）", sum));
  else
    from_.feedback.toasts.show_success(
        "洗点成功！", fmt::format("返还 {} 转生点，消耗 {} 钻石", sum, popup.cost));
  return true;
}

}  // namespace idle
