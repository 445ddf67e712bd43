// Drops of main-stage kills: roll the foe's drop, then store it, decomposing pieces of
// the qualities the player chose for automatic decomposition.
#include <fmt/format.h>

#include "core/battle/BattleSystem.h"
#include "core/items/EquipmentData.h"
#include "core/items/EquipmentDrop.h"
#include "core/Game.h"
#include "core/items/ItemStacks.h"

namespace idle {

void BattleSystem::_roll_and_store_drop(std::string_view monster_type, std::int64_t level) {
  const DropRecord drop =
      EquipmentDrop::process_drop(monster_type, level, game_.rng(), game_.clock());
  _add_drop_to_warehouse(drop);
}

void BattleSystem::_add_drop_to_warehouse(const DropRecord& drop) {
  Warehouse& wh = game_.get_warehouse();
  constexpr Color kGrey{0.9, 0.9, 0.9};

  if (drop.equipment && !drop.equipment->empty()) {
    const ItemRecord& piece = *drop.equipment;
    const std::string q = piece.quality();
    const std::string t = piece.type();
    game_.statistics.count_drop(piece);
    // Only "白" to "金" have flags, so "神器" pieces are never decomposed here.
    const auto& flags = game_.player.auto_decompose_qualities;
    const auto flag = flags.find(q);
    if (flag != flags.end() && flag->second) {
      const std::int64_t n = EquipmentData::decompose_equipment(piece);
      wh.add_item(stacks::enhance_stones(n));
      game_.statistics.count_decomposed();
      game_.add_danmaku(fmt::format("自动分解 {}品 {}，获得 {}个强化石", q, t, n), kGrey);
    } else if (wh.add_item(piece)) {
      game_.add_danmaku(fmt::format("获得 {}品 {}", q, t), EquipmentData::get_quality_color(q));
    }
  }
  if (drop.stone > 0 && wh.add_item(stacks::enhance_stones(drop.stone)))
    game_.add_danmaku(fmt::format("获得 {}个强化石", drop.stone), kGrey);
  if (drop.scroll > 0 && wh.add_item(stacks::dungeon_scrolls(drop.scroll)))
    game_.add_danmaku(fmt::format("获得 {}个副本卷轴", drop.scroll), {0.7, 0.3, 1.0});
  if (drop.temper_stone > 0 && wh.add_item(stacks::temper_stones(drop.temper_stone))) {
    const std::string text = fmt::format("获得锻体石 x{}", drop.temper_stone);
    game_.add_danmaku(text, {0.3, 0.9, 0.5});
    game_.toasts.show_success(text);
  }
  if (drop.diamond > 0) {
    game_.player.add_diamond(drop.diamond);
    const std::string text = fmt::format("获得钻石 x{}", drop.diamond);
    game_.add_danmaku(text, {0.1, 0.8, 1.0});
    game_.toasts.show_success(text);
  }
}

}  // namespace idle
