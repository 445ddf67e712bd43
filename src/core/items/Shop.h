// The diamond shop: four goods, each bought in any quantity for diamonds and stored as
// one stack. The quantity field's rules are here too, so the screen only forwards text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ActionResult.h"
#include "core/Palette.h"

namespace idle {

class PlayerData;
class Warehouse;
struct Feedback;

struct ShopGood {
  std::string_view key;
  std::string_view name;  // also the stored item's name
  std::string_view icon;  // shown when the picture does not load
  std::int64_t price;     // diamonds
  std::string_view desc;
  std::string_view quality;
  std::string_view item_type;
};

struct PurchaseResult : ActionResult {
  std::int64_t quantity = 1;  // what was asked for after the "at least 1" rule
};

class Shop {
 public:
  static constexpr std::array<ShopGood, 4> SHOP_ITEMS{{
      {"scroll", "副本卷轴", "📜", 5, "用于进入副本挑战", "紫", "消耗品"},
      {"god_stone", "神石", "💎", 5, "用于神器强化", "神器", "消耗品"},
      {"temper_stone", "锻体石", "🔥", 3, "用于锻体强化", "紫", "消耗品"},
      {"tower_reset", "塔重置卷", "🔄", 100, "重置千层塔扫荡次数", "金", "特殊"},
  }};
  static constexpr std::size_t MAX_QUANTITY_CHARS = 4;
  static constexpr Color STATUS_ERROR = palette::SOFT_RED;
  static constexpr Color STATUS_OK = palette::LIGHT_GREEN;
  static constexpr Color MESSAGE_COLOR = palette::GOLD;

  Shop(PlayerData& player, Warehouse& warehouse, const Feedback& feedback)
      : player_(player), warehouse_(warehouse), feedback_(feedback) {}

  static const ShopGood* find_good(std::string_view key);
  // "💎 5 钻石", the card's price line.
  static std::string price_text(const ShopGood& good);
  // The field after an edit: ASCII digits only, at most four of them.
  static std::string clean_quantity_text(std::string_view text);
  // The field after it loses focus: empty or "0" becomes "1".
  static std::string quantity_text_on_blur(std::string_view text);
  // The quantity a purchase uses: the field read as a whole number, 1 when that is 0 or
  // less (an empty field, "00").
  static std::int64_t parse_quantity(std::string_view text);

  // "购买": the status line and the message-bar line come back in the result.
  PurchaseResult check_purchase(std::string_view key, std::int64_t quantity) const;
  PurchaseResult purchase(std::string_view key, std::int64_t quantity);

 private:
  PlayerData& player_;
  Warehouse& warehouse_;
  const Feedback& feedback_;
};

}  // namespace idle
