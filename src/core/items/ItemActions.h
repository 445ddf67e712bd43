// What the player can do with warehouse entries: decompose every unworn ordinary piece,
// equip and unequip, enhance, decompose one piece, use a consumable. Each action has a
// check (changes nothing, shows nothing) and a perform that runs the same check first.
// Entries are named by their warehouse index.
#pragma once

#include <cstdint>

#include "core/ActionResult.h"
#include "core/growth/PetEggs.h"
#include "core/items/ItemRecord.h"

namespace idle {

class PlayerData;
class Statistics;
class Warehouse;
struct Feedback;

class ItemActions {
 public:
  ItemActions(PlayerData& player, Warehouse& warehouse, Statistics& statistics,
              const Feedback& feedback, const PetEggs::Hatchery& hatchery)
      : player_(player),
        warehouse_(warehouse),
        statistics_(statistics),
        feedback_(feedback),
        hatchery_(hatchery) {}

  // "一键分解": every unworn, non-divine piece of a known quality becomes "强化石".
  ActionResult check_decompose_all() const;
  ActionResult decompose_all();

  // "装备" / "卸下".
  ActionResult check_toggle_equip(std::int64_t index) const;
  ActionResult toggle_equip(std::int64_t index);

  // "强化": only the first entry of the material counts as held; the stones are taken
  // from the last entry backwards.
  ActionResult check_enhance(std::int64_t index) const;
  ActionResult enhance(std::int64_t index);
  // The stones the enhance check counts as held for this piece.
  std::int64_t held_enhance_stones(const ItemRecord& item) const;

  // "分解" of one piece; divine pieces give 100 + 4 × L × (L + 1) "神石".
  ActionResult check_decompose(std::int64_t index) const;
  ActionResult decompose(std::int64_t index);
  static std::int64_t divine_refund(std::int64_t enhance_level);

  // "使用" of an entry with effect_type "heal" or "exp".
  ActionResult check_use(std::int64_t index) const;
  ActionResult use(std::int64_t index);

 private:
  PlayerData& player_;
  Warehouse& warehouse_;
  Statistics& statistics_;
  const Feedback& feedback_;
  const PetEggs::Hatchery& hatchery_;
};

}  // namespace idle
