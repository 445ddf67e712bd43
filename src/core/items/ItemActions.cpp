/*
 * Carries out the player's actions on warehouse entries: decomposing, wearing, enhancing and using
 * them. Each action is paired with a const check that changes nothing and returns either a refusal
 * or the finished success message. The action runs its check first, stops on a refusal, then
 * changes the warehouse and returns the prepared result. Check and action must therefore work out
 * the same amounts. Entries are addressed by index, so a removal shifts the ones behind it.
 */
#include "core/items/ItemActions.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "core/feedback/Feedback.h"
#include "core/growth/PetEggs.h"
#include "core/hero/PlayerData.h"
#include "core/items/EquipmentData.h"
#include "core/items/ItemStacks.h"
#include "core/items/Warehouse.h"
#include "core/stats/Statistics.h"
#include "platform/Numbers.h"

namespace idle {

namespace {

// The pieces "一键分解" takes, lowest index first, and the stones they give.
struct DecomposeAllPlan {
  std::vector<std::int64_t> indices;
  std::int64_t stones = 0;
};

// Used by both the check and the action, so the announced count and stones match what is taken.
// Worn and divine pieces are left out.
DecomposeAllPlan plan_decompose_all(const Warehouse& wh) {
  DecomposeAllPlan plan;
  for (std::int64_t i = 0; i < wh.get_item_count(); ++i) {
    const ItemRecord& e = *wh.get_item(i);
    if (!e.is_equipment() || e.equipped() || e.is_divine()) continue;
    const QualityConfig* q = EquipmentData::find_quality(e.quality());
    // A quality without a row stays in the warehouse here, while decomposing that piece on its own
    // gives 1 stone.
    if (!q) continue;
    plan.indices.push_back(i);
    plan.stones = sat_add(plan.stones, q->stone);
  }
  return plan;
}

// The name alone is not enough: the type must also be a material or consumable, so a piece of
// equipment that shares the name is not spent as stones.
bool is_stone_entry(const ItemRecord& e, std::string_view material) {
  if (e.name() != material) return false;
  const std::string t = e.type();
  return t == "材料" || t == "消耗品";
}

std::string name_or(const ItemRecord& e, const char* fallback) {
  const std::string n = e.name();
  return n.empty() ? fallback : n;
}

}  // namespace

// --- 一键分解 --------------------------------------------------------------------------

ActionResult ItemActions::check_decompose_all() const {
  const DecomposeAllPlan plan = plan_decompose_all(warehouse_);
  if (plan.indices.empty()) return ActionResult::refuse(ToastKind::info, "没有可分解的未穿戴装备");
  ActionResult r = ActionResult::success(
      ToastKind::info, "分解完成",
      fmt::format("分解 {} 件未穿戴装备，获得 {} 个强化石", plan.indices.size(), plan.stones));
  r.changed = true;
  return r;
}

ActionResult ItemActions::decompose_all() {
  ActionResult r = check_decompose_all();
  if (!r.ok) return show_toast(feedback_.toasts, std::move(r));
  Warehouse& wh = warehouse_;
  const DecomposeAllPlan plan = plan_decompose_all(wh);
  // Highest index first, so the remaining indices stay correct. With 1 and 3 planned, removing 1
  // first would move the other piece to 2.
  for (auto it = plan.indices.rbegin(); it != plan.indices.rend(); ++it) wh.remove_item(*it);
  wh.add_item(stacks::enhance_stones(plan.stones));  // a slot was just freed
  return show_toast(feedback_.toasts, std::move(r));
}

// --- 装备 / 卸下 ------------------------------------------------------------------------

ActionResult ItemActions::check_toggle_equip(std::int64_t index) const {
  const ItemRecord* e = warehouse_.get_item(index);
  if (!e || !e->is_equipment()) return {};
  // The caption describes the coming change, so it has to be read before toggle_equip flips the
  // state.
  ActionResult r =
      ActionResult::success(ToastKind::info, e->equipped() ? "已卸下" : "已装备", e->name());
  r.changed = true;
  return r;
}

ActionResult ItemActions::toggle_equip(std::int64_t index) {
  ActionResult r = check_toggle_equip(index);
  if (!r.ok) return r;
  Warehouse& wh = warehouse_;
  const bool done = wh.get_item(index)->equipped() ? wh.unequip_item(index) : wh.equip_item(index);
  // The warehouse can still turn the change down; the prepared success toast is then not shown.
  if (!done) return {};
  return show_toast(feedback_.toasts, std::move(r));
}

// --- 强化 ------------------------------------------------------------------------------

std::int64_t ItemActions::held_enhance_stones(const ItemRecord& item) const {
  const std::string_view material = EquipmentData::enhance_material(item);
  for (const ItemRecord& e : warehouse_.entries())
    if (is_stone_entry(e, material)) return e.count();
  return 0;
}

ActionResult ItemActions::check_enhance(std::int64_t index) const {
  const ItemRecord* e = warehouse_.get_item(index);
  if (!e || !e->is_equipment()) return {};
  // The button is disabled then; a direct call is refused with its caption.
  if (!EquipmentData::can_enhance(*e)) return ActionResult::refuse(ToastKind::error, "不可强化");
  const std::int64_t L = e->enhance_level();
  const std::string material(EquipmentData::enhance_material(*e));
  const std::int64_t need = EquipmentData::get_enhance_cost(*e);
  if (held_enhance_stones(*e) < need)
    return ActionResult::refuse(ToastKind::error, material + "不足",
                                fmt::format("需要 {} 个", need));
  ActionResult r =
      ActionResult::success(ToastKind::success, "强化成功！", fmt::format("等级 +{}", L + 1));
  r.reopen = true;
  return r;
}

ActionResult ItemActions::enhance(std::int64_t index) {
  ActionResult r = check_enhance(index);
  if (!r.ok) return show_toast(feedback_.toasts, std::move(r));
  Warehouse& wh = warehouse_;
  const std::string material(EquipmentData::enhance_material(*wh.get_item(index)));
  // Read before the level is raised, because the cost depends on the current level.
  std::int64_t need = EquipmentData::get_enhance_cost(*wh.get_item(index));

  // Straight from the list, last entry first, without warehouse notifications; an entry
  // removed in front of the piece moves the piece one slot up.
  std::int64_t piece = index;
  // With 50 needed, a last stack of 30 is removed and the next one of 45 drops to 25. The check
  // found an entry holding at least the full cost, so the need reaches 0 before the list ends.
  for (std::int64_t i = wh.get_item_count() - 1; i >= 0 && need > 0; --i) {
    ItemRecord& s = *wh.get_item(i);
    if (!is_stone_entry(s, material)) continue;
    const std::int64_t c = s.count();
    if (c <= need) {
      wh.discard_entry(i);
      // A stack with a negative count is removed without raising the need.
      need -= std::max<std::int64_t>(c, 0);
      if (i < piece) --piece;
    } else {
      s.set_count(c - need);
      need = 0;
    }
  }

  // Looked up only now, by the corrected index, because the removals above may have moved the
  // piece.
  ItemRecord& item = *wh.get_item(piece);
  const EquipTypeConfig* t = EquipmentData::find_type(item.type());
  const std::string main_key(t->main_attr);
  const std::string base_key = "base_" + main_key;
  // A record without the base key takes its current main value as base. This must come before the
  // main value is overwritten below.
  if (!item.has(base_key)) item.set(base_key, item.get_int(main_key, 0));
  const std::int64_t level = item.enhance_level() + 1;
  item.set("enhance_level", level);
  const std::int64_t base = item.get_int(base_key);
  // Computed from the base, not the current value: base 30 at +5 gives 60. A base of 0 or less
  // leaves the main value as it is.
  if (base > 0) item.set(main_key, EquipmentData::enhanced_value(base, level));

  // Listeners hear of the change once, after both stones and piece are final, so they do not see a
  // half-finished state.
  wh.entries_changed();
  if (item.equipped()) wh.worn_changed();
  feedback_.force_refresh_ui();
  return show_toast(feedback_.toasts, std::move(r));
}

// --- 分解 ------------------------------------------------------------------------------

std::int64_t ItemActions::divine_refund(std::int64_t enhance_level) {
  // Reaching level L cost 10 × (1 + … + L) = 5 × L × (L + 1) stones, and 80% of that is 4 × L × (L
  // + 1). At +5 the cost was 150, so 120 come back on top of the base 100, giving 220. A negative
  // level counts as 0.
  const std::int64_t L = std::max<std::int64_t>(0, enhance_level);
  return sat_add(100, sat_mul(4, sat_mul(L, L + 1)));
}

ActionResult ItemActions::check_decompose(std::int64_t index) const {
  const ItemRecord* e = warehouse_.get_item(index);
  if (!e || !e->is_equipment()) return {};
  if (e->equipped()) return ActionResult::refuse(ToastKind::error, "无法分解", "请先卸下该装备");
  const std::string name = name_or(*e, "物品");
  ActionResult r;
  if (e->is_divine()) {
    const std::int64_t L = e->enhance_level();
    const std::int64_t R = divine_refund(L);
    r = ActionResult::success(
        ToastKind::success, "分解成功",
        L > 0 ? fmt::format("{}（+{}）→ 神石 x{}（基础100 + 返还80%）", name, L, R)
              : fmt::format("{} → 神石 x100", name));
  } else {
    r = ActionResult::success(
        ToastKind::success, "分解成功",
        fmt::format("{} → 强化石 x{}", name, EquipmentData::decompose_equipment(*e)));
  }
  r.changed = true;
  return r;
}

ActionResult ItemActions::decompose(std::int64_t index) {
  ActionResult r = check_decompose(index);
  if (!r.ok) return show_toast(feedback_.toasts, std::move(r));
  Warehouse& wh = warehouse_;
  // A copy, because the entry is gone after remove_item while its level and quality are still
  // needed for the stones.
  const ItemRecord piece = *wh.get_item(index);
  wh.remove_item(index);
  statistics_.count_decomposed();
  if (piece.is_divine())
    wh.add_item(stacks::divine_stones(divine_refund(piece.enhance_level())));
  else
    wh.add_item(stacks::enhance_stones(EquipmentData::decompose_equipment(piece)));
  return show_toast(feedback_.toasts, std::move(r));
}

// --- 使用 ------------------------------------------------------------------------------

ActionResult ItemActions::check_use(std::int64_t index) const {
  const ItemRecord* e = warehouse_.get_item(index);
  if (!e) return {};
  // Eggs are sorted out first; they follow the hatching rules and do not need an effect_type.
  if (PetEggs::is_egg(*e)) return PetEggs::check_hatch(warehouse_, hatchery_.pets, index);
  const std::string effect = e->get_string("effect_type");
  // A negative amount from a hand-edited save would wound the hero or take experience.
  const std::int64_t v = std::max<std::int64_t>(0, e->get_int("effect_value"));
  ActionResult r;
  if (effect == "heal")
    r = ActionResult::success(ToastKind::heal, fmt::format("回复 +{}", v));
  else if (effect == "exp")
    r = ActionResult::success(ToastKind::success, fmt::format("经验 +{}", v));
  else
    return ActionResult::refuse(ToastKind::info, "无法使用",
                                fmt::format("{} 没有可用效果", name_or(*e, "物品")));
  r.changed = true;
  return r;
}

ActionResult ItemActions::use(std::int64_t index) {
  ActionResult r = check_use(index);
  if (!r.ok) return show_toast(feedback_.toasts, std::move(r));
  // Eggs hatch a pet (the toast names it, so the egg rule shows its own).
  if (PetEggs::is_egg(*warehouse_.get_item(index))) return PetEggs::hatch(hatchery_, index);
  Warehouse& wh = warehouse_;
  // A copy, since applying the effect can change the warehouse. It supplies the amount and the
  // name compared afterwards.
  const ItemRecord entry = *wh.get_item(index);
  // The same lower bound as in check_use, so the amount applied equals the one in the toast.
  const std::int64_t v = std::max<std::int64_t>(0, entry.get_int("effect_value"));
  if (entry.get_string("effect_type") == "heal")
    player_.heal(v);
  else
    player_.gain_exp(v);
  show_toast(feedback_.toasts, r);

  // A level-up rewrites divine pieces in place but never moves entries.
  ItemRecord* now = wh.get_item(index);
  if (!now || now->name() != entry.name()) return r;  // a listener moved the entries
  // The last unit removes the entry, so no stack of 0 remains. Otherwise the count is changed in
  // place, which is why the update is announced by hand.
  const std::int64_t left = now->count() - 1;
  if (left <= 0) {
    wh.remove_item(index);
  } else {
    now->set_count(left);
    wh.notify_item_updated(index);
    wh.warehouse_refresh_needed.emit();
  }
  return r;
}

}  // namespace idle
