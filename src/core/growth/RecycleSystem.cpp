// Recycle prices, the purchase, and the recycle screen's rules.
#include "core/growth/RecycleSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/feedback/Feedback.h"
#include "core/growth/AmountInput.h"
#include "core/hero/PlayerData.h"
#include "platform/Numbers.h"

namespace idle {

using namespace AttrColors;

// Sells attribute levels for recycle points; PlayerData holds both, so nothing is cached here and
// queries read the player afresh. A press runs from press_row, which reads the amount, cuts it to
// the cap and names a refusal in a toast, to add_recycle, which tests cap and points again before
// it buys and recalculates the stats. Both take the price from get_recycle_total_cost, so the cost
// shown in a refusal is the one a purchase would charge. Gains are held in tenths, which keeps
// steps of 0.1 in integers.
const std::array<RecycleRow, 10> RecycleSystem::RECYCLE_CONFIG{{
    {"recycle_atk", -1, 2000, "攻击", "+200", ATK, false},
    {"recycle_def", -1, 500, "防御", "+50", DEF, false},
    {"recycle_hp", -1, 5000, "血量", "+500", HP, false},
    {"recycle_hit", 100, 1, "命中", "+0.1%", GREEN, true},
    {"recycle_dodge", 100, 1, "闪避", "+0.1%", GREEN, true},
    {"recycle_reduce", 100, 1, "减伤", "+0.1%", GREEN, true},
    {"recycle_crit", 100, 1, "暴击率", "+0.1%", GOLD, true},
    {"recycle_crit_dmg", -1, 10, "暴击伤害", "+1%", GOLD, false},
    {"recycle_exp_rate", 100, 20, "经验倍率", "+2%", PURPLE, true},
    {"recycle_aspd", 50, 10, "攻击速度", "+1%", PURPLE, true},
}};

const RecycleRow* RecycleSystem::find_row(std::string_view key) {
  for (const auto& row : RECYCLE_CONFIG)
    if (key == row.key) return &row;
  return nullptr;
}

// Price of the step from this level to the next: 1000 at level 0, 3000 at level 2, 5000 from level
// 4 on. A negative level is priced as level 0.
std::int64_t RecycleSystem::price_at(std::int64_t level) {
  return std::min<std::int64_t>(1000 + 1000 * std::max<std::int64_t>(level, 0), 5000);
}

std::int64_t RecycleSystem::get_recycle_level(std::string_view key) const {
  const auto& m = player_.recycle_attrs();
  // A key absent from the map counts as level 0 and still gets a price, whereas add_recycle
  // refuses it.
  auto it = m.find(std::string(key));
  return it == m.end() ? 0 : it->second;
}

std::int64_t RecycleSystem::get_recycle_cost_for_attr(std::string_view key) const {
  return price_at(get_recycle_level(key));
}

std::int64_t RecycleSystem::get_recycle_total_cost(std::string_view key,
                                                   std::int64_t amount) const {
  // The price is flat from level 4 on: sum the rising part, multiply the rest.
  std::int64_t level = get_recycle_level(key);
  std::int64_t total = 0;
  // From level 2, five levels cost 3000 + 4000 in this loop and 3 * 5000 below it, 22000 in all.
  // The 5000 must match the ceiling in price_at: with a larger number here the loop would run once
  // per requested level.
  while (amount > 0 && price_at(level) < 5000) {
    total += price_at(level);
    ++level;
    --amount;
  }
  if (amount > 0) total = sat_add(total, sat_mul(amount, 5000));
  return total;
}

bool RecycleSystem::add_recycle(std::string_view key, std::int64_t amount) {
  const auto& attrs = player_.recycle_attrs();
  auto it = attrs.find(key);
  if (it == attrs.end()) return false;
  const RecycleRow* row = find_row(key);
  const std::int64_t cap = row ? row->max : -1;
  const std::int64_t level = it->second;
  if (cap >= 0 && level >= cap) return false;
  std::int64_t actual = amount;
  // At level 95 of 100, a request for 20 is cut to 5, and only those 5 are priced and charged.
  if (cap >= 0) actual = std::min(actual, cap - level);
  if (actual <= 0) return false;
  const std::int64_t cost = get_recycle_total_cost(key, actual);
  auto& player = player_;
  if (player.recycle_points() < cost) return false;
  player.buy_recycle_attr(key, actual, cost);
  player.recalc_stats();
  return true;
}

// Answers for one level at the current price; press_row can still refuse a larger typed amount.
bool RecycleSystem::row_buyable(std::string_view key) const {
  const RecycleRow* row = find_row(key);
  if (row == nullptr) return false;
  const std::int64_t level = get_recycle_level(key);
  const bool below_cap = row->max < 0 || level < row->max;
  return player_.recycle_points() >= price_at(level) && below_cap;
}

std::string RecycleSystem::row_level_label(std::string_view key) const {
  const RecycleRow* row = find_row(key);
  return level_label(get_recycle_level(key), row ? row->max : -1);
}

std::vector<SummaryEntry> RecycleSystem::summary() const {
  std::vector<SummaryEntry> out;
  for (const auto& row : RECYCLE_CONFIG) {
    const std::int64_t level = get_recycle_level(row.key);
    const char* pct = row.percent ? "%" : "";
    if (level == 0) {
      out.push_back({fmt::format("{} +0{}", row.display, pct), GREY});
    } else {
      const std::string v = tenths_text(sat_mul(level, row.per_level_tenths));
      out.push_back({fmt::format("{} +{}{}", row.display, v, pct), row.color});
    }
  }
  return out;
}

std::int64_t RecycleSystem::press_row(std::string_view key, std::string_view input_text) {
  const RecycleRow* row = find_row(key);
  if (row == nullptr) return 0;
  std::int64_t actual = read_amount_input(input_text);
  const std::int64_t level = get_recycle_level(key);
  if (row->max >= 0) {
    if (level >= row->max) {
      feedback_.toasts.show_error("已达最高等级");
      return 0;
    }
    actual = std::min(actual, row->max - level);
  }
  // A capped row has room for at least one level here, so only an input amount below 1 gets this
  // far.
  if (actual <= 0) {
    feedback_.toasts.show_error("已达最高等级");
    return 0;
  }
  const std::int64_t cost = get_recycle_total_cost(key, actual);
  if (player_.recycle_points() < cost) {
    feedback_.toasts.show_error("回收点不足", fmt::format("需要 {} 点", cost));
    return 0;
  }
  if (!add_recycle(key, actual)) {
    feedback_.toasts.show_error("加点失败");
    return 0;
  }
  feedback_.force_refresh_ui();
  // The four 0.1 attributes show their decimal; the others are whole.
  const std::int64_t tenths = sat_mul(row->per_level_tenths, actual);
  // Three levels of a 0.1 row make 3 tenths and need the decimal; three levels of recycle_aspd
  // make 30 tenths, shown as 3. The division is exact because the other rows gain multiples of ten
  // tenths.
  const std::string gain =
      row->per_level_tenths == 1 ? tenths_fixed(tenths) : fmt::format("{}", tenths / 10);
  feedback_.toasts.show("加点成功", fmt::format("{} +{}", row->display, gain), row->color);
  return actual;
}

}  // namespace idle
