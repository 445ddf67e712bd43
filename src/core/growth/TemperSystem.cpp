// Temper prices, the purchase, and the temper screen's rules.
#include "core/growth/TemperSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/feedback/ToastSystem.h"
#include "core/growth/AmountInput.h"
#include "core/hero/PlayerData.h"
#include "core/items/Warehouse.h"
#include "platform/Numbers.h"

namespace idle {

using namespace AttrColors;

// Table order is also the order in which the one-press temper examines the rows.
const std::array<TemperRow, 7> TemperSystem::TEMPER_CONFIG{{
    {"atk", "攻击", 2000, ATK, -1, "攻击　", "+200", "攻击", false},
    {"def", "防御", 500, DEF, -1, "防御　", "+50", "防御", false},
    {"hp", "血量", 10000, HP, -1, "血量　", "+1000", "血量", false},
    {"aspd", "攻速", 10, PURPLE, 50, "攻击速度", "+1%", "攻击速度", true},
    {"exp_rate", "经验倍率", 20, PURPLE, 25, "经验倍率", "+2%", "经验倍率", true},
    {"crit", "暴击率", 2, GOLD, 100, "暴击率　", "+0.2%", "暴击率", true},
    {"crit_dmg", "暴击伤害", 10, GOLD, 100, "暴击伤害", "+1%", "暴击伤害", false},
}};

// Compares the text of the key, not the pointer. The result points into the static table, so it
// stays valid after the call; null means an unknown key, which callers must test for.
const TemperRow* TemperSystem::find_row(std::string_view key) {
  for (const auto& row : TEMPER_CONFIG)
    if (key == row.key) return &row;
  return nullptr;
}

// Stones for the step from this level to the next: 5 at level 0, 10 at level 1, 100 from level 19
// on. A negative level is priced as level 0.
std::int64_t TemperSystem::price_at(std::int64_t level) {
  return std::min<std::int64_t>(5 + 5 * std::max<std::int64_t>(level, 0), 100);
}

std::int64_t TemperSystem::get_temper_level(std::string_view key) const {
  const auto& m = player_.temper_attrs();
  auto it = m.find(std::string(key));
  return it == m.end() ? 0 : it->second;
}

std::int64_t TemperSystem::get_temper_cost(std::string_view key) const {
  return price_at(get_temper_level(key));
}

std::int64_t TemperSystem::get_temper_total_cost(std::string_view key, std::int64_t amount) const {
  // Prices stop rising at level 19, so sum the rising part and multiply the flat rest:
  // an idle-sim request for a billion levels must not loop a billion times.
  std::int64_t level = get_temper_level(key);
  std::int64_t total = 0;
  // From level 17, four levels cost 90 + 95 here and 2 * 100 below, 385 in all. The 100 must match
  // the ceiling in price_at, or the loop no longer stops where the price turns flat.
  while (amount > 0 && price_at(level) < 100) {
    total += price_at(level);
    ++level;
    --amount;
  }
  if (amount > 0) total = sat_add(total, sat_mul(amount, 100));
  return total;
}

// The amount is the number of levels just bought, not the level reached: three levels of crit give
// 6 tenths and keep the decimal, three of aspd give 30 tenths and show 3.
std::string TemperSystem::gain_text(const TemperRow& row, std::int64_t amount) const {
  const std::int64_t tenths = sat_mul(row.per_level_tenths, amount);
  // The critical rate is a real and always shows its decimal; the rest are whole.
  const std::string gain =
      std::string_view(row.key) == "crit" ? tenths_fixed(tenths) : fmt::format("{}", tenths / 10);
  return fmt::format("{} +{}", row.display, gain);
}

// Does not test the row's cap: press_row cuts the amount to it and one_press skips full rows, so a
// new caller has to do the same. Unlike add_recycle, it shows its own toasts for missing stones
// and for success.
bool TemperSystem::add_temper(std::string_view key, std::int64_t amount) {
  const TemperRow* row = find_row(key);
  if (row == nullptr) return false;
  // A zero or negative amount would cost nothing and lower the level.
  if (amount < 1) return false;
  const std::int64_t cost = get_temper_total_cost(key, amount);
  auto& wh = warehouse_;
  if (wh.get_item_count_by_name(STONE_NAME) < cost) {
    toasts_.show_error("锻体石不足", fmt::format("需要 {} 个", cost));
    return false;
  }
  // The stones go first and the level rises only once they are taken, so a failed removal leaves
  // the attribute as it was.
  if (!wh.remove_item_by_name(STONE_NAME, cost)) {
    toasts_.show_error("消耗失败");
    return false;
  }
  player_.raise_temper_attr(row->key, amount);
  player_.recalc_stats();
  toasts_.show(gain_text(*row, amount), "", row->color);
  return true;
}

// --- the temper screen ------------------------------------------------------------------

std::int64_t TemperSystem::stone_count() const {
  return warehouse_.get_item_count_by_name(STONE_NAME);
}

// Gives -1 both for a row without a cap and for an unknown key.
std::int64_t TemperSystem::get_max_level(std::string_view key) const {
  const TemperRow* row = find_row(key);
  return row ? row->max_level : -1;
}

bool TemperSystem::row_buyable(std::string_view key) const {
  const TemperRow* row = find_row(key);
  if (row == nullptr) return false;
  const std::int64_t stones = stone_count();
  const std::int64_t level = get_temper_level(key);
  const bool below_cap = row->max_level < 0 || level < row->max_level;
  return stones >= 1 && stones >= price_at(level) && below_cap;
}

// True as soon as one row is below its cap and its next level is affordable, the same two
// conditions one_press uses to pick a row.
bool TemperSystem::one_press_enabled() const {
  return std::any_of(TEMPER_CONFIG.begin(), TEMPER_CONFIG.end(),
                     [&](const TemperRow& r) { return row_buyable(r.key); });
}

std::string TemperSystem::row_level_label(std::string_view key) const {
  return level_label(get_temper_level(key), get_max_level(key));
}

std::vector<SummaryEntry> TemperSystem::summary() const {
  std::vector<SummaryEntry> out;
  for (const auto& row : TEMPER_CONFIG) {
    const std::int64_t level = get_temper_level(row.key);
    const char* pct = row.percent ? "%" : "";
    if (level == 0) {
      out.push_back({fmt::format("{} +0{}", row.summary_name, pct), GREY});
    } else {
      // Level 7 of crit is 7 * 2 = 14 tenths, a bonus of 1.4; level 3 of hp is 30000 tenths, or
      // 3000.
      const std::string v = tenths_text(sat_mul(level, row.per_level_tenths));
      out.push_back({fmt::format("{} +{}{}", row.summary_name, v, pct), row.color});
    }
  }
  return out;
}

// Counts how many levels the stones cover from the current one, buying nothing. At level 0 with 40
// stones it takes 5 + 10 + 15 = 30 and stops at 3, since the next 20 would pass 40. The limit of
// 100 bounds the loop however many stones there are. The cap is not looked at here.
std::int64_t TemperSystem::affordable_levels(std::string_view key, std::int64_t stones) const {
  std::int64_t level = get_temper_level(key);
  std::int64_t n = 0;
  std::int64_t spent = 0;
  while (n < 100 && spent + price_at(level) <= stones) {
    spent += price_at(level);
    ++level;
    ++n;
  }
  return n;
}

TemperSystem::PressResult TemperSystem::press_row(std::string_view key,
                                                  std::string_view input_text) {
  PressResult result;
  const TemperRow* row = find_row(key);
  if (row == nullptr) return result;
  std::int64_t actual = read_amount_input(input_text);
  const std::int64_t level = get_temper_level(key);
  if (row->max_level >= 0) {
    if (level >= row->max_level) {
      toasts_.show_error("已达最高等级");
      return result;
    }
    // Cut before pricing, so the cost covers only levels the row can still take: at level 45 of
    // 50, a request for 20 becomes 5.
    actual = std::min(actual, row->max_level - level);
  }
  const std::int64_t cost = get_temper_total_cost(key, actual);
  const std::int64_t stones = stone_count();
  if (stones < cost) {
    // The stones fall short of the already cut amount, so the suggestion is smaller than that
    // amount and cannot pass the cap. Nothing is bought on this path; the number is only handed
    // back in the result.
    const std::int64_t n = affordable_levels(key, stones);
    if (n > 0) {
      result.suggested = n;
      toasts_.show_info(fmt::format("最多可加 {} 级", n));
    } else {
      toasts_.show_error("锻体石不足", fmt::format("需要 {} 个", cost));
    }
    return result;
  }
  if (add_temper(key, actual)) {
    result.bought = true;
    result.levels = actual;
    toasts_.show("锻体成功", gain_text(*row, actual), row->color);
  } else {
    // For an amount below 1 this is the only message, because add_temper refuses it silently; when
    // the stones fail, its own toast comes first.
    toasts_.show_error("锻体失败");
  }
  return result;
}

// Buys one level at a time, up to 50 a press, each time the cheapest that is below its cap and
// affordable. With every row at level 0 and 20 stones, it raises atk, def, hp and aspd once each
// for 5 and then stops.
std::int64_t TemperSystem::one_press() {
  std::int64_t stones = stone_count();
  if (stones <= 0) {
    toasts_.show_error("没有锻体石");
    return 0;
  }
  std::int64_t bought = 0;
  for (int round = 0; round < 50; ++round) {
    const TemperRow* pick = nullptr;
    std::int64_t pick_price = 0;
    for (const auto& row : TEMPER_CONFIG) {
      const std::int64_t level = get_temper_level(row.key);
      if (row.max_level >= 0 && level >= row.max_level) continue;
      // Levels are read again each round because the last purchase raised one row's price.
      const std::int64_t price = price_at(level);
      if (price > stones) continue;
      if (pick == nullptr || price < pick_price) {  // ties keep the earlier row
        pick = &row;
        pick_price = price;
      }
    }
    if (pick == nullptr) break;
    if (!add_temper(pick->key, 1)) break;
    // Keeps the local count in step with the warehouse: add_temper charged this same price for its
    // single level.
    stones -= pick_price;
    ++bought;
  }
  if (bought > 0) {
    toasts_.show_success("锻体完成", fmt::format("共增加 {} 级", bought));
  } else {
    toasts_.show_info("无法锻体", "锻体石不足或已达上限");
  }
  return bought;
}

}  // namespace idle
