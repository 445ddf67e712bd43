// The texts of the item detail popup, as pure functions of the entry (and the worn piece
// it is compared with), so a screen only lays out lines and buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "core/Palette.h"
#include "core/feedback/NumberFormat.h"

#include "core/Color.h"
#include "core/items/EquipmentData.h"
#include "core/items/ItemRecord.h"

namespace idle {

class Warehouse;

struct TextLine {
  std::string text;
  Color color;
  friend bool operator==(const TextLine&, const TextLine&) = default;
};

struct ItemHeader {
  std::vector<ColoredChar> name;  // one colour throughout, or the divine gradient
  std::string quality_text;       // "【金】"
  Color quality_color;
  Color frame_color;  // the panel's frame
};

struct DetailButtons {
  bool is_equipment = false;
  std::string equip_caption;    // "装备" / "卸下"
  std::string enhance_caption;  // "强化" / "不可强化"
  bool enhance_enabled = false;
  bool show_refine = false;     // "洗炼"
  bool show_use = false;        // "使用"
  bool show_hatch = false;      // eggs: "孵化"
  bool show_hatch_all = false;  // eggs of a stack of more than one: "全部孵化"
};

namespace detail_text {

inline constexpr Color TITLE = palette::DEF;
inline constexpr Color NORMAL = palette::WHITE;
inline constexpr Color GREY = palette::GREY;
inline constexpr Color GOLD = palette::GOLD;
inline constexpr Color GREEN = palette::BETTER_GREEN;
inline constexpr Color RED = palette::SOFT_RED;
inline constexpr Color AFFIX = palette::AFFIX;
inline constexpr Color DIVINE_PINK = palette::DIVINE_PINK;

ItemHeader header(const ItemRecord& item);
// The piece the shown one is compared with: the first worn entry of its type, unless
// that is the shown piece itself (same id). nullptr when there is nothing to compare.
const ItemRecord* comparison_target(const Warehouse& wh, const ItemRecord& shown);
// Everything between the header and the buttons of an equipment piece.
// Attribute figures, costs and counts are written in `style`.
std::vector<TextLine> equipment_lines(const ItemRecord& item, const ItemRecord* worn,
                                      std::int64_t hero_level, std::int64_t rebirth_count,
                                      NumberStyle style = NumberStyle::full);
// Count, use and source lines of any other entry.
std::vector<TextLine> other_lines(const ItemRecord& item, NumberStyle style = NumberStyle::full);
// "金色装备 → 强化石 x50", "神器 → 神石 x220（返还80%）".
std::string decomposition_text(const ItemRecord& item);
std::string use_text(const ItemRecord& item);
std::string source_text(const ItemRecord& item);
DetailButtons buttons(const ItemRecord& item);

}  // namespace detail_text
}  // namespace idle
