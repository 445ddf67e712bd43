// The catalogue's generation and valuation rules.
#include <gtest/gtest.h>

#include <set>

#include "core/items/EquipmentData.h"
#include "platform/Clock.h"
#include "platform/Rng.h"

using namespace idle;

namespace {

// Pieces are generated, changed by hand where needed, and passed to the functions that value,
// enhance, decompose or colour them. All of these are static, so the fixture supplies just the
// generator and clock that generation takes. A fixed seed serves where any draw will do, with
// expect_affixes_valid checking the random part against the catalogue's pool; ScriptedRng serves
// where a test needs one particular type, prefix or affix.
struct Catalogue : ::testing::Test {
  SeededRng rng{7};
  FakeClock clock;
};

// Looks each affix up in the pool by attribute, then checks its display name and inclusive value
// range. The set collects attributes, so a repeated one leaves it smaller than n.
void expect_affixes_valid(const ItemRecord& item, std::size_t n) {
  const auto affixes = item.affixes();
  ASSERT_EQ(affixes.size(), n);
  std::set<std::string> attrs;
  for (const auto& a : affixes) {
    attrs.insert(a.attr);
    bool found = false;
    for (const auto& p : EquipmentData::AFFIX_POOL) {
      if (p.attr != a.attr) continue;
      found = true;
      EXPECT_EQ(a.display, p.display);
      EXPECT_GE(a.value, p.min);
      EXPECT_LE(a.value, p.max);
    }
    EXPECT_TRUE(found) << a.attr;
  }
  EXPECT_EQ(attrs.size(), n) << "affixes of one piece must have distinct attributes";
}

}  // namespace

TEST_F(Catalogue, GreenWeaponAtLevelOneRoundsItsMainValueUp) {
  const ItemRecord w = EquipmentData::generate_equipment("武器", "绿", 1, rng, clock);
  // A new piece starts with base_atk and atk equal.
  EXPECT_EQ(w.get_int("base_atk"), 4);
  EXPECT_EQ(w.get_int("atk"), 4);
  EXPECT_EQ(w.get_int("hit"), 5);
  EXPECT_EQ(w.get_string("desc"), "精良武器装备");
  EXPECT_EQ(w.get_string("equip_slot"), "武器");
  EXPECT_FALSE(w.equipped());
  EXPECT_FALSE(w.has("is_divine"));
  expect_affixes_valid(w, 1);
}

TEST_F(Catalogue, GoldNecklaceHasFiveDistinctAffixesAndBothSubAttributes) {
  // Repeated because the affixes vary from piece to piece, while the main and sub values must not.
  for (int i = 0; i < 50; ++i) {
    const ItemRecord n = EquipmentData::generate_equipment("项链", "金", 7, rng, clock);
    ASSERT_EQ(n.get_int("atk"), 18);  // 7 × 1 × 2.5 = 17.5 rounds away from zero
    EXPECT_EQ(n.get_int("crit"), 5);
    EXPECT_EQ(n.get_int("crit_dmg"), 15);
    EXPECT_EQ(n.get_string("sub_attr2_display"), "暴击伤害");
    EXPECT_EQ(n.get_string("desc"), "神话饰品装备");
    expect_affixes_valid(n, 5);
  }
}

TEST_F(Catalogue, WhitePieceHasNoAffixesKeyAndUnknownInputsGiveEmptyRecords) {
  const ItemRecord c = EquipmentData::generate_equipment("衣服", "白", 1, rng, clock);
  EXPECT_EQ(c.get_int("def"), 1);
  // The key is missing altogether, not present with an empty list.
  EXPECT_FALSE(c.has("affixes"));
  EXPECT_FALSE(c.has("crit_dmg"));
  EXPECT_TRUE(EquipmentData::generate_equipment("帽子", "白", 1, rng, clock).empty());
  // "神" is no quality, unlike "神器", so the result is an empty record and not a divine piece.
  EXPECT_TRUE(EquipmentData::generate_equipment("武器", "神", 1, rng, clock).empty());
  // A main value that rounds to 0 still gives 1.
  EXPECT_EQ(EquipmentData::generate_equipment("衣服", "白", 0, rng, clock).get_int("def"), 1);
}

// The affix draw on its own, which no public operation reaches with more than five.
namespace idle {
struct EquipmentDataProbe {
  // Passes the count on unchanged, so a test can ask for none, a negative number or more than the
  // pool holds.
  static std::vector<AffixRecord> generate_affixes(std::int64_t count, Rng& rng) {
    return EquipmentData::_generate_affixes(count, rng);
  }
};
}  // namespace idle

