// Drops of main-stage kills: roll the foe's drop, then store it, decomposing pieces of
// the qualities the player chose for automatic decomposition. A record is built only for
// a warehouse that can take it: into a full one every draw still happens, what it would
// refuse is never made, and the warehouse announces the loss.
#include <fmt/format.h>

#include "core/Palette.h"
#include "core/battle/BattleSystem.h"
#include "core/feedback/MessageBar.h"
#include "core/feedback/ToastSystem.h"
#include "core/hero/PlayerData.h"
#include "core/items/EquipmentData.h"
#include "core/items/EquipmentDrop.h"
#include "core/items/ItemStacks.h"
#include "core/items/Warehouse.h"
#include "core/stats/Statistics.h"

namespace idle {

namespace {

constexpr Color kGrey = palette::LIGHT_GREY;

// One piece of quality q and type t: decomposed into `stones` "强化石" when its quality is
// set for that, else stored as make_piece() builds it.
template <class MakePiece>
void store_piece(const FightServices& s, Signal<std::string_view, std::int64_t>& decomposed,
                 std::string_view q, std::string_view t, std::int64_t stones,
                 MakePiece&& make_piece) {
  Warehouse& wh = s.warehouse;
  s.statistics.count_drop(q);
  // Only "白" to "金" have flags, so "神器" pieces are never decomposed here.
  const auto& flags = s.hero.auto_decompose_qualities();
  const auto flag = flags.find(q);
  if (flag != flags.end() && flag->second) {
    // Into a full warehouse the stones are lost: the notices say so, grouped, and no line
    // claims them.
    if (wh.has_room_for({LostItem::Kind::decomposed_stones, stacks::ENHANCE_STONE, q, stones}) &&
        wh.add_item(stacks::enhance_stones(stones)))
      s.messages.add(fmt::format("自动分解 {}品 {}，获得 {}个强化石", q, t, stones), kGrey);
    decomposed.emit(q, stones);
  } else if (wh.has_room_for({LostItem::Kind::piece, t, q, 1}) && wh.add_item(make_piece())) {
    s.messages.add(fmt::format("获得 {}品 {}", q, t), EquipmentData::get_quality_color(q));
  }
}

// The materials and the diamond of a drop; stacks are shown only when stored.
void store_materials(const FightServices& s, std::int64_t stone, std::int64_t scroll,
                     std::int64_t temper_stone, std::int64_t diamond) {
  Warehouse& wh = s.warehouse;
  // A full warehouse refuses each stack and says what it was.
  if (stone > 0 && wh.add_item(stacks::enhance_stones(stone)))
    s.messages.add(fmt::format("获得 {}个强化石", stone), kGrey);
  if (scroll > 0 && wh.add_item(stacks::dungeon_scrolls(scroll)))
    s.messages.add(fmt::format("获得 {}个副本卷轴", scroll), {0.7, 0.3, 1.0});
  if (temper_stone > 0 && wh.add_item(stacks::temper_stones(temper_stone))) {
    const std::string text = fmt::format("获得锻体石 x{}", temper_stone);
    s.messages.add(text, {0.3, 0.9, 0.5});
    s.toasts.show_success(text);
  }
  if (diamond > 0) {
    s.hero.add_diamond(diamond);
    const std::string text = fmt::format("获得钻石 x{}", diamond);
    s.messages.add(text, {0.1, 0.8, 1.0});
    s.toasts.show_success(text);
  }
}

}  // namespace

void BattleSystem::_roll_and_store_drop(std::string_view monster_type, std::int64_t level) {
  const DropRoll drop = EquipmentDrop::roll_drop(monster_type, level, s_.rng, s_.clock);
  if (const EquipmentRoll& piece = drop.equipment; piece.valid()) {
    store_piece(s_, piece_decomposed, piece.quality->name, piece.type->name, piece.quality->stone,
                [&piece] { return EquipmentData::build_equipment(piece); });
  }
  store_materials(s_, drop.stone, drop.scroll, drop.temper_stone, drop.diamond);
}

void BattleSystem::_add_drop_to_warehouse(const DropRecord& drop) {
  if (drop.equipment && !drop.equipment->empty()) {
    const ItemRecord& piece = *drop.equipment;
    store_piece(s_, piece_decomposed, piece.quality(), piece.type(),
                EquipmentData::decompose_equipment(piece), [&piece] { return piece; });
  }
  store_materials(s_, drop.stone, drop.scroll, drop.temper_stone, drop.diamond);
}

}  // namespace idle
