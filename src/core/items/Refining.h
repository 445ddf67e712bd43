// "洗炼": rerolling the affixes of a divine piece. Up to three affixes may be locked; a
// refine costs 1 + k "洗练石" and 20 × k diamonds for k locks, and every rerolled affix
// takes an attribute the piece did not have before. The lock flags belong to the popup
// (kept by position while it stays open) and are passed in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ActionResult.h"
#include "core/items/EquipmentData.h"

namespace idle {

class PlayerData;
class Rng;
class ToastSystem;
class Warehouse;

class Refining {
 public:
  static constexpr std::int64_t MAX_LOCKS = 3;
  static constexpr std::int64_t DIAMONDS_PER_LOCK = 20;

  static constexpr std::string_view TITLE = "✨ 神器洗炼";
  static constexpr std::string_view COST_LINE =
      "消耗: 基础1洗练石 + 锁定数×1洗练石 | 每锁定1词条消耗20钻石";
  static constexpr std::string_view WARNING = "⚠️ 最多锁定3个词条";
  static constexpr std::string_view LOCKED_MARK = "🔒";    // in gold
  static constexpr std::string_view UNLOCKED_MARK = "🔓";  // in grey

  Refining(PlayerData& player, Warehouse& warehouse, ToastSystem& toasts, Rng& rng)
      : player_(player), warehouse_(warehouse), toasts_(toasts), rng_(rng) {}

  // One check-box caption per affix, in list order: "{display} +{value}", then "%" only
  // when the affix says is_percent true.
  static std::vector<std::string> affix_rows(const ItemRecord& item);

  // The pool entries, in pool order, whose attribute no current affix has.
  static std::vector<AffixPoolEntry> available_pool(const ItemRecord& item);
  static std::int64_t lock_count(const ItemRecord& item, const std::vector<bool>& locks);
  static std::int64_t stone_cost(std::int64_t locks) { return 1 + locks; }
  static std::int64_t diamond_cost(std::int64_t locks) { return DIAMONDS_PER_LOCK * locks; }

  // The "洗炼" button: refused (with its toast) when no attribute is left to draw.
  ActionResult check_open(std::int64_t index) const;
  ActionResult open(std::int64_t index);

  // "确认洗炼" with one lock flag per affix position.
  ActionResult check_refine(std::int64_t index, const std::vector<bool>& locks) const;
  ActionResult refine(std::int64_t index, const std::vector<bool>& locks);

 private:
  PlayerData& player_;
  Warehouse& warehouse_;
  ToastSystem& toasts_;
  Rng& rng_;
};

}  // namespace idle
