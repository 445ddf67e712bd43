// The equipment catalogue: qualities, types and affixes, and the stateless operations
// that create pieces, work out what a piece gives the hero, and price enhancement and
// decomposition. Only divine pieces depend on the hero (current level, rebirth count),
// and those two numbers are passed in.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/items/ItemRecord.h"
#include "core/items/Quality.h"

namespace idle {

class Rng;
class Clock;

// What a piece gives: AttrKey → value for flat values, "%" + AttrKey for percentages.
using AttrMap = std::map<std::string, std::int64_t>;

struct EquipTypeConfig {
  std::string_view name;  // also the piece's `name` and `equip_slot`
  std::string_view main_attr;
  std::string_view main_attr_display;
  std::int64_t main_base;
  std::string_view sub_attr;
  std::string_view sub_attr_display;
  std::int64_t sub_value;
  std::string_view sub_attr2;  // empty when the type has no second sub attribute
  std::string_view sub_attr2_display;
  std::int64_t sub_value2;
  bool can_enhance;
};

struct AffixPoolEntry {
  std::string_view attr;
  std::string_view display;
  std::int64_t min;
  std::int64_t max;
  bool is_percent;
};

// One affix as drawn: its row of the pool and its value.
struct AffixRoll {
  const AffixPoolEntry* entry = nullptr;
  std::int64_t value = 0;
};

// Every random draw of a new ordinary piece, in drawing order, kept without building the
// record (which is what costs): a kill rolls its piece even when nothing will store it.
// build_equipment turns it into exactly the record generate_equipment gives.
struct EquipmentRoll {
  const EquipTypeConfig* type = nullptr;
  const QualityConfig* quality = nullptr;
  std::int64_t level = 0;
  std::array<AffixRoll, 9> affixes{};  // the first affix_count, in drawing order
  std::size_t affix_count = 0;
  std::uint32_t salt = 0;  // the id's random part
  double created = 0.0;    // the clock when the id was drawn
  bool valid() const { return type != nullptr && quality != nullptr; }
};

// A character of a text with the colour it is drawn in.
struct ColoredChar {
  std::string ch;  // one UTF-8 character
  Color color;
  friend bool operator==(const ColoredChar&, const ColoredChar&) = default;
};

struct EquipmentData {
  static constexpr std::string_view DIVINE_QUALITY = "神器";
  static constexpr std::string_view MIDDLE_DOT = "·";
  static constexpr std::int64_t MAX_ENHANCE = 20;
  static constexpr std::int64_t MAX_ENHANCE_DIVINE = 30;

  static constexpr const auto& QUALITY_CONFIG = QUALITY_TABLE;

  static constexpr std::array<EquipTypeConfig, 4> EQUIP_TYPE_CONFIG{{
      {"武器", "atk", "攻击", 3, "hit", "命中", 5, "", "", 0, true},
      {"衣服", "def", "防御", 1, "dodge", "闪避", 5, "", "", 0, true},
      {"鞋子", "hp", "血量", 15, "reduce", "减伤", 5, "", "", 0, true},
      {"项链", "atk", "攻击", 1, "crit", "暴击率", 5, "crit_dmg", "暴击伤害", 15, true},
  }};

  static constexpr std::array<AffixPoolEntry, 9> AFFIX_POOL{{
      {"atk", "攻击", 1, 3, true},
      {"def", "防御", 1, 3, true},
      {"hp", "血量", 1, 3, true},
      {"hit", "命中", 1, 2, true},
      {"dodge", "闪避", 1, 2, true},
      {"reduce", "减伤", 1, 2, true},
      {"crit", "暴击率", 1, 2, true},
      {"crit_dmg", "暴击伤害", 1, 10, true},
      {"vampire", "吸血", 1, 5, true},
  }};

  static constexpr std::array<std::string_view, 8> DIVINE_PREFIXES{"乾", "坤", "坎", "离",
                                                                   "震", "兑", "艮", "巽"};

  static constexpr std::array<Color, 7> DIVINE_COLORS{{
      {1.0, 0.2, 0.2},
      {1.0, 0.6, 0.0},
      {1.0, 0.8, 0.0},
      {0.2, 0.8, 0.2},
      {0.2, 0.5, 1.0},
      {0.4, 0.2, 1.0},
      {0.8, 0.2, 1.0},
  }};

