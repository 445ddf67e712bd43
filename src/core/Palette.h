// The colours of the game's texts (message-bar lines, toasts, item and screen texts), each
// defined once and named for what it marks. The screens' own colours add to these in
// ui/kit/Palette.h. Two golds are in use and both stay: GOLD for titles and rewards,
// RUN_GOLD for the dungeon's and the tower's lines.
#pragma once

#include "core/Color.h"

namespace idle::palette {

// Whites and greys.
inline constexpr Color WHITE{1, 1, 1};
inline constexpr Color LIGHT_GREY{0.9, 0.9, 0.9};  // plain message-bar lines, refine texts
inline constexpr Color SOFT_GREY{0.7, 0.7, 0.7};   // the time-away summary's notes
inline constexpr Color GREY{0.6, 0.6, 0.6};        // hints, what is not there
inline constexpr Color DIM_GREY{0.5, 0.5, 0.5};    // an attribute at zero

// Golds and oranges.
inline constexpr Color GOLD{1, 0.84, 0};          // titles, successes, rewards, crit figures
inline constexpr Color RUN_GOLD{1, 0.8, 0};       // the dungeon's and the tower's lines
inline constexpr Color ORANGE{1, 0.6, 0.2};       // warnings, the wall, boss reduction
inline constexpr Color FULL_ORANGE{1, 0.4, 0.2};  // "仓库已满，掉落丢失"
inline constexpr Color ATK{1, 0.6, 0.4};          // attack

// Reds.
inline constexpr Color RED{1, 0.2, 0.2};       // errors, life, the tower's fall
inline constexpr Color SOFT_RED{1, 0.3, 0.3};  // a refused purchase, a worse figure

// Greens.
inline constexpr Color GREEN{0, 1, 0};               // healing, drops of a run
inline constexpr Color MESSAGE_GREEN{0, 1, 0.53};    // a message-bar line by default
inline constexpr Color TEMPER_GREEN{0.3, 0.9, 0.5};  // hit, dodge, reduction, temper stones
inline constexpr Color LIGHT_GREEN{0.3, 1, 0.3};     // a purchase made, labels
inline constexpr Color BETTER_GREEN{0.3, 0.9, 0.3};  // a better figure, enough stones
inline constexpr Color SUMMARY_GREEN{0.4, 1, 0.5};   // the time-away summary's gains

// Blues.
inline constexpr Color DEF{0.4, 0.8, 1};             // defence, item titles
inline constexpr Color INFO_BLUE{0.3, 0.7, 1};       // an information toast
inline constexpr Color SUMMARY_BLUE{0.5, 0.8, 1};    // the time-away summary's headings
inline constexpr Color DIAMOND_BLUE{0.1, 0.8, 1.0};  // diamonds

// Purples and pinks.
inline constexpr Color PURPLE{0.7, 0.4, 1};         // experience rate, attack speed
inline constexpr Color WASH_PURPLE{0.7, 0.3, 1.0};  // washing stones
inline constexpr Color AFFIX{0.85, 0.6, 1.0};       // an item's affixes
inline constexpr Color DIVINE_PINK{1.0, 0.4, 0.8};  // divine pieces and pets

}  // namespace idle::palette
