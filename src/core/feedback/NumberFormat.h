// How figures are written for the player: exactly ("完整", the default) or compactly with
// the Chinese units 万, 亿, 万亿 and 亿亿 ("万/亿"). The words around a figure never change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace idle {

enum class NumberStyle { full, wan_yi };

// `n` in the style. Compact figures keep two decimals, cut toward zero so that a figure is
// never shown larger than it is (99,995 → 9.99万, 99,999,999 → 9999.99万); below 10,000
// every figure is written exactly in both styles.
std::string format_number(std::int64_t n, NumberStyle style);

// The setting's texts on the settings screen, and its value in the save file.
std::string_view number_style_label(NumberStyle style);   // "完整" / "万/亿"
std::string_view number_style_key(NumberStyle style);     // "full" / "wan_yi"
NumberStyle number_style_from_key(std::string_view key);  // anything else is "full"

// A span of whole seconds as the game writes it everywhere: "59秒", "1分1秒", "5小时2分",
// "3天1小时1分"; below zero it is "0秒".
std::string format_duration(std::int64_t seconds);

}  // namespace idle
