// The save service and the warehouse: the saved entries, applied once the warehouse
// exists, and the repair of material qualities in files older than version 7.
#include <fmt/format.h>

#include "core/Game.h"
#include "core/save/SaveSystem.h"

namespace idle {

ordered_json SaveSystem::_collect_warehouse_entries() const {
  ordered_json list = ordered_json::array();
  for (const ItemRecord& item : game_.warehouse.entries()) list.push_back(item.json());
  // Entries still waiting for the warehouse, or for a free slot, are the player's too:
  // never drop them.
  for (const ItemRecord& item : pending_warehouse_items) list.push_back(item.json());
  for (const ItemRecord& item : waiting_items_) list.push_back(item.json());
  return list;
}

void SaveSystem::_apply_warehouse_entries() {
  if (pending_warehouse_items.empty()) return;
  Warehouse& w = game_.get_warehouse();
  w.clear_all();
  std::vector<ItemRecord> refused;
  for (ItemRecord& item : pending_warehouse_items) {
    // Equal stacks saved apart merge into the first here; add_item leaves a refused entry
    // as it was.
    if (!w.add_item(item)) refused.push_back(std::move(item));
  }
  pending_warehouse_items.clear();
  if (refused.empty()) return;
  for (ItemRecord& item : refused) waiting_items_.push_back(std::move(item));
  const std::string text = fmt::format(fmt::runtime(WAREHOUSE_WAITING_TEXT), waiting_items_.size());
  game_.log(fmt::format("[SaveSystem] {}", text));
  game_.add_danmaku(text, Color{1, 0.8, 0});
  game_.toasts.show_info(text);
}

void SaveSystem::_place_waiting_items() {
  // add_item announces the change again: one placing at a time, and none while a save is
  // applied (the warehouse is being refilled then).
  if (placing_ || applying_ || waiting_items_.empty()) return;
  Warehouse& w = game_.get_warehouse();
  placing_ = true;
  std::size_t placed = 0;
  while (placed < waiting_items_.size() && w.has_room() && w.add_item(waiting_items_[placed]))
    ++placed;
  waiting_items_.erase(waiting_items_.begin(),
                       waiting_items_.begin() + static_cast<std::ptrdiff_t>(placed));
  placing_ = false;
}

Sequence SaveSystem::_run_migration() {
  co_await game_.scheduler.next_frame();
  co_await game_.scheduler.next_frame();
  Warehouse& w = game_.get_warehouse();
  std::int64_t changed = 0;
  for (std::int64_t i = 0; i < w.get_item_count(); ++i) {
    ItemRecord& item = *w.get_item(i);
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