  // Table lookups; nullptr when the text is not in the table.
  static const QualityConfig* find_quality(std::string_view quality);
  static const EquipTypeConfig* find_type(std::string_view type);
  static bool is_equipment_type(std::string_view type) { return find_type(type) != nullptr; }

  // A new ordinary piece, or an empty record for a type or quality not in the tables.
  static ItemRecord generate_equipment(std::string_view equip_type, std::string_view quality,
                                       std::int64_t level, Rng& rng, const Clock& clock);
  // generate_equipment in two steps: the draws (the same, in the same order; an invalid
  // roll and no draw for a type or quality not in the tables), then the record.
  static EquipmentRoll roll_equipment(std::string_view equip_type, std::string_view quality,
                                      std::int64_t level, Rng& rng, const Clock& clock);
  // The same for a type and a quality of the tables, already looked up.
  static EquipmentRoll roll_equipment(const EquipTypeConfig& type, const QualityConfig& quality,
                                      std::int64_t level, Rng& rng, const Clock& clock);
  static ItemRecord build_equipment(const EquipmentRoll& roll);
  // A new divine piece of random type; its strength is capped by the rebirth count.
  static ItemRecord generate_divine_equipment(std::int64_t player_level, std::int64_t rebirth_count,
                                              Rng& rng, const Clock& clock);
  // The unique identity: Unix time with its fraction followed by a random 32-bit number.
  static std::string make_id(Rng& rng, const Clock& clock, bool divine);
  static std::string id_text(bool divine, double created, std::uint32_t salt);
  static std::vector<AffixRecord> affix_records(const std::array<AffixRoll, 9>& rolls,
                                                std::size_t n);

  // round(l × b × c), at least 1.
  static std::int64_t main_value(std::int64_t level, std::int64_t main_base, double coefficient);
  // Level cap of divine pieces: 100 × rebirth count, at least 1.
  static std::int64_t divine_level_cap(std::int64_t rebirth_count);

  // What the piece gives the hero; divine pieces follow the hero's current state.
  static AttrMap get_total_attributes(const ItemRecord& item, std::int64_t hero_level,
                                      std::int64_t rebirth_count);
  // The same, one attribute at a time and without building a map: `visit(attr, percent,
  // value)` in the order get_total_attributes fills its map, where a later value of a key
  // ("%" + attr when percent) replaces an earlier one.
  using AttrVisit = void (*)(void* context, std::string_view attr, bool percent,
                             std::int64_t value);
  static void visit_total_attributes(const ItemRecord& item, std::int64_t hero_level,
                                     std::int64_t rebirth_count, AttrVisit visit, void* context);

  static std::string_view enhance_material(const ItemRecord& item);  // "神石" / "强化石"
  static std::int64_t max_enhance_level(const ItemRecord& item);     // 30 / 20
  static bool can_enhance(const ItemRecord& item);
  static std::int64_t get_enhance_cost(const ItemRecord& item);
  // round(base × (1 + L × 0.2)).
  static std::int64_t enhanced_value(std::int64_t base, std::int64_t enhance_level);

  // Stones from decomposing the piece ("神石" for divine pieces, "强化石" otherwise).
  static std::int64_t decompose_equipment(const ItemRecord& item);

  static Color get_quality_color(std::string_view quality);
  // Character i of the text in DIVINE_COLORS[i mod 7].
  static std::vector<ColoredChar> get_divine_gradient_text(std::string_view text);

  // "普通武器装备" and the like.
  static std::string describe(std::string_view quality, std::string_view type);

 private:
  // Tests draw affixes on their own to check the pool's rule.
  friend struct EquipmentDataProbe;
  // `count` affixes with distinct attributes, in drawing order.
  static std::vector<AffixRecord> _generate_affixes(std::int64_t count, Rng& rng);
  // The same draws without building records; returns how many were drawn into `out`.
  static std::size_t _roll_affixes(std::int64_t count, Rng& rng, std::array<AffixRoll, 9>& out);
};

}  // namespace idle
