/*
 * Builds fresh stack records through make_stack, which writes the same seven keys in the same
 * order for each material; the named functions differ only in the texts they pass.
 */
#include "core/items/ItemStacks.h"

#include "core/items/Warehouse.h"

namespace idle::stacks {

ItemRecord make_stack(std::string_view name, std::string_view type, std::string_view quality,
                      std::string_view desc, std::int64_t count) {
  ItemRecord r;
  r.set("name", name);
  r.set("type", type);
  r.set("quality", quality);
  r.set("count", count);
  r.set("desc", desc);
  r.set("stackable", true);
  r.set("max_stack", Warehouse::DEFAULT_MAX_STACK);
  return r;
}

ItemRecord enhance_stones(std::int64_t count) {
  return make_stack("强化石", "材料", "蓝", "用于装备强化", count);
}
ItemRecord divine_stones(std::int64_t count) {
  // "神器" here is only the quality text: no is_divine key is set, so is_divine() stays false for
  // the stones.
  return make_stack("神石", "材料", "神器", "用于神器强化", count);
}
ItemRecord temper_stones(std::int64_t count) {
  return make_stack("锻体石", "材料", "紫", "用于锻体强化", count);
}
ItemRecord wash_stones(std::int64_t count) {
  return make_stack("洗练石", "材料", "紫", "用于神器词条洗炼", count);
}
ItemRecord dungeon_scrolls(std::int64_t count) {
  return make_stack("副本卷轴", "消耗品", "紫", "用于进入副本", count);
}

}  // namespace idle::stacks
