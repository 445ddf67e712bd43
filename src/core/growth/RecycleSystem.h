// Recycling ("回收"): recycle points, earned only by rebirth, buy levels of ten recycle
// attributes. The points and levels live in PlayerData; this service holds the table,
// prices, the purchase and the recycle screen's rules.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/growth/GrowthText.h"

namespace idle {

class PlayerData;
struct Feedback;

struct RecycleRow {
  const char* key;
  std::int64_t max;               // -1 none
  std::int64_t per_level_tenths;  // gain of one level in tenths (0.1 -> 1)
  const char* display;
  const char* unit;
  Color color;
  bool percent;  // the summary shows "%"
};

class RecycleSystem {
 public:
  static const std::array<RecycleRow, 10> RECYCLE_CONFIG;

  RecycleSystem(PlayerData& player, const Feedback& feedback)
      : player_(player), feedback_(feedback) {}

  static const RecycleRow* find_row(std::string_view key);

  std::int64_t get_recycle_level(std::string_view key) const;
  std::int64_t get_recycle_cost_for_attr(std::string_view key) const;
  std::int64_t get_recycle_total_cost(std::string_view key, std::int64_t amount) const;
  // Buys up to `amount` levels (lowered to the cap); shows nothing itself.
  bool add_recycle(std::string_view key, std::int64_t amount = 1);

  // --- the recycle screen -------------------------------------------------------------
  bool row_buyable(std::string_view key) const;
  std::string row_level_label(std::string_view key) const;
  std::vector<SummaryEntry> summary() const;
  // " + " or "确定" on a row; returns the levels bought (0 when refused).
  std::int64_t press_row(std::string_view key, std::string_view input_text);

 private:
  static std::int64_t price_at(std::int64_t level);
  PlayerData& player_;
  const Feedback& feedback_;
};

}  // namespace idle
