// One short sentence per attribute saying what it does in the fight, as the rules use it;
// shown as the tooltip of the attribute block and of the rebirth, temper and recycle rows.
#pragma once

#include <string_view>

namespace idle {

// The sentence for an attribute key ("atk", "dodge", "exp" or "exp_rate", "boss_reduce",
// "dungeon_hp", …; a "recycle_" prefix is ignored). Empty for a key the game does not have.
std::string_view attribute_help(std::string_view key);

}  // namespace idle
