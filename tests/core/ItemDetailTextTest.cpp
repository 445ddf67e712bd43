// The detail popup's texts: comparison with the worn piece, attribute lines, and the
// decomposition, use and source texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "ItemFixtures.h"
#include "TestGame.h"
#include "core/items/ItemDetailText.h"
#include "core/items/WarehouseSlot.h"

using namespace idle;
using namespace idle::detail_text;
using idle::test::TestGame;

namespace {

// Checks the strings and flags the detail popup and the warehouse slot show, without drawing
// anything. Records come from the fixtures, are edited key by key and then go through functions
// such as equipment_lines, header, buttons and warehouse_slot. Most checks look for one line among
// many; a few compare the whole list, which also fixes the order. Wording and spacing are part of
// what is tested, so a changed text has to be changed here too.
std::vector<std::string> texts(const std::vector<TextLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

// Looks for the complete text, not a part of it: "攻击: +150" does not match a line that goes on
// with a comparison.
bool has_line(const std::vector<TextLine>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const TextLine& l) { return l.text == text; });
}

}  // namespace

TEST(DetailText, ComparesWithTheWornPieceButNotWithItself) {
  TestGame g;
  Warehouse& wh = g->warehouse;
  wh.add_item(test::plain("武器", 150));
  wh.add_item(test::plain("武器", 120));
  wh.equip_item(0);

  const ItemRecord* worn = comparison_target(wh, wh.entries()[1]);
  // Compares addresses: the target is the warehouse's own entry, not a copy. The edits below
  // change entry 1 in place and add nothing, so the pointer stays usable.
  ASSERT_EQ(worn, &wh.entries()[0]);
  const auto lines = equipment_lines(wh.entries()[1], worn, 1, 0);
  EXPECT_EQ(lines.front().text, "⬇ 对比当前装备 ⬇");
  EXPECT_TRUE(has_line(lines, "攻击: +120  → 当前: +150 ⬇"));

  // Only atk changes while base_atk stays 120, so the line shows the current value. Equal values
  // get no arrow, a higher one points up and a lower one down.
  wh.get_item(1)->set("atk", 150);
  EXPECT_TRUE(has_line(equipment_lines(wh.entries()[1], worn, 1, 0), "攻击: +150  → 当前: +150"));
  wh.get_item(1)->set("atk", 151);
  EXPECT_TRUE(has_line(equipment_lines(wh.entries()[1], worn, 1, 0), "攻击: +151  → 当前: +150 ⬆"));

  // A worn piece has no target, as it would be compared with itself.
  EXPECT_EQ(comparison_target(wh, wh.entries()[0]), nullptr);
  const auto own = equipment_lines(wh.entries()[0], nullptr, 1, 0);
  EXPECT_TRUE(has_line(own, "攻击: +150"));
  EXPECT_TRUE(has_line(own, "状态: ✅ 已装备"));
}

// The white weapon's list is compared whole, so a missing, extra or moved line fails. The necklace
// checks pick out what the weapon lacks: two attributes, an affix and a raised level.
TEST(DetailText, AttributeBlocksOfAWhiteWeaponAndANecklace) {
  ItemRecord w = test::plain("武器", 7);
  EXPECT_EQ(texts(equipment_lines(w, nullptr, 1, 0)),
            (std::vector<std::string>{"装备等级: 1", "强化等级: +0/20", "【主属性】", "攻击: +7",
                                      "【副属性】", "命中: +5%", "✦ 词条属性", "  无词条属性",
                                      "强化费用: 10 强化石", "分解获得: 白色装备 → 强化石 x1"}));

  ItemRecord n = test::piece("项链", "绿", 1);
  // The true marks the value as a percentage, which puts the % after the 4; the last field, the
  // base value, is left unset.
  n.set_affixes({{"vampire", "吸血", 4, true, std::nullopt}});
  n.set("enhance_level", 3);
  const auto lines = equipment_lines(n, nullptr, 1, 0);
  EXPECT_TRUE(has_line(lines, "暴击率: +5%"));
  EXPECT_TRUE(has_line(lines, "暴击伤害: +15%"));
  EXPECT_TRUE(has_line(lines, "  • 吸血 +4%"));
  // The step from +3 costs 10 × (3 + 1) stones.
  EXPECT_TRUE(has_line(lines, "强化费用: 40 强化石"));
  EXPECT_EQ(lines[1].color, GOLD);  // enhanced

  // A record with a type but no attribute keys shows a placeholder in each block instead of
  // leaving it empty.
  ItemRecord bare;
  bare.set("type", "衣服");
  const auto empty = texts(equipment_lines(bare, nullptr, 1, 0));
  EXPECT_NE(std::find(empty.begin(), empty.end(), "无主属性"), empty.end());
  EXPECT_NE(std::find(empty.begin(), empty.end(), "无副属性"), empty.end());
}

