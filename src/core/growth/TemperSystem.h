// Tempering ("锻体"): temper stones buy permanent levels of seven attributes. The levels
// live in PlayerData::temper_attrs; this service holds the table, the prices, the
// purchase, and the temper screen's rules (caps, the single purchase with its
// suggestion, the one-press temper) so the screen only renders.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/growth/GrowthText.h"

namespace idle {

class PlayerData;
class Warehouse;
class ToastSystem;

struct TemperRow {
  const char* key;
  const char* display;            // in the gain toast: "攻速 +1"
  std::int64_t per_level_tenths;  // stat gain of one level, in tenths (crit 0.2 -> 2)
  Color color;
  std::int64_t max_level;  // the screen's cap, -1 none
  const char* row_name;    // the screen's row name, padded with U+3000
  const char* unit;        // the screen's per-level gain text
  const char* summary_name;
  bool percent;  // summary shows "%"
};

class TemperSystem {
 public:
  static constexpr const char* STONE_NAME = "锻体石";
  static const std::array<TemperRow, 7> TEMPER_CONFIG;

  TemperSystem(PlayerData& player, Warehouse& warehouse, ToastSystem& toasts)
      : player_(player), warehouse_(warehouse), toasts_(toasts) {}

  static const TemperRow* find_row(std::string_view key);

  std::int64_t get_temper_level(std::string_view key) const;
  std::int64_t get_temper_cost(std::string_view key) const;
  std::int64_t get_temper_total_cost(std::string_view key, std::int64_t amount) const;
  // Takes the stones, then raises the level and recomputes; refusals change nothing.
  bool add_temper(std::string_view key, std::int64_t amount = 1);

  // --- the temper screen --------------------------------------------------------------
  std::int64_t stone_count() const;
  std::int64_t get_max_level(std::string_view key) const;
  // Green level label: stones on hand, the next price affordable, below the cap.
  bool row_buyable(std::string_view key) const;
  bool one_press_enabled() const;
  std::string row_level_label(std::string_view key) const;
  std::vector<SummaryEntry> summary() const;

  struct PressResult {
    bool bought = false;
    std::int64_t levels = 0;
    // Set when the stones buy fewer levels than asked: the number to write into the
    // row's input (with the "最多可加 {n} 级" toast).
    std::optional<std::int64_t> suggested;
  };
  // " + " or "确定" on a row, with the row's input text.
  PressResult press_row(std::string_view key, std::string_view input_text);
  // "一键锻体"; returns the number of levels bought.
  std::int64_t one_press();

  // How many levels `stones` buy from the current level (at most 100).
  std::int64_t affordable_levels(std::string_view key, std::int64_t stones) const;

 private:
  static std::int64_t price_at(std::int64_t level);
  std::string gain_text(const TemperRow& row, std::int64_t amount) const;

  PlayerData& player_;
  Warehouse& warehouse_;
  ToastSystem& toasts_;
};

}  // namespace idle
