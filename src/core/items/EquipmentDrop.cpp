/*
 * Rolls the loot of one defeated foe. roll_drop makes the draws and leaves a dropped piece
 * unbuilt; process_drop runs it and builds the record when the piece is valid. Both advance the
 * caller's Rng identically.
 */
#include "core/items/EquipmentDrop.h"

#include "core/items/EquipmentData.h"
#include "platform/Rng.h"

namespace idle {

const FoeDropRates* EquipmentDrop::find_rates(std::string_view monster_type) {
  for (const auto& r : DROP_RATE)
    if (r.monster_type == monster_type) return &r;
  return nullptr;
}

DropRecord EquipmentDrop::process_drop(std::string_view monster_type, std::int64_t monster_level,
                                       Rng& rng, const Clock& clock) {
  const DropRoll roll = roll_drop(monster_type, monster_level, rng, clock);
  DropRecord drop;
  if (roll.equipment.valid()) drop.equipment = EquipmentData::build_equipment(roll.equipment);
  drop.stone = roll.stone;
  drop.scroll = roll.scroll;
  drop.temper_stone = roll.temper_stone;
  drop.diamond = roll.diamond;
  return drop;
}

DropRoll EquipmentDrop::roll_drop(std::string_view monster_type, std::int64_t monster_level,
                                  Rng& rng, const Clock& clock) {
  DropRoll drop;
  const FoeDropRates* rates = find_rates(monster_type);

  if (rates) {
    const double r = rng.next_real();
    double sum = 0.0;
    const QualityRate* chosen = nullptr;
    for (const QualityRate& q : rates->equipment) {
      // Without this skip, a draw of exactly 0 would satisfy r <= sum and pick a quality whose
      // rate is 0.
      if (q.rate <= 0) continue;
      sum += q.rate;
      // For "小怪", 0.12 passes 0.05 and stops at 0.15, giving "蓝"; a draw above the total of 0.43
      // drops no piece.
      if (r <= sum) {
        chosen = &q;
        break;
      }
    }
    if (chosen != nullptr) {
      const auto& types = EquipmentData::EQUIP_TYPE_CONFIG;
      const auto& t = types[static_cast<std::size_t>(rng.choice(types.size())) % types.size()];
      if (const QualityConfig* q = EquipmentData::find_quality(chosen->quality))
        drop.equipment = EquipmentData::roll_equipment(t, *q, monster_level, rng, clock);
    }
  }

  const double stone_rate = rates ? rates->stone : 0.0;
  // A rate of 0 still uses its draw. A hit takes another for the quantity, which shifts the draws
  // after it.
  if (rng.next_real() < stone_rate) drop.stone = rng.range(1, 3);
  if (rng.next_real() < SCROLL_DROP_RATE) drop.scroll = 1;
  const double temper_rate = rates ? rates->temper_stone : 0.0;
  if (rng.next_real() < temper_rate) drop.temper_stone = 1;
  if (rng.next_real() < DIAMOND_DROP_RATE) drop.diamond = 1;
  return drop;
}

}  // namespace idle