TEST_F(Catalogue, AffixDrawTakesEntriesOutOfTheCopiedPool) {
  ScriptedRng s;
  // index 8 (吸血) then value 4; index 0 (攻击) then value 2; index 0 again is now 防御.
  for (std::int64_t v : {8, 4, 0, 2, 0, 3}) s.push_int(v);
  const auto a = EquipmentDataProbe::generate_affixes(3, s);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0], (AffixRecord{"vampire", "吸血", 4, true, std::nullopt}));
  EXPECT_EQ(a[1].attr, "atk");
  EXPECT_EQ(a[2].attr, "def");
  EXPECT_TRUE(EquipmentDataProbe::generate_affixes(0, s).empty());
  EXPECT_TRUE(EquipmentDataProbe::generate_affixes(-2, s).empty());
  // The draw stops when the pool is empty.
  EXPECT_EQ(EquipmentDataProbe::generate_affixes(20, rng).size(), 9u);
}

TEST_F(Catalogue, IdsAreUniqueAndDivineOnesArePrefixed) {
  std::set<std::string> ids;
  // Type, quality and level stay the same and the test does not advance the clock between pieces,
  // so none of these can tell the ids apart.
  for (int i = 0; i < 100; ++i)
    ids.insert(EquipmentData::generate_equipment("鞋子", "蓝", 3, rng, clock).id());
  EXPECT_EQ(ids.size(), 100u);
  EXPECT_EQ(EquipmentData::generate_divine_equipment(5, 0, rng, clock).id().rfind("divine_", 0),
            0u);
}

TEST_F(Catalogue, DivinePiecesWithoutRebirthAreCappedAtLevelOne) {
  struct Case {
    std::int64_t type_index;
    const char* type;
    const char* key;
    std::int64_t main;
  };
  for (const Case c : {Case{0, "武器", "atk", 9}, Case{1, "衣服", "def", 3},
                       Case{2, "鞋子", "hp", 45}, Case{3, "项链", "atk", 3}}) {
    ScriptedRng s;
    // The type is drawn first and the prefix second; swapping the two pushes would give another
    // piece.
    s.push_int(c.type_index);
    s.push_int(2);  // prefix "坎"
    const ItemRecord d = EquipmentData::generate_divine_equipment(80, 0, s, clock);
    EXPECT_EQ(d.name(), std::string("坎·") + c.type);
    EXPECT_EQ(d.quality(), "神器");
    // Without a rebirth max_level is 1, so a hero of level 80 still gets a level 1 piece;
    // player_level keeps the 80.
    EXPECT_EQ(d.level(), 1);
    EXPECT_EQ(d.get_int("max_level"), 1);
    EXPECT_EQ(d.get_int("player_level"), 80);
    EXPECT_EQ(d.get_string("desc"), "神器装备");
    EXPECT_TRUE(d.is_divine());
    EXPECT_EQ(d.get_int(c.key), c.main);
    // base_value starts equal to value, and later scaling works from it.
    for (const auto& a : d.affixes()) EXPECT_EQ(a.base_value, a.value);
    expect_affixes_valid(d, 5);
    EXPECT_EQ(EquipmentData::get_total_attributes(d, 80, 0).at(c.key), c.main) << c.type;
  }
}

TEST_F(Catalogue, DivineAttributesFollowTheHerosLevelAndEnhancement) {
  ScriptedRng s;
  s.push_int(0);
  s.push_int(0);
  ItemRecord w = EquipmentData::generate_divine_equipment(150, 2, s, clock);
  // 9 per level x 150 = 1350; two rebirths allow the full hero level.
  EXPECT_EQ(w.get_int("atk"), 1350);
  auto attrs = EquipmentData::get_total_attributes(w, 150, 2);
  EXPECT_EQ(attrs.at("atk"), 1350);
  EXPECT_EQ(attrs.at("hit"), 5);
  w.set("enhance_level", 5);
  w.set("hit", 999);  // the stored sub value is ignored for divine pieces
  attrs = EquipmentData::get_total_attributes(w, 150, 2);
  // Five enhancement levels add 20 % each: 1350 x 2 = 2700.
  EXPECT_EQ(attrs.at("atk"), 2700);
  EXPECT_EQ(attrs.at("hit"), 5);

  // After a rebirth the hero is level 1 while the piece still says level 150: the affix
  // scale 1/150 floors every affix at 1.
  w.set_affixes({{"crit_dmg", "暴击伤害", 10, true, 10}, {"def", "防御", 3, true, std::nullopt}});
  attrs = EquipmentData::get_total_attributes(w, 1, 3);
  // 10 x 1/150 is about 0.07, raised to 1. The "%" in front of the key keeps percentage affixes
  // apart from flat values of the same attribute.
  EXPECT_EQ(attrs.at("%crit_dmg"), 1);
  EXPECT_EQ(attrs.at("%def"), 1);
  // The main value is recomputed from the hero's level, not the piece's: 9 x 1, doubled by
  // enhancement, is 18.
  EXPECT_EQ(attrs.at("atk"), 18);
  // Steady play: scale 1 gives the base values.
  attrs = EquipmentData::get_total_attributes(w, 150, 2);
  EXPECT_EQ(attrs.at("%crit_dmg"), 10);
  // This affix has no base_value, so its plain value of 3 is the base.
  EXPECT_EQ(attrs.at("%def"), 3);
}

