// The achievements: a fixed table of goals over what the game already counts (the
// statistics, the hero's ledgers, the pets), each with its reward. Ids are stable strings:
// the save file keys its record by them, so a later table may add rows freely.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace idle {

// What an achievement measures. Each is a whole number that never falls in play (records,
// lifetime counters, levels bought for good).
enum class AchievementMetric {
  highest_stage,
  highest_level,
  rebirths,
  kills,
  bosses,
  tower_floor,  // the tower's highest cleared floor
  dungeon_runs,
  dungeon_sweeps,
  pets_hatched,
  drops_purple,  // pieces of each quality ever dropped
  drops_red,
  drops_gold,
  drops_divine,
  decomposed,
  diamonds_spent,
  temper_levels,   // levels of every temper row together
  recycle_levels,  // levels of every recycle row together
  vip_level,
  play_days,      // whole days of play time
  offline_hours,  // whole hours granted while the game was closed
};
inline constexpr std::size_t ACHIEVEMENT_METRIC_COUNT =
    static_cast<std::size_t>(AchievementMetric::offline_hours) + 1;

// A reward in the game's own currencies only.
struct AchievementReward {
  std::int64_t diamonds = 0;
  std::int64_t scrolls = 0;         // "副本卷轴"
  std::int64_t tower_resets = 0;    // "塔重置卷"
  std::int64_t enhance_stones = 0;  // "强化石"
  bool has_items() const { return scrolls > 0 || tower_resets > 0 || enhance_stones > 0; }
};

struct AchievementDef {
  std::string_view id;
  std::string_view category;
  std::string_view name;
  std::string_view goal;  // one line; the target as a figure is shown beside it
  AchievementMetric metric;
  std::int64_t target;
  AchievementReward reward;
};

namespace achievement_catalogue {

// Every row, grouped by category in the screen's order, each category's rows in the order
// they are reached.
std::span<const AchievementDef> all();
// The categories in the screen's order.
std::span<const std::string_view> categories();
// The row with this id, or nullptr.
const AchievementDef* find(std::string_view id);
// The reward as one line: "💎50 📜副本卷轴x5".
std::string reward_text(const AchievementReward& reward);
// The reward's worth in diamonds at the shop's prices (for the budget check and tools).
std::int64_t reward_worth(const AchievementReward& reward);

}  // namespace achievement_catalogue

}  // namespace idle
