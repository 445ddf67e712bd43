// The material stacks the game's sources build, each with its fixed type, quality and
// description, so every source stores the same record.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/items/ItemRecord.h"

namespace idle::stacks {

ItemRecord make_stack(std::string_view name, std::string_view type, std::string_view quality,
                      std::string_view desc, std::int64_t count);

inline constexpr std::string_view ENHANCE_STONE = "强化石";

// "强化石": kill drops and decomposition of ordinary pieces.
ItemRecord enhance_stones(std::int64_t count);
// "神石": the tower and decomposition of divine pieces.
ItemRecord divine_stones(std::int64_t count);
// "锻体石": kill drops, the tower, rebirth.
ItemRecord temper_stones(std::int64_t count);
// "洗练石": the tower.
ItemRecord wash_stones(std::int64_t count);
// "副本卷轴": main-stage kill drops.
ItemRecord dungeon_scrolls(std::int64_t count);

}  // namespace idle::stacks
