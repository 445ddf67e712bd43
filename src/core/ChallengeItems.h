// The material stacks the dungeon and the tower store, built the same way everywhere.
#pragma once

#include <cstdint>
#include <string>

#include "core/ItemRecord.h"

namespace idle {

// A stack of `count` of a material (type "材料"), stackable up to 999999.
inline ItemRecord make_material_stack(const std::string& name, const std::string& quality,
                                      const std::string& desc, std::int64_t count) {
  ItemRecord item;
  item.set("name", name);
  item.set("type", std::string("材料"));
  item.set("quality", quality);
  item.set("count", count);
  item.set("desc", desc);
  item.set("stackable", true);
  item.set("max_stack", std::int64_t{999999});
  return item;
}

inline ItemRecord make_enhance_stones(std::int64_t n) {
  return make_material_stack("强化石", "蓝", "用于装备强化", n);
}
inline ItemRecord make_temper_stones(std::int64_t n) {
  return make_material_stack("锻体石", "紫", "用于锻体强化", n);
}
inline ItemRecord make_divine_stones(std::int64_t n) {
  return make_material_stack("神石", "神器", "用于神器强化", n);
}
inline ItemRecord make_wash_stones(std::int64_t n) {
  return make_material_stack("洗练石", "紫", "用于神器词条洗炼", n);
}

}  // namespace idle
