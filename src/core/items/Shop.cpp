/*
 * Turns the text of a quantity field into a number and carries out a diamond purchase that ends as
 * one item handed to the warehouse. The text helpers keep no state. check_purchase is const and
 * decides the outcome and its status line; purchase runs that same check first, takes the diamonds
 * next and stores the item last.
 */
#include "core/items/Shop.h"

#include <fmt/format.h>

#include "core/feedback/Feedback.h"
#include "core/hero/PlayerData.h"
#include "core/items/ItemRecord.h"
#include "core/items/Warehouse.h"
#include "platform/Numbers.h"

namespace idle {

const ShopGood* Shop::find_good(std::string_view key) {
  for (const ShopGood& g : SHOP_ITEMS)
    if (g.key == key) return &g;
  return nullptr;
}

std::string Shop::price_text(const ShopGood& good) { return fmt::format("💎 {} 钻石", good.price); }

// "12a345" gives "1234": the letter is skipped and digits past the fourth are dropped.
std::string Shop::clean_quantity_text(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9' && out.size() < MAX_QUANTITY_CHARS) out.push_back(c);
  return out;
}

// "00" passes through unchanged here; parse_quantity still reads it as 1.
std::string Shop::quantity_text_on_blur(std::string_view text) {
  return text.empty() || text == "0" ? "1" : std::string(text);
}

std::int64_t Shop::parse_quantity(std::string_view text) {
  const std::string digits = clean_quantity_text(text);
  std::int64_t q = 0;
  for (char c : digits) q = q * 10 + (c - '0');  // at most four digits: no overflow
  return q <= 0 ? 1 : q;
}

PurchaseResult Shop::check_purchase(std::string_view key, std::int64_t quantity) const {
  PurchaseResult r;
  const ShopGood* good = find_good(key);
  // An unknown key returns the default result, before any quantity or status is set.
  if (!good) return r;
  const std::int64_t q = quantity <= 0 ? 1 : quantity;
  r.quantity = q;
  const std::int64_t cost = sat_mul(good->price, q);
  r.status_color = STATUS_ERROR;
  if (player_.get_diamond() < cost) {
    r.status = fmt::format("❌ 钻石不足！需要 {} 钻石（{}个）", cost, q);
    return r;
  }
  // One purchase lands in one stack but asks for a free slot per unit.
  const std::int64_t free = warehouse_.get_free_slots();
  if (free < q) {
    r.status = fmt::format("❌ 仓库空间不足！剩余 {} 格", free);
    return r;
  }
  r.ok = true;
  r.changed = true;
  r.status = fmt::format("✅ 购买成功！获得 {} x{}", good->name, q);
  r.status_color = STATUS_OK;
  return r;
}

PurchaseResult Shop::purchase(std::string_view key, std::int64_t quantity) {
  PurchaseResult r = check_purchase(key, quantity);
  if (!r.ok) return r;
  // Not null here: r.ok is set only after the same key was found.
  const ShopGood& good = *find_good(key);
  const std::int64_t q = r.quantity;
  // A fresh result replaces the prepared success text, and nothing has been stored yet.
  if (!player_.deduct_diamond(sat_mul(good.price, q))) return {};

  ItemRecord item;
  item.set("name", good.name);
  item.set("type", good.item_type);
  item.set("quality", good.quality);
  item.set("desc", good.desc);
  item.set("count", q);
  item.set("stackable", true);
  warehouse_.add_item(std::move(item));  // q free slots were checked

  feedback_.add_danmaku(fmt::format("🛒 购买 {} x{} 成功！", good.name, q), MESSAGE_COLOR);
  feedback_.force_refresh_ui();
  return r;
}

}  // namespace idle
