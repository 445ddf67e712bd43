// The screens' colours: the texts' palette of the core, and what only the screens draw
// (buttons, marks, headings of one screen). Each colour is defined once, here or there.
#pragma once

#include "core/Palette.h"

namespace idle::ui::palette {

using namespace ::idle::palette;

// Texts.
inline constexpr Color TEXT{0.95, 0.95, 0.95};        // body text on the growth screens
inline constexpr Color SAVES_TEXT{0.92, 0.92, 0.92};  // the save manager's rows
inline constexpr Color SHOP_TEXT{0.85, 0.85, 0.9};    // the shop's descriptions
inline constexpr Color STAT_GREY{0.65, 0.65, 0.7};    // the statistics' captions
inline constexpr Color LIGHT_BLUE{0.6, 0.85, 1};      // VIP levels, pet notes
inline constexpr Color REWARD_BLUE{0.5, 0.85, 1};     // an achievement's reward
inline constexpr Color SAVES_BLUE{0.55, 0.85, 1};     // the settings' save manager line
inline constexpr Color CYAN{0, 1, 1};                 // the player's number
inline constexpr Color MARK_GREEN{0.3, 1, 0.5};       // the worn pet's mark, the recycle title
inline constexpr Color OK_GREEN{0, 1, 0.5};           // a good save file
inline constexpr Color DAMAGED_RED{1, 0.45, 0.45};    // a damaged save file
inline constexpr Color BONUS_ORANGE{1, 0.75, 0.3};    // the rebirth's bonus
inline constexpr Color STONE_PURPLE{0.8, 0.5, 1};     // temper stones

// Buttons.
inline constexpr Color BUTTON_GREEN{0.2, 0.6, 0.3};        // confirm
inline constexpr Color BUTTON_DARK_GREEN{0.18, 0.6, 0.3};  // the dungeon's challenge
inline constexpr Color BUTTON_BLUE{0.2, 0.45, 0.8};        // enabled, sweep
inline constexpr Color BUTTON_OK_BLUE{0.25, 0.45, 0.75};   // the dungeon's result "确定"
inline constexpr Color BUTTON_GREY{0.3, 0.3, 0.36};        // disabled
inline constexpr Color BUTTON_SLATE{0.35, 0.38, 0.46};     // cancel
inline constexpr Color BUTTON_DARK_RED{0.4, 0.12, 0.12};   // leave

}  // namespace idle::ui::palette