TEST_F(Catalogue, OrdinaryAttributesCopyOnlyTheKeysThePieceHas) {
  ItemRecord n = EquipmentData::generate_equipment("项链", "白", 10, rng, clock);
  n.set_affixes(
      {{"vampire", "吸血", 3, true, std::nullopt}, {"hp", "血量", 7, false, std::nullopt}});
  // A missing sub attribute must stay out of the result instead of coming back at its usual 5.
  n.erase("crit");
  const AttrMap attrs = EquipmentData::get_total_attributes(n, 1, 0);
  // An ordinary piece does not scale with the hero: level 1 still gets the full 10 attack. Only
  // the percentage affix carries the "%" key.
  EXPECT_EQ(attrs, (AttrMap{{"atk", 10}, {"crit_dmg", 15}, {"%vampire", 3}, {"hp", 7}}));
  EXPECT_TRUE(EquipmentData::get_total_attributes(ItemRecord{}, 1, 0).empty());
  ItemRecord stone;
  stone.set("name", "强化石");
  stone.set("type", "材料");
  EXPECT_TRUE(EquipmentData::get_total_attributes(stone, 1, 0).empty());
}

TEST_F(Catalogue, EnhancementRules) {
  // 20 % per level, rounded to nearest: 9 x 1.2 = 10.8 gives 11, and 9 x 1.6 = 14.4 gives 14.
  EXPECT_EQ(EquipmentData::enhanced_value(9, 1), 11);
  EXPECT_EQ(EquipmentData::enhanced_value(9, 3), 14);

  ItemRecord w = EquipmentData::generate_equipment("武器", "蓝", 5, rng, clock);
  ItemRecord d = EquipmentData::generate_divine_equipment(5, 1, rng, clock);
  EXPECT_EQ(EquipmentData::enhance_material(w), "强化石");
  EXPECT_EQ(EquipmentData::enhance_material(d), "神石");
  // The cost is 10 x (level + 1): 10 at level 0 and 200 at 19.
  EXPECT_EQ(EquipmentData::get_enhance_cost(w), 10);
  w.set("enhance_level", 19);
  EXPECT_EQ(EquipmentData::get_enhance_cost(w), 200);
  EXPECT_TRUE(EquipmentData::can_enhance(w));
  w.set("enhance_level", 20);
  EXPECT_FALSE(EquipmentData::can_enhance(w));
  EXPECT_EQ(EquipmentData::get_enhance_cost(w), 210);  // still priced at the cap
  // Level 20 stops an ordinary piece, but a divine one goes on to 30.
  d.set("enhance_level", 20);
  EXPECT_TRUE(EquipmentData::can_enhance(d));
  d.set("enhance_level", 30);
  EXPECT_FALSE(EquipmentData::can_enhance(d));
  w.set("enhance_level", 0);
  // A piece without this key counts as not enhanceable, even at level 0.
  w.erase("can_enhance");
  EXPECT_FALSE(EquipmentData::can_enhance(w));
}

TEST_F(Catalogue, DecompositionAndColours) {
  ItemRecord r;
  r.set("type", "武器");
  EXPECT_EQ(EquipmentData::decompose_equipment(r), 1);  // no quality counts as "白"
  r.set("quality", "紫");
  EXPECT_EQ(EquipmentData::decompose_equipment(r), 10);
  r.set("quality", "彩");
  EXPECT_EQ(EquipmentData::decompose_equipment(r), 1);
  // The divine flag outranks quality: the record still says "彩", worth 1 by itself, yet now yields
  // 100.
  r.set("is_divine", true);
  EXPECT_EQ(EquipmentData::decompose_equipment(r), 100);

  EXPECT_EQ(EquipmentData::get_quality_color("神器"), (Color{1.0, 0.4, 0.8}));
  EXPECT_EQ(EquipmentData::get_quality_color("金"), (Color{1.0, 0.8, 0.0}));
  // An unknown quality falls back to white.
  EXPECT_EQ(EquipmentData::get_quality_color("彩"), (Color{1, 1, 1}));
}

TEST_F(Catalogue, GradientColoursEachCharacterInTurn) {
  const auto g = EquipmentData::get_divine_gradient_text("乾坤坎离震兑艮巽");
  ASSERT_EQ(g.size(), 8u);
  EXPECT_EQ(g[0].ch, "乾");
  EXPECT_EQ(g[7].ch, "巽");
  EXPECT_EQ(g[0].color, (Color{1.0, 0.2, 0.2}));
  // There are seven colours, so the eighth character starts again with the first.
  EXPECT_EQ(g[7].color, g[0].color);
  EXPECT_EQ(g[6].color, (Color{0.8, 0.2, 1.0}));
  const auto mixed = EquipmentData::get_divine_gradient_text("坎·A\xff");
  // Characters are split by UTF-8 sequence, not by byte: the seven bytes here make 坎, ·, A and the
  // stray byte.
  ASSERT_EQ(mixed.size(), 4u);  // a broken byte stays one character of its own
  EXPECT_EQ(mixed[1].ch, "·");
  EXPECT_TRUE(EquipmentData::get_divine_gradient_text("").empty());
}
