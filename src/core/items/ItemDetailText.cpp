/*
 * Turns a warehouse entry into the coloured lines, header and button flags a screen draws, without
 * changing the entry. Equipment goes through equipment_lines, which ends with the text from
 * decomposition_text; other entries go through other_lines, which joins use_text and source_text.
 * The functions share no state, so they can be called in any order. The worn piece that
 * equipment_lines compares against is passed in by the caller, and comparison_target finds it.
 */
#include "core/items/ItemDetailText.h"

#include <fmt/format.h>

#include "core/growth/PetEggs.h"
#include "core/items/ItemActions.h"
#include "core/items/Warehouse.h"

namespace idle::detail_text {

namespace {

// Looks up with find, so an attribute the piece lacks reads as 0 and is then treated like a zero
// value by the callers.
std::int64_t attr_of(const AttrMap& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? 0 : it->second;
}

// A name missing from the quality table is returned unchanged, so an unknown quality still prints:
// "金" gives "金色", while "abc" stays "abc".
std::string quality_colour_word(const std::string& q) {
  const QualityConfig* row = find_quality_row(q);
  return row ? std::string(row->colour_word) : q;
}

}  // namespace

// Both branches split the name with get_divine_gradient_text. A divine name keeps the gradient
// colours; an ordinary one has each character's colour overwritten with its quality colour, so the
// result has the same shape either way.
ItemHeader header(const ItemRecord& item) {
  ItemHeader h;
  const std::string name = item.get_string("name", "未知");
  if (item.is_divine()) {
    h.name = EquipmentData::get_divine_gradient_text(name);
    h.quality_text = "【神器】";
    h.quality_color = DIVINE_PINK;
    h.frame_color = DIVINE_PINK;
  } else {
    const std::string q = item.get_string("quality", "白");
    h.quality_color = EquipmentData::get_quality_color(q);
    for (ColoredChar c : EquipmentData::get_divine_gradient_text(name)) {
      c.color = h.quality_color;
      h.name.push_back(std::move(c));
    }
    h.quality_text = "【" + q + "】";
    h.frame_color = h.quality_color;
  }
  return h;
}

// The result points at the warehouse's own entry, not at a copy, so it should not be kept across
// changes to the warehouse. A negative index means nothing of that type is worn.
const ItemRecord* comparison_target(const Warehouse& wh, const ItemRecord& shown) {
  const std::int64_t i = wh.find_equipped(shown.type());
  if (i < 0) return nullptr;
  const ItemRecord* worn = wh.get_item(i);
  return worn->id() == shown.id() ? nullptr : worn;
}

std::vector<TextLine> equipment_lines(const ItemRecord& item, const ItemRecord* worn,
                                      std::int64_t hero_level, std::int64_t rebirth_count,
                                      NumberStyle style) {
  auto num = [style](std::int64_t n) { return format_number(n, style); };
  std::vector<TextLine> out;
  const std::string type = item.type();
  // The type row supplies the main attribute's key and label, so a type without a row yields an
  // empty list, before even the comparison heading is added.
  const EquipTypeConfig* t = EquipmentData::find_type(type);
  if (!t) return out;
  if (worn) out.push_back({"⬇ 对比当前装备 ⬇", GOLD});

  out.push_back(
      {fmt::format("装备等级: {}{}", num(item.level()), item.is_divine() ? " (成长型)" : ""),
       NORMAL});
  const std::int64_t e = item.enhance_level();
  out.push_back({fmt::format("强化等级: +{}/{}", e, EquipmentData::max_enhance_level(item)),
                 e > 0 ? GOLD : GREY});

  // The hero level and rebirth count matter for this call alone; the main and secondary figures
  // below are both read from its result.
  const AttrMap attrs = EquipmentData::get_total_attributes(item, hero_level, rebirth_count);
  out.push_back({"【主属性】", TITLE});
  const std::string main_key(t->main_attr);
  const std::int64_t v = attr_of(attrs, main_key);
  if (v > 0) {
    std::string line = fmt::format("{}: +{}", t->main_attr_display, num(v));
    Color colour = NORMAL;
    if (worn) {
      const std::int64_t c = worn->get_int(main_key, 0);
      line += fmt::format("  → 当前: +{}", num(c));
      // With v = 120 against c = 100 the line ends in "→ 当前: +100 ⬆" and turns green. Equal values
      // get no arrow and keep the normal colour.
      if (v > c) {
        line += " ⬆";
        colour = GREEN;
      } else if (v < c) {
        line += " ⬇";
        colour = RED;
      }
    }
    out.push_back({line, colour});
  } else {
    out.push_back({"无主属性", GREY});
  }

  out.push_back({"【副属性】", TITLE});
  struct Sub {
    const char* key;
    const char* label;
  };
  std::vector<Sub> subs{{"hit", "命中"}, {"dodge", "闪避"}, {"reduce", "减伤"}, {"crit", "暴击率"}};
  // Critical damage is listed for necklaces alone; on another type it stays hidden even if the
  // attributes contain it.
  if (type == "项链") subs.push_back({"crit_dmg", "暴击伤害"});
  bool any_sub = false;
  for (const Sub& s : subs) {
    const std::int64_t sv = attr_of(attrs, s.key);
    // Zero and negative values are left out; if no row survives, the grey placeholder keeps the
    // section from standing empty.
    if (sv <= 0) continue;
    out.push_back({fmt::format("{}: +{}%", s.label, sv), NORMAL});
    any_sub = true;
  }
  if (!any_sub) out.push_back({"无副属性", GREY});

  out.push_back({"✦ 词条属性", TITLE});
  const auto affixes = item.affixes();
  for (const AffixRecord& a : affixes)
    out.push_back(
        {fmt::format("  • {} +{}{}", a.display, num(a.value), a.is_percent ? "%" : ""), AFFIX});
  if (affixes.empty()) out.push_back({"  无词条属性", GREY});

  out.push_back({fmt::format("强化费用: {} {}", num(EquipmentData::get_enhance_cost(item)),
                             EquipmentData::enhance_material(item)),
                 NORMAL});
  out.push_back({"分解获得: " + decomposition_text(item), NORMAL});
  if (item.equipped()) out.push_back({"状态: ✅ 已装备", GREEN});
  return out;
}

// A divine piece at level 5 shows 100 + 4 × 5 × 6 = 220 stones. Level 0 would give 100 by the same
// formula, but has its own text without the refund note. Ordinary pieces take their figure from
// decompose_equipment.
std::string decomposition_text(const ItemRecord& item) {
  if (item.is_divine()) {
    const std::int64_t L = item.enhance_level();
    if (L > 0) return fmt::format("神器 → 神石 x{}（返还80%）", ItemActions::divine_refund(L));
    return "神器 → 神石 x100";
  }
  return fmt::format("{}装备 → 强化石 x{}", quality_colour_word(item.get_string("quality", "白")),
                     EquipmentData::decompose_equipment(item));
}

// Eggs are tested first, so their text wins whatever type the entry carries. Unlisted names fall
// to their type's general text, and unlisted types to the last line. source_text follows the same
// order.
std::string use_text(const ItemRecord& item) {
  const std::string type = item.type();
  const std::string name = item.name();
  if (PetEggs::is_egg(item)) return PetEggs::USE_TEXT;
  if (type == "消耗品") return name == "副本卷轴" ? "进入副本" : "使用后获得效果";
  if (type == "材料") {
    if (name == "强化石") return "装备强化";
    if (name == "神石") return "神器强化";
    if (name == "锻体石") return "锻体强化";
    if (name == "洗练石") return "神器词条洗炼";
    return "合成或升级材料";
  }
  return "基础材料";
}

std::string source_text(const ItemRecord& item) {
  const std::string type = item.type();
  const std::string name = item.name();
  if (PetEggs::is_egg(item)) return PetEggs::SOURCE_TEXT;
  if (type == "消耗品") return name == "副本卷轴" ? "商城购买 / 怪物掉落" : "商店购买 / 活动获得";
  if (type == "材料") {
    if (name == "强化石") return "怪物掉落 / 装备分解";
    if (name == "神石") return "千层塔掉落 / 商城购买";
    if (name == "锻体石") return "怪物掉落 / 副本掉落 / 商城购买";
    if (name == "洗练石") return "千层塔掉落";
    return "怪物掉落 / 副本奖励";
  }
  return "怪物掉落";
}

// An entry without a count reads as 1 and shows it; a stored count of 0 or less drops the line.
std::vector<TextLine> other_lines(const ItemRecord& item, NumberStyle style) {
  std::vector<TextLine> out;
  if (item.count() > 0) out.push_back({"数量: " + format_number(item.count(), style), NORMAL});
  out.push_back({"用途: " + use_text(item), NORMAL});
  out.push_back({"来源: " + source_text(item), NORMAL});
  return out;
}

// Equipment and other entries set separate flags, and the rest keep their defaults. An egg offers
// hatching and never "使用", even if it has an effect_type. A count of 1, or none stored, leaves
// "全部孵化" hidden.
DetailButtons buttons(const ItemRecord& item) {
  DetailButtons b;
  b.is_equipment = item.is_equipment();
  if (b.is_equipment) {
    b.equip_caption = item.equipped() ? "卸下" : "装备";
    b.enhance_enabled = EquipmentData::can_enhance(item);
    b.enhance_caption = b.enhance_enabled ? "强化" : "不可强化";
    b.show_refine = item.is_divine();
  } else {
    b.show_hatch = PetEggs::is_egg(item);
    b.show_hatch_all = b.show_hatch && item.count() > 1;
    b.show_use = !b.show_hatch && !item.get_string("effect_type").empty();
  }
  return b;
}

}  // namespace idle::detail_text
