// The tower sweep (one chance reward from every cleared floor, no fight) and its reset
// with a "塔重置卷". The allowance is a running count, never renewed by the date.
#include <algorithm>

#include <fmt/format.h>

#include "core/battle/FightState.h"
#include "core/challenges/TowerSystem.h"
#include "core/feedback/ToastSystem.h"
#include "core/hero/PlayerData.h"
#include "core/hero/VIPSystem.h"
#include "core/items/EquipmentData.h"
#include "core/items/ItemStacks.h"
#include "core/items/Warehouse.h"

namespace idle {

std::int64_t TowerSystem::get_scan_extra() const {
  return VIPSystem::get_vip_config(s_.hero.get_vip_level()).tower_scan_extra;
}

std::int64_t TowerSystem::get_scans_left() const {
  return get_scans_allowed() - s_.hero.tower_total_scan_used_count;
}

std::int64_t TowerSystem::get_resets_left() const {
  return get_resets_allowed() - s_.hero.get_tower_reset_count();
}

TowerScanResult TowerSystem::scan_tower() {
  TowerScanResult r;
  auto& p = s_.hero;
  // Not inside a run or a rebirth; the tower screen shows the reason with "扫荡失败".
  if (const ActionResult fight = s_.fight.check(FightEntry::tower_scan); !fight.ok) {
    r.reason = fight.toast_text;
    return r;
  }
  if (highest_floor <= 0) {
    r.reason = "尚未通关任何层";
    return r;
  }
  const std::int64_t allowed = get_scans_allowed();
  const std::int64_t used = p.tower_total_scan_used_count;
  if (used >= allowed) {
    r.reason = "扫荡次数已用完（可购买塔重置卷重置）";
    return r;
  }

  Rng& rng = s_.rng;
  std::vector<ItemRecord> pieces;
  for (std::int64_t f = 1; f <= highest_floor; ++f) {
    if (rng.next_real() < STONE_DROP_RATE) ++r.stone;
    if (rng.next_real() < WASH_STONE_DROP_RATE) ++r.wash_stone;
    if (rng.next_real() < DIVINE_DROP_RATE) {
      ItemRecord piece =
          EquipmentData::generate_divine_equipment(p.level, p.rebirth_count, rng, s_.clock);
      if (!piece.empty()) pieces.push_back(std::move(piece));
    }
    if (rng.next_real() < TEMPER_STONE_DROP_RATE) ++r.temper_stone;
  }

  // A refused entry is lost (the warehouse's refusal tells the player); the sweep still
  // counts, and the result holds only what was stored.
  Warehouse* wh = _get_warehouse();
  auto store = [wh](ItemRecord item) { return wh != nullptr && wh->add_item(std::move(item)); };
  if (r.stone > 0 && !store(stacks::divine_stones(r.stone))) r.stone = 0;
  if (r.wash_stone > 0 && !store(stacks::wash_stones(r.wash_stone))) r.wash_stone = 0;
  r.divine_count = 0;
  for (ItemRecord& piece : pieces)
    if (store(std::move(piece))) ++r.divine_count;
  if (r.temper_stone > 0 && !store(stacks::temper_stones(r.temper_stone))) r.temper_stone = 0;

  p.tower_total_scan_used_count = used + 1;
  _save();

  r.success = true;
  r.total_floors = highest_floor;
  r.used_count = p.tower_total_scan_used_count;
  r.total_allowed = allowed;
  r.remaining = allowed - r.used_count;
  tower_scanned.emit(r);
  return r;
}

bool TowerSystem::reset_scan_count() {
  auto& p = s_.hero;
  // Not inside a run or a rebirth (a tenth rebirth renews the allowance itself).
  if (!s_.fight.admit(FightEntry::tower_reset)) return false;
  Warehouse* wh = _get_warehouse();
  if (wh == nullptr) {
    s_.toasts.show_error("系统错误");
    return false;
  }
  if (wh->get_item_count_by_name(RESET_SCROLL_NAME) < 1) {
    s_.toasts.show_error("没有塔重置卷", "请前往商城购买");
    return false;
  }
  const std::int64_t allowed = get_resets_allowed();
  if (p.get_tower_reset_count() >= allowed) {
    s_.toasts.show_error("重置次数已达上限", fmt::format("当前上限: {} 次", allowed));
    return false;
  }
  if (!wh->remove_item_by_name(RESET_SCROLL_NAME, 1)) {
    s_.toasts.show_error("消耗失败");
    return false;
  }
  // One sweep back, never below 0; a count already below 0 (the bonus sweep of a tenth
  // rebirth) is left as it is rather than raised, so a reset never takes a sweep away.
  const std::int64_t used = p.tower_total_scan_used_count;
  p.tower_total_scan_used_count = std::max(used - 1, std::min(used, std::int64_t{0}));
  p.set_tower_reset_count(p.get_tower_reset_count() + 1);
  _save();
  s_.toasts.show_success("重置成功！",
                         fmt::format("扫荡次数 +1，剩余重置 {} 次", get_resets_left()));
  return true;
}

std::vector<ResultLine> TowerSystem::scan_result_lines(const TowerScanResult& r) {
  std::vector<ResultLine> lines;
  lines.push_back({"📦 扫荡完成！", {1, 0.84, 0}});
  lines.push_back({fmt::format("已扫荡 {} 层", r.total_floors), {1, 1, 1}});
  const std::size_t rewards_at = lines.size();
  if (r.stone > 0) lines.push_back({fmt::format("   神石: x{}", r.stone), {1, 0.8, 0}});
  if (r.wash_stone > 0)
    lines.push_back({fmt::format("   洗练石: x{}", r.wash_stone), {0.7, 0.3, 1.0}});
  if (r.divine_count > 0)
    lines.push_back({fmt::format("   神器: {} 件", r.divine_count), {1, 0.4, 0.8}});
  if (r.temper_stone > 0)
    lines.push_back({fmt::format("   锻体石: x{}", r.temper_stone), {0.7, 0.7, 0.7}});
  if (lines.size() == rewards_at) lines.push_back({"本次扫荡没有获得任何物品", {0.5, 0.5, 0.5}});
  return lines;
}

std::string TowerSystem::scan_message(const TowerScanResult& r) {
  return fmt::format("扫荡完成！神石 x{}，洗练石 x{}，神器 {} 件", r.stone, r.wash_stone,
                     r.divine_count);
}

}  // namespace idle
