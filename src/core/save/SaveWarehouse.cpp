// The save service and the warehouse: the saved entries, applied once the warehouse
// exists, and the repair of material qualities in files older than version 7.
#include <fmt/format.h>

#include "core/Game.h"
#include "core/save/SaveSystem.h"

namespace idle {

ordered_json SaveSystem::_collect_warehouse_entries() const {
  ordered_json list = ordered_json::array();
  for (const ItemRecord& item : game_.warehouse.items) list.push_back(item.json());
  // Entries still waiting for the warehouse are the player's too: never drop them.
  for (const ItemRecord& item : pending_warehouse_items) list.push_back(item.json());
  return list;
}

void SaveSystem::_apply_warehouse_entries() {
  if (pending_warehouse_items.empty()) return;
  Warehouse& w = game_.get_warehouse();
  w.clear_all();
  std::size_t refused = 0;
  for (ItemRecord& item : pending_warehouse_items) {
    // Equal stacks saved apart merge into the first here.
    if (!w.add_item(std::move(item))) ++refused;
  }
  pending_warehouse_items.clear();
  if (refused) game_.log(fmt::format("[SaveSystem] 仓库已满，{} 个存档条目未能放入", refused));
}

Sequence SaveSystem::_run_migration() {
  co_await game_.scheduler.next_frame();
  co_await game_.scheduler.next_frame();
  Warehouse& w = game_.get_warehouse();
  std::int64_t changed = 0;
  for (std::size_t i = 0; i < w.items.size(); ++i) {
    ItemRecord& item = w.items[i];
    const char* want = item.name() == "强化石" ? "蓝" : item.name() == "锻体石" ? "紫" : nullptr;
    if (want && item.quality() != want) {
      item.set("quality", want);
      ++changed;
    }
  }
  // The corrected entries are not merged here; equal stacks merge on the next load.
  if (changed > 0) {
    w.entries_changed();
    save_game();
    game_.toasts.show_success("数据已修复", fmt::format("修正 {} 个物品品级", changed));
  }
  _pending_migration = false;
}

}  // namespace idle