// Divine pieces differ in three texts: a cap of 30 instead of 20, costs in divine stones, and a
// refund that depends on the level.
TEST(DetailText, DivinePiecesShowGrowthGradientAndRefund) {
  ItemRecord d = test::divine(2, 1, 0);
  d.set("enhance_level", 5);
  const auto lines = equipment_lines(d, nullptr, 50, 0);
  EXPECT_EQ(lines[0].text, "装备等级: 1 (成长型)");
  EXPECT_EQ(lines[1].text, "强化等级: +5/30");
  EXPECT_TRUE(has_line(lines, "血量: +90"));  // 45 × 2.0
  // 10 × (5 + 1), the same price rule as for ordinary pieces.
  EXPECT_TRUE(has_line(lines, "强化费用: 60 神石"));
  EXPECT_EQ(decomposition_text(d), "神器 → 神石 x220（返还80%）");
  // Without levels there is nothing to give back, so the text drops the refund note.
  d.set("enhance_level", 0);
  EXPECT_EQ(decomposition_text(d), "神器 → 神石 x100");

  const ItemHeader h = header(d);
  EXPECT_EQ(h.quality_text, "【神器】");
  // One coloured part per character, not per byte: the prefix, the dot and two characters of the
  // type. The part at index 1 takes colour 1 of the gradient.
  ASSERT_EQ(h.name.size(), 4u);
  EXPECT_EQ(h.name[1].color, EquipmentData::DIVINE_COLORS[1]);
  EXPECT_TRUE(buttons(d).show_refine);

  ItemRecord red = test::piece("鞋子", "红", 3);
  EXPECT_EQ(decomposition_text(red), "红色装备 → 强化石 x20");
  // An empty record still gets a header, with white as quality and a placeholder name.
  EXPECT_EQ(header(ItemRecord{}).quality_text, "【白】");
  EXPECT_EQ(header(ItemRecord{}).name.size(), 2u);  // "未知"
}

// The type is decided before the name: "锻体石" gives one pair of texts as a consumable and another
// as a material. The last row has a type without texts of its own and falls back to the general
// use.
TEST(DetailText, UseAndSourceTextsByTypeAndName) {
  struct Case {
    const char* type;
    const char* name;
    const char* use;
    const char* source;
  } cases[] = {
      {"消耗品", "副本卷轴", "进入副本", "商城购买 / 怪物掉落"},
      {"消耗品", "锻体石", "使用后获得效果", "商店购买 / 活动获得"},
      {"材料", "强化石", "装备强化", "怪物掉落 / 装备分解"},
      {"材料", "神石", "神器强化", "千层塔掉落 / 商城购买"},
      {"材料", "锻体石", "锻体强化", "怪物掉落 / 副本掉落 / 商城购买"},
      {"材料", "洗练石", "神器词条洗炼", "千层塔掉落"},
      {"材料", "紫色宠物蛋", "孵化宠物", "副本通关 / 千层塔"},
      {"特殊", "塔重置卷", "基础材料", "怪物掉落"},
  };
  for (const auto& c : cases) {
    ItemRecord r = stacks::make_stack(c.name, c.type, "紫", "", 2);
    // The streamed type and name tell which row failed, as all rows share these lines.
    EXPECT_EQ(use_text(r), c.use) << c.type << c.name;
    EXPECT_EQ(source_text(r), c.source) << c.type << c.name;
    EXPECT_EQ(other_lines(r)[0].text, "数量: 2");
  }
  ItemRecord potion = stacks::make_stack("回复药", "消耗品", "绿", "", 1);
  // The type alone does not make an entry usable; the button appears once the record has an
  // effect_type.
  EXPECT_FALSE(buttons(potion).show_use);
  potion.set("effect_type", "heal");
  EXPECT_TRUE(buttons(potion).show_use);
  ItemRecord capped = test::plain("武器", 3);
  // At the cap the button stays but is disabled, and its caption says why.
  capped.set("enhance_level", 20);
  EXPECT_EQ(buttons(capped).enhance_caption, "不可强化");
  EXPECT_FALSE(buttons(capped).enhance_enabled);
}

TEST(WarehouseSlotView, LabelsOfPiecesAndStacks) {
  ItemRecord d = test::divine(0, 1, 0);
  d.set("enhance_level", 3);
  WarehouseSlot s = warehouse_slot(d);
  EXPECT_EQ(s.prefix, "坎");
  EXPECT_EQ(s.enhance_text, "+3");
  EXPECT_EQ(s.level_text, "Lv.1");
  // The inner parentheses keep the commas of the braces from splitting the macro's arguments.
  EXPECT_EQ(s.top_bar, (Color{1.0, 0.4, 0.8}));
  EXPECT_FALSE(s.worn);
  EXPECT_TRUE(s.count_text.empty());

  ItemRecord w = test::plain("武器", 3);
  // Set on the record directly, since the slot reads only the flag and needs no warehouse.
  w.set_equipped(true);
  s = warehouse_slot(w);
  EXPECT_TRUE(s.worn);
  EXPECT_TRUE(s.enhance_text.empty());
  EXPECT_TRUE(s.prefix.empty());

  // A single item shows no count; the label starts at two.
  EXPECT_TRUE(warehouse_slot(stacks::dungeon_scrolls(1)).count_text.empty());
  s = warehouse_slot(stacks::dungeon_scrolls(2));
  EXPECT_EQ(s.count_text, "x2");
  EXPECT_TRUE(s.level_text.empty());
  ItemRecord odd = stacks::make_stack("紫色宠物蛋", "材料", "彩", "", 1);
  // A quality outside the table falls back to white.
  EXPECT_EQ(warehouse_slot(odd).quality_color, (Color{1, 1, 1}));
  EXPECT_EQ(warehouse_title(0, 60), "仓库 (0/60)");
}
