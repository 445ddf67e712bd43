// What a rebirth does to the warehouse: ordinary equipment goes, divine pieces stay,
// white temper stones come back purple and enhancement stones become recycle points.
#include <algorithm>

#include <fmt/format.h>

#include "core/feedback/Feedback.h"
#include "core/growth/RebirthSystem.h"
#include "core/hero/PlayerData.h"
#include "core/items/Warehouse.h"
#include "platform/Numbers.h"

namespace idle {

void RebirthSystem::_clear_warehouse() {
  Warehouse& wh = from_.warehouse;
  std::int64_t white_temper = 0;
  std::int64_t stones = 0;
  // Last to first, so removals leave the walk and the order of the rest intact.
  for (std::int64_t i = wh.get_item_count() - 1; i >= 0; --i) {
    const ItemRecord* item = wh.get_item(i);
    if (item == nullptr || item->is_divine()) continue;  // divine pieces survive
    const std::string name = item->name();
    if (name == "锻体石" && item->quality() == "白") {
      white_temper = sat_add(white_temper, std::max<std::int64_t>(item->count(), 0));
      wh.remove_item(i);
    } else if (name == "强化石") {
      stones = sat_add(stones, std::max<std::int64_t>(item->count(), 0));
      wh.remove_item(i);
    } else if (item->is_equipment()) {
      wh.remove_item(i);
    }
  }
  if (white_temper > 0) {
    ItemRecord purple;
    purple.set("name", "锻体石");
    purple.set("type", "材料");
    purple.set("quality", "紫");
    purple.set("count", white_temper);
    purple.set("desc", "用于锻体强化");
    purple.set("stackable", true);
    purple.set("max_stack", 999999);
    wh.add_item(std::move(purple));
  }
  if (stones > 0) {
    from_.player.add_recycle_points(stones);
    from_.feedback.add_danmaku(fmt::format("♻️ 强化石 → 回收点 x{}", stones));
    from_.feedback.toasts.show_success("♻️ 获得回收点",
                                       fmt::format("强化石 x{} → 回收点 x{}", stones, stones));
  }
  wh.worn_changed();
  wh.entries_changed();
  from_.feedback.force_refresh_ui();
}

}  // namespace idle
