/*
 * Works out the texts, colours and worn mark of one grid slot from its entry, and formats the
 * grid's title. Equipment gets a level and, where they apply, an enhancement, a worn mark and a
 * divine prefix; other entries can only get a count. Fields that do not apply keep their empty
 * defaults.
 */
#include "core/items/WarehouseSlot.h"

#include <fmt/format.h>

#include "core/items/EquipmentData.h"

namespace idle {

WarehouseSlot warehouse_slot(const ItemRecord& item, NumberStyle style) {
  WarehouseSlot s;
  // An entry without a quality is coloured as "白".
  s.quality_color = EquipmentData::get_quality_color(item.get_string("quality", "白"));
  s.top_bar = item.is_divine() ? Color{1.0, 0.4, 0.8} : s.quality_color;
  if (item.is_equipment()) {
    s.level_text = "Lv." + format_number(item.level(), style);
    if (item.enhance_level() > 0) s.enhance_text = fmt::format("+{}", item.enhance_level());
    s.worn = item.equipped();
    if (item.is_divine()) {
      const std::string name = item.name();
      for (std::string_view p : EquipmentData::DIVINE_PREFIXES) {
        const std::string head = std::string(p) + std::string(EquipmentData::MIDDLE_DOT);
        // The name has to start with the prefix followed directly by the middle dot; otherwise the
        // prefix stays empty.
        if (name.rfind(head, 0) == 0) s.prefix = std::string(p);
      }
    }
  } else {
    if (item.count() > 1) s.count_text = "x" + format_number(item.count(), style);
  }
  return s;
}

std::string warehouse_title(std::int64_t entries, std::int64_t max_slots) {
  return fmt::format("仓库 ({}/{})", entries, max_slots);
}

}  // namespace idle
