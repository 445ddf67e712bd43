/*
 * Rerolls the unlocked affixes of a divine piece in exchange for wash stones and diamonds, both
 * priced by the number of locks. The check functions report what would happen and change nothing;
 * open and refine show the outcome as a toast. refine pays first, then finds the piece again,
 * draws new affixes from the pool and finally notifies the warehouse.
 */
#include "core/items/Refining.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/feedback/ToastSystem.h"
#include "core/hero/PlayerData.h"
#include "core/items/Warehouse.h"
#include "platform/Rng.h"

namespace idle {

namespace {
constexpr std::string_view kWashStone = "洗练石";
}

// Compares by attr against all current affixes, locked or not, so a reroll cannot bring back an
// attribute the piece had when the pool was built.
std::vector<AffixPoolEntry> Refining::available_pool(const ItemRecord& item) {
  const auto current = item.affixes();
  std::vector<AffixPoolEntry> pool;
  for (const AffixPoolEntry& e : EquipmentData::AFFIX_POOL) {
    const bool taken = std::any_of(current.begin(), current.end(),
                                   [&](const AffixRecord& a) { return a.attr == e.attr; });
    if (!taken) pool.push_back(e);
  }
  return pool;
}

std::vector<std::string> Refining::affix_rows(const ItemRecord& item) {
  std::vector<std::string> rows;
  const auto it = item.json().find("affixes");
  if (it == item.json().end() || !it->is_array()) return rows;
  for (const Json& a : *it) {
    if (!a.is_object()) continue;
    const AffixRecord r = AffixRecord::from_json(a);
    const auto p = a.find("is_percent");
    // Read from the raw entry because AffixRecord defaults is_percent to true: here a missing key
    // must print no percent sign.
    const bool percent = p != a.end() && p->is_boolean() && p->get<bool>();
    rows.push_back(fmt::format("{} +{}{}", r.display, r.value, percent ? "%" : ""));
  }
  return rows;
}

// Locks beyond the last affix are ignored. With three affixes and locks {true, false, true, true},
// n is 3 and the count is 2.
std::int64_t Refining::lock_count(const ItemRecord& item, const std::vector<bool>& locks) {
  const std::size_t n = std::min(locks.size(), item.affixes().size());
  return std::count(locks.begin(), locks.begin() + static_cast<std::ptrdiff_t>(n), true);
}

ActionResult Refining::check_open(std::int64_t index) const {
  const ItemRecord* e = warehouse_.get_item(index);
  if (!e || !e->is_divine()) return {};
  if (available_pool(*e).empty())
    return ActionResult::refuse(ToastKind::error, "所有词条已存在，无法洗炼");
  // Success sets ok and no message, unlike check_refine, which reports the cost.
  ActionResult r;
  r.ok = true;
  return r;
}

ActionResult Refining::open(std::int64_t index) { return show_toast(toasts_, check_open(index)); }

// The first failing test decides the message: lock limit, then diamonds, then stones. refine
// repeats these tests in the same order, so a change to one belongs in both.
ActionResult Refining::check_refine(std::int64_t index, const std::vector<bool>& locks) const {
  const ItemRecord* e = warehouse_.get_item(index);
  if (!e || !e->is_divine()) return {};
  const std::int64_t k = lock_count(*e, locks);
  if (k > MAX_LOCKS) return ActionResult::refuse(ToastKind::error, "最多锁定3个词条");
  const std::int64_t D = diamond_cost(k);
  const std::int64_t W = stone_cost(k);
  if (player_.get_diamond() < D)
    return ActionResult::refuse(ToastKind::error, "钻石不足", fmt::format("需要 {} 钻石", D));
  if (warehouse_.get_item_count_by_name(kWashStone) < W)
    return ActionResult::refuse(ToastKind::error, "洗练石不足", fmt::format("需要 {} 个", W));
  return ActionResult::success(ToastKind::success, "洗炼成功！",
                               fmt::format("消耗 {} 洗练石, {} 钻石", W, D));
}

ActionResult Refining::refine(std::int64_t index, const std::vector<bool>& locks) {
  Warehouse& wh = warehouse_;
  const ItemRecord* e = wh.get_item(index);
  if (!e || !e->is_divine()) return {};
  const std::int64_t k = lock_count(*e, locks);
  if (k > MAX_LOCKS)
    return show_toast(toasts_, ActionResult::refuse(ToastKind::error, "最多锁定3个词条"));
  const std::int64_t D = diamond_cost(k);
  const std::int64_t W = stone_cost(k);
  if (player_.get_diamond() < D)
    return show_toast(toasts_, ActionResult::refuse(ToastKind::error, "钻石不足",
                                                    fmt::format("需要 {} 钻石", D)));
  // Spent diamonds raise the recharge total, so short stones are refused before any
  // diamond moves: taking them and handing them back would count toward VIP for free.
  if (wh.get_item_count_by_name(kWashStone) < W)
    return show_toast(toasts_, ActionResult::refuse(ToastKind::error, "洗练石不足",
                                                    fmt::format("需要 {} 个", W)));
  // A failed deduction stops here, before any stone is taken.
  if (!player_.deduct_diamond(D)) return {};

  // Taking the stones may remove entries in front of the piece; find it again by value.
  const ItemRecord before = *e;
  wh.remove_item_by_name(kWashStone, W);
  const auto& entries = wh.entries();
  const auto it = std::find(entries.begin(), entries.end(), before);
  if (it == entries.end()) return {};  // cannot happen: stones are never the piece
  // The entries were bound as const for the search, so the writable piece is fetched by its new
  // position; the old index and e may no longer fit.
  ItemRecord& piece = *wh.get_item(it - entries.begin());

  // Built once, before any slot is overwritten, and shrunk by each draw below.
  std::vector<AffixPoolEntry> pool = available_pool(piece);
  Json& list = piece.json()["affixes"];
  if (!list.is_array()) list = Json::array();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool locked = i < locks.size() && locks[i];
    // A locked slot keeps its affix, and so does an unlocked one once the pool runs out: with two
    // pool entries and five unlocked slots, the first two change and the other three stay.
    if (locked || pool.empty()) continue;
    const auto pick = static_cast<std::size_t>(rng_.choice(static_cast<std::int64_t>(pool.size())));
    // The pool is not empty here, so size() - 1 cannot wrap, and the clamp keeps the pick in
    // range. The entry is copied because the next line erases it from the pool, which stops two
    // slots from drawing the same attribute.
    const AffixPoolEntry entry = pool[std::min(pick, pool.size() - 1)];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(std::min(pick, pool.size() - 1)));
    AffixRecord a;
    a.attr = entry.attr;
    a.display = entry.display;
    a.value = rng_.range(entry.min, entry.max);
    a.is_percent = entry.is_percent;
    // The fresh roll is stored as both the value and the base value.
    a.base_value = a.value;
    list[i] = a.to_json();
  }

  // The piece was edited in place through its JSON, so both notices follow once all slots are
  // written. They are sent whether or not the piece is worn.
  wh.entries_changed();
  wh.worn_changed();
  return show_toast(toasts_, ActionResult::success(ToastKind::success, "洗炼成功！",
                                                   fmt::format("消耗 {} 洗练石, {} 钻石", W, D)));
}

}  // namespace idle
