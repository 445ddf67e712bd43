// Kill drops into the warehouse: automatic decomposition, message-bar lines and toasts,
// and the whole road from the killing blow to the stored piece.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "BattleProbe.h"
#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "TestGame.h"
#include "core/items/EquipmentDrop.h"

using namespace idle;
using idle::test::TestGame;

namespace {

struct DropsTest : ::testing::Test {
  TestGame g;
  Warehouse& wh = g->warehouse;

  DropRecord with_piece(const char* type, const char* quality) {
    DropRecord d;
    d.equipment = test::piece(type, quality, 4);
    return d;
  }
  const MessageLine& last_line() { return g.posted.back(); }
};

}  // namespace

TEST_F(DropsTest, FlaggedQualitiesAreDecomposedAndNeverStored) {
  HeroSetup(g->player).auto_decompose_qualities["紫"] = true;
  BattleProbe::add_drop_to_warehouse(g->battle, with_piece("武器", "紫"));
  ASSERT_EQ(wh.get_item_count(), 1);
  EXPECT_EQ(wh.entries()[0].name(), "强化石");
  EXPECT_EQ(wh.entries()[0].count(), 10);
  EXPECT_EQ(last_line().text, "自动分解 紫品 武器，获得 10个强化石");
  EXPECT_EQ(last_line().color, (Color{0.9, 0.9, 0.9}));

  BattleProbe::add_drop_to_warehouse(g->battle, with_piece("鞋子", "蓝"));
  ASSERT_EQ(wh.get_item_count(), 2);
  EXPECT_EQ(wh.entries()[1].type(), "鞋子");
  EXPECT_EQ(last_line().text, "获得 蓝品 鞋子");
  EXPECT_EQ(last_line().color, EquipmentData::get_quality_color("蓝"));

  for (auto& [q, on] : HeroSetup(g->player).auto_decompose_qualities) on = true;
  DropRecord d;
  d.equipment = test::divine(1, 1, 0);
  BattleProbe::add_drop_to_warehouse(g->battle, d);
  EXPECT_EQ(wh.get_item_count(), 3);
  EXPECT_TRUE(wh.entries()[2].is_divine());
}

TEST_F(DropsTest, MaterialsAndDiamondsHaveTheirLinesAndToasts) {
  DropRecord d;
  d.stone = 2;
  d.scroll = 1;
  d.temper_stone = 1;
  d.diamond = 1;
  BattleProbe::add_drop_to_warehouse(g->battle, d);
  EXPECT_EQ(g.posted_texts(), (std::vector<std::string>{"获得 2个强化石", "获得 1个副本卷轴",
                                                        "获得锻体石 x1", "获得钻石 x1"}));
  EXPECT_EQ(g.toast_texts(), (std::vector<std::string>{"获得锻体石 x1", "获得钻石 x1"}));
  EXPECT_EQ(g->player.get_diamond(), 1);
  ASSERT_EQ(wh.get_item_count(), 3);
  EXPECT_EQ(wh.entries()[1].type(), "消耗品");
  EXPECT_EQ(wh.entries()[1].quality(), "紫");
  EXPECT_EQ(wh.entries()[2].get_string("desc"), "用于锻体强化");
}

TEST_F(DropsTest, AFullWarehouseLosesDropsSayingSoOnceButStillDecomposesAndPays) {
  while (wh.get_item_count() < 60) wh.add_item(test::plain("衣服", 1));
  HeroSetup(g->player).auto_decompose_qualities["白"] = true;
  DropRecord d = with_piece("武器", "白");
  d.stone = 3;
  d.temper_stone = 1;
  d.diamond = 1;
  BattleProbe::add_drop_to_warehouse(g->battle, d);
  BattleProbe::add_drop_to_warehouse(g->battle, with_piece("武器", "绿"));
  EXPECT_EQ(wh.get_item_count(), 60);
  // Nothing claims what was refused: the decomposed piece's stones and the refused stacks
  // and pieces have one warehouse-full line each for the burst.
  EXPECT_EQ(g.posted_texts(), (std::vector<std::string>{"仓库已满，强化石丢失",
                                                        "仓库已满，掉落丢失", "获得钻石 x1"}));
  EXPECT_EQ(g->player.get_diamond(), 1);
}

