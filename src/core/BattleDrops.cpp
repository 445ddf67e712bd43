// Drops of main-stage kills. SEAM: the warehouse work fills these in (roll process_drop of
// EquipmentDrop, then store the record with automatic decomposition). Until then a kill
// rolls nothing and stores nothing, so no random number is drawn here.
#include "core/BattleSystem.h"

namespace idle {

void BattleSystem::_roll_and_store_drop(std::string_view, std::int64_t) {}

}  // namespace idle
