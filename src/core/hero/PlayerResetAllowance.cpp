// The rebirth point-reset allowance of the hero record.
#include "core/Game.h"
#include "core/hero/PlayerData.h"
#include "core/growth/RebirthSystem.h"

namespace idle {

std::int64_t PlayerData::get_reset_free_count() const { return 1 + get_vip_level(); }

std::int64_t PlayerData::get_reset_cost() const {
  return reset_used_count_ < get_reset_free_count() ? 0 : RebirthSystem::RESET_PRICE;
}

}  // namespace idle