// What a full warehouse refuses is never built, but every draw is still made: a game with
// a full warehouse and one with room draw the same numbers kill after kill.
TEST(FullWarehouse, KillsIntoAFullWarehouseMakeEveryDraw) {
  TestGame full(idle::test::RngKind::seeded, 11);
  TestGame open(idle::test::RngKind::seeded, 11);
  while (!full->warehouse.is_full()) full->warehouse.add_item(test::plain("衣服", 1));
  const std::vector<ItemRecord> before = full->warehouse.entries();
  for (TestGame* g : {&full, &open}) HeroSetup((*g)->player).auto_decompose_qualities["绿"] = true;
  for (int kill = 0; kill < 400; ++kill) {
    BattleProbe::roll_and_store_drop(full->battle, kill % 10 == 9 ? "BOSS" : "小怪", 30);
    BattleProbe::roll_and_store_drop(open->battle, kill % 10 == 9 ? "BOSS" : "小怪", 30);
    ASSERT_EQ(full->rng().next_u32(), open->rng().next_u32()) << "after kill " << kill;
  }
  EXPECT_EQ(full->warehouse.entries(), before);
  EXPECT_EQ(full->player.get_diamond(), open->player.get_diamond());
  // Only the lines that do not depend on storing: diamonds, the notices that drops and
  // the stones of decomposed pieces are being lost, and the first piece of a quality
  // (counted as it drops).
  for (const std::string& line : full.posted_texts())
    EXPECT_TRUE(line == "获得钻石 x1" || line == "仓库已满，掉落丢失" ||
                line == "仓库已满，强化石丢失" || line.rfind("🏆 成就达成：", 0) == 0)
        << line;
  EXPECT_GT(open->warehouse.get_item_count(), 0);
}

TEST_F(DropsTest, AKillOnTheMainStageStoresItsDrop) {
  auto& foe = g->monster;
  FoeSetup(foe).hp = 1;
  FoeSetup(foe).dodge = 0;
  FoeSetup(foe).def = 0;
  const std::int64_t level = foe.level();
  // The blow: hit, no crit. The drop: a "紫" piece, 2 stones, nothing else.
  g.rng->push_reals({0.0, 0.99, 0.04, 0.05, 0.9, 0.9, 0.9});
  g.rng->push_int(1);  // "衣服"
  g->battle.player_attack_monster();
  ASSERT_TRUE(foe.is_dead());
  BattleProbe::monster_died(g->battle);

  ASSERT_EQ(wh.get_item_count(), 2);
  EXPECT_EQ(wh.entries()[0].type(), "衣服");
  EXPECT_EQ(wh.entries()[0].quality(), "紫");
  EXPECT_EQ(wh.entries()[0].level(), level);
  EXPECT_EQ(wh.entries()[0].affixes().size(), 3u);
  EXPECT_EQ(wh.entries()[1].name(), "强化石");
  EXPECT_GE(wh.entries()[1].count(), 1);
  EXPECT_LE(wh.entries()[1].count(), 3);
  const auto lines = g.posted_texts();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], "获得 紫品 衣服");
  EXPECT_EQ(lines.back(), fmt::format("获得 {}个强化石", wh.entries()[1].count()));
  EXPECT_EQ(g.rng->queued_reals(), 0u);
}

TEST(KillRoad, TheRunningFightStoresDropsHeadless) {
  TestGame g(idle::test::RngKind::seeded, 4);
  HeroSetup(g->player).auto_decompose_qualities["白"] = true;
  g->start();
  g.run_seconds(300);
  std::int64_t stored = 0, decomposed = 0;
  for (const auto& line : g.posted_texts()) {
    if (line.rfind("获得 ", 0) == 0 && line.find("品 ") != std::string::npos) ++stored;
    if (line.rfind("自动分解 白品 ", 0) == 0) ++decomposed;
  }
  std::int64_t pieces = 0;
  for (const auto& e : g->warehouse.entries()) {
    if (!e.is_equipment()) continue;
    ++pieces;
    EXPECT_NE(e.quality(), "白");
  }
  EXPECT_GT(stored, 0);
  EXPECT_GT(decomposed, 0);
  EXPECT_EQ(pieces, stored);
  EXPECT_GE(g->warehouse.get_item_count_by_name("强化石"), decomposed);
}
