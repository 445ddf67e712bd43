// The save service and the warehouse: the saved entries, applied when a warehouse exists,
// and the repair of material qualities in files older than version 7.
#include <fmt/format.h>

#include "core/Game.h"
#include "core/SaveSystem.h"

namespace idle {

ordered_json SaveSystem::_collect_warehouse_entries() const {
  // Without a warehouse the entries read at load are still the player's: write them back
  // rather than an empty list.
  ordered_json list = ordered_json::array();
  for (const ItemRecord& item : pending_warehouse_items) list.push_back(item.json());
  return list;
}

void SaveSystem::_apply_warehouse_entries() {
  // No warehouse exists yet: the entries stay pending.
}

Sequence SaveSystem::_run_migration() {
  co_await game_.scheduler.next_frame();
  co_await game_.scheduler.next_frame();
  game_.log("[SaveSystem] ❌ 无法获取仓库，迁移失败");
  _pending_migration = false;
}

}  // namespace idle
