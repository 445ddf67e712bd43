// What one slot of the warehouse grid shows, worked out from its entry, and the grid's
// title, so the screen only paints.
#pragma once

#include <cstdint>
#include <string>

#include "core/Color.h"
#include "core/feedback/NumberFormat.h"
#include "core/items/ItemRecord.h"

namespace idle {

struct WarehouseSlot {
  Color quality_color;       // background at 25 % opacity and the frame
  Color top_bar;             // pink for a divine piece
  std::string prefix;        // a divine piece's prefix character, top left in gold
  std::string level_text;    // "Lv.{level}" for equipment, bottom left
  std::string enhance_text;  // "+{n}" in gold, top right
  bool worn = false;         // "已装备" in green, bottom right
  std::string count_text;    // "x{count}" for stacks above 1, bottom left
  friend bool operator==(const WarehouseSlot&, const WarehouseSlot&) = default;
};

// Levels and counts are written in `style`.
WarehouseSlot warehouse_slot(const ItemRecord& item, NumberStyle style = NumberStyle::full);
// "仓库 ({n}/{m})".
std::string warehouse_title(std::int64_t entries, std::int64_t max_slots);

}  // namespace idle
