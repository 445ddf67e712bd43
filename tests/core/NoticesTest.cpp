// What the game says on its own when things go wrong: a drop lost to a full warehouse (and
// sweeps that report only what they stored), and the stage walls where the boss's level
// multiplier steps up.
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleProbe.h"
#include "ChallengeHelpers.h"
#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "core/items/EquipmentData.h"
#include "core/items/EquipmentDrop.h"
#include "core/items/ItemStacks.h"

#include <fmt/format.h>

namespace idle::test {
namespace {

// Fills the warehouse to its 60 slots with distinct pieces, leaving `free` slots open.
void fill_warehouse(TestGame& tg, std::int64_t free = 0) {
  const char* types[] = {"武器", "衣服", "鞋子", "项链"};
  // Counting starts from what is already stored, so stacks added earlier take up part of the 60
  // slots. With `free` at 60 the loop adds nothing. A failed ASSERT_TRUE leaves only this helper,
  // and the calling test runs on.
  for (std::int64_t i = tg->warehouse.get_item_count(); i < Warehouse::max_slots - free; ++i)
    ASSERT_TRUE(tg->warehouse.add_item(piece(types[i % 4], "白", 1 + i)));
}

std::int64_t count_of(const std::vector<std::string>& lines, const std::string& text) {
  return std::count(lines.begin(), lines.end(), text);
}

TEST(LostDrops, AFullWarehouseSaysSoAtMostOnceEveryFewSeconds) {
  TestGame tg;
  DropRecord drop;
  drop.equipment = piece("武器", "紫", 3);
  drop.stone = 2;
  drop.temper_stone = 1;
  BattleProbe::add_drop_to_warehouse(tg->battle, drop);  // room: nothing lost, nothing said
  EXPECT_EQ(count_of(tg.posted_texts(), Notices::WAREHOUSE_FULL), 0);

  fill_warehouse(tg);
  BattleProbe::add_drop_to_warehouse(tg->battle, drop);  // three refusals in one drop: one line
  EXPECT_EQ(count_of(tg.posted_texts(), Notices::WAREHOUSE_FULL), 1);
  EXPECT_EQ(tg.posted.back().color, Notices::WAREHOUSE_FULL_COLOR);
  // One second short of the interval the refusal is silent. The next step ends half a second past
  // it, counted from the first line, so the silent refusal in between did not restart the wait.
  tg.run_seconds(Notices::WAREHOUSE_FULL_INTERVAL - 1.0);
  BattleProbe::add_drop_to_warehouse(tg->battle, drop);
  EXPECT_EQ(count_of(tg.posted_texts(), Notices::WAREHOUSE_FULL), 1);
  tg.run_seconds(1.5);
  BattleProbe::add_drop_to_warehouse(tg->battle, drop);
  EXPECT_EQ(count_of(tg.posted_texts(), Notices::WAREHOUSE_FULL), 2);
}

TEST(LostDrops, StonesOfAPieceDecomposedIntoAFullWarehouseAreCalledLost) {
  // With one slot free all three drops are stored, since their stones join the existing stack and
  // use no slot. With none free even that stack takes nothing more.
  const struct {
    std::int64_t free;
    bool stored;
  } rows[] = {{1, true}, {0, false}};
  for (const auto& r : rows) {
    TestGame tg;
    tg->player.set_auto_decompose_quality("白", true);
    // The stack must go in before the filling, while there is still a slot for it.
    ASSERT_TRUE(tg->warehouse.add_item(stacks::enhance_stones(10)));
    fill_warehouse(tg, r.free);
    DropRecord drop;
    drop.equipment = piece("衣服", "白", 3);
    // The expected yield comes from the same function the game offers for decomposing, so the test
    // does not fix a number of stones per piece.
    const std::int64_t stones = EquipmentData::decompose_equipment(*drop.equipment);
    for (int i = 0; i < 3; ++i) BattleProbe::add_drop_to_warehouse(tg->battle, drop);
    const std::string gained = fmt::format("自动分解 白品 衣服，获得 {}个强化石", stones);
    EXPECT_EQ(count_of(tg.posted_texts(), gained), r.stored ? 3 : 0) << r.free;
    // Three losses with no game time between them give a single line, so this notice is held back
    // too.
    EXPECT_EQ(count_of(tg.posted_texts(), Notices::STONES_LOST), r.stored ? 0 : 1) << r.free;
    EXPECT_EQ(count_of(tg.posted_texts(), Notices::WAREHOUSE_FULL), 0) << "no drop was lost";
    EXPECT_EQ(tg->warehouse.get_item_count_by_name("强化石"), 10 + (r.stored ? 3 * stones : 0));
  }
}

TEST(LostDrops, TheDungeonSweepClaimsNoStonesAFullWarehouseRefused) {
  TestGame tg(RngKind::seeded, 5);
  HeroSetup(tg->player).vip_level = 5;  // the most runs in one sweep
  // With all six qualities decomposed, the sweep's pieces turn into stones instead of asking for
  // slots themselves.
  for (const char* q : {"白", "绿", "蓝", "紫", "红", "金"})
    tg->player.set_auto_decompose_quality(q, true);
  // If the scrolls were used up, their slot would open and the stones could be stored.
  give_dungeon_scrolls(tg, 100);  // the stack stays
  fill_warehouse(tg);
  ASSERT_TRUE(tg->dungeon.perform_scan());
  // Without a decomposed piece the loop below would have nothing to check and would pass for no
  // reason.
  ASSERT_GT(tg->dungeon.last_scan().decomposed_count, 0);
  for (const std::string& line : tg.posted_texts()) {
    // A line may still report the decomposing itself, but it must not claim a gain.
    if (line.find("自动分解") != std::string::npos) {
      EXPECT_EQ(line.find("获得"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(count_of(tg.posted_texts(), Notices::STONES_LOST), 1);
}

TEST(LostDrops, ASaveWithMoreEntriesThanSlotsIsNotCalledALostDrop) {
  TestGame tg;
  ordered_json save = tg->save.collect_state();
  save["warehouse_items"] = ordered_json::array();
  // 65 distinct pieces are five more than the slots. Loading keeps 60 and drops the rest without
  // the warning meant for drops in play.
  for (int i = 0; i < 65; ++i) save["warehouse_items"].push_back(piece("武器", "白", 1 + i).json());
  tg->save.apply_state(save);
  EXPECT_EQ(tg->warehouse.get_item_count(), 60);
  EXPECT_EQ(count_of(tg.posted_texts(), Notices::WAREHOUSE_FULL), 0);
}

TEST(LostDrops, TheDungeonSweepListsOnlyWhatWasStored) {
  TestGame tg(RngKind::seeded, 5);
  HeroSetup(tg->player).vip_level = 1;
  give_dungeon_scrolls(tg, 2);  // one run is swept, the stack stays
  fill_warehouse(tg);
  ASSERT_TRUE(tg->dungeon.perform_scan());
  const DungeonScanReward& r = tg->dungeon.last_scan();
  EXPECT_EQ(r.stone, 0);
  EXPECT_EQ(r.temper_stone, 0);
  EXPECT_EQ(r.actual_equipment_count, 0);
  // The finished texts are checked as well as the counts: an amount of zero must leave its line
  // out, not print a gain of 0.
  for (const ResultLine& line : DungeonSystem::scan_result_lines(r, tg->player.exp_rate())) {
    EXPECT_EQ(line.text.find("获得强化石"), std::string::npos);
    EXPECT_EQ(line.text.find("获得锻体石"), std::string::npos);
    EXPECT_EQ(line.text.find("获得装备"), std::string::npos);
  }
  EXPECT_EQ(count_of(tg.posted_texts(), Notices::WAREHOUSE_FULL), 1);
  // Experience and attributes do not need a slot.
  EXPECT_GT(tg->player.dungeon_drop_atk(), 0);
}

TEST(LostDrops, TheTowerSweepCountsWhatTheWarehouseTook) {
  // Room for everything, for one stack, for nothing.
  for (const std::int64_t free : {60, 1, 0}) {
    TestGame tg(RngKind::seeded, 11);
    HeroSetup(tg->player).tower_highest_floor = 1000;
    // The filler pieces are neither stones nor divine, so whatever of those is found afterwards
    // was put there by the sweep. That lets the result be compared with the warehouse's contents
    // directly.
    fill_warehouse(tg, free);
    const TowerScanResult r = tg->tower.scan_tower();
    ASSERT_TRUE(r.success) << free;
    const Warehouse& wh = tg->warehouse;
    EXPECT_EQ(r.stone, wh.get_item_count_by_name("神石")) << free;
    EXPECT_EQ(r.wash_stone, wh.get_item_count_by_name("洗练石")) << free;
    EXPECT_EQ(r.temper_stone, wh.get_item_count_by_name("锻体石")) << free;
    std::int64_t divine = 0;
    for (const ItemRecord& item : wh.entries()) divine += item.is_divine() ? 1 : 0;
    EXPECT_EQ(r.divine_count, divine) << free;
    // Shows that this seed does yield stones; otherwise the comparisons above could hold as 0
    // against 0.
    if (free == 60) {
      EXPECT_GT(r.stone + r.wash_stone + r.temper_stone, 0);
    }
    if (free == 0) {
      EXPECT_EQ(r.stone + r.wash_stone + r.temper_stone + r.divine_count, 0);
    }
    EXPECT_EQ(r.used_count, 1) << "the sweep counts either way";
  }
}

TEST(StageWall, TheTextFollowsTheFoesMultiplierSteps) {
  const std::string tail = "，提升等级或转生后再来";
  // The text names the stage where the current step began, not the stage asked for. 3999 still
  // names 2000, because the multiplier stays at three through 3000. Small factors are written as
  // words, while twelve appears in digits.
  const struct {
    std::int64_t level;
    std::string text;
  } rows[] = {
      {1000, "第1000关起敌人属性翻倍" + tail},     {1999, "第1000关起敌人属性翻倍" + tail},
      {2000, "第2000关起敌人属性变为三倍" + tail}, {3999, "第2000关起敌人属性变为三倍" + tail},
      {4000, "第4000关起敌人属性变为四倍" + tail}, {12000, "第12000关起敌人属性变为12倍" + tail}};
  for (const auto& r : rows) EXPECT_EQ(Notices::wall_text(r.level), r.text) << r.level;
}

TEST(StageWall, TheThirdLossInARowAtAWallExplainsItOnce) {
  const struct {
    std::int64_t beaten;  // last boss beaten this run, 0 for none
    std::int64_t stage;
    bool explained;
  } rows[] = {
      {0, 1000, true},      // just arrived at the wall
      {0, 2000, true},      // the second wall
      {995, 1004, true},    // jumped over 1000 into the wall
      {1000, 1001, false},  // past the wall: an ordinary hard boss
      {0, 999, false},      // before it
      {0, 1500, false},     // deep inside the step
  };
  for (const auto& r : rows) {
    TestGame tg;
    // Emitting the signal records the last beaten boss without fighting for it. For 995 and then
    // 1004 the multiplier goes from 1 to 2, so 1004 is a wall; 1000 and 1001 share a multiplier,
    // so 1001 is not.
    if (r.beaten > 0) tg->progress.boss_killed.emit(r.beaten);
    tg->monster.spawn(r.stage);
    const std::string text = Notices::wall_text(r.stage);
    for (int loss = 1; loss <= 5; ++loss) {
      lose_boss(tg);
      // For an explained row the expected counts over the five losses are 0, 0, 1, 1, 1: the text
      // comes with the third loss and is not repeated by the fourth or fifth.
      const std::int64_t want = r.explained && loss >= 3 ? 1 : 0;
      EXPECT_EQ(count_of(tg.posted_texts(), text), want) << r.stage << " loss " << loss;
    }
    for (const MessageLine& line : tg.posted) {
      if (line.text == text) {
        EXPECT_EQ(line.color, Notices::WALL_COLOR);
      }
    }
  }
}

TEST(StageWall, TheExplanationComesAfterTheThreeLossWarning) {
  TestGame tg;
  // The warning about three losses reports auto battle being switched off, so it has to be running
  // first.
  tg->auto_battle.start();
  tg->monster.spawn(1000);
  for (int loss = 1; loss <= 3; ++loss) lose_boss(tg);
  const auto lines = tg.posted_texts();
  // Stops the test before size() - 2, which is unsigned and would wrap around with fewer than two
  // lines.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "⚠️ 连续3次BOSS失败，自动战斗已关闭");
  EXPECT_EQ(lines.back(), Notices::wall_text(1000));
}

TEST(StageWall, ABossKillOrARebirthStartsTheCountAgain) {
  TestGame tg;
  tg->monster.spawn(1000);
  lose_boss(tg);
  lose_boss(tg);
  // Two losses before and two after make four in all. Without the restart here the next loss would
  // be the third and bring the explanation.
  tg->rebirth.rebirth_completed.emit();
  lose_boss(tg);
  lose_boss(tg);
  EXPECT_EQ(tg->notices.boss_losses_in_a_row(), 2);
  EXPECT_EQ(count_of(tg.posted_texts(), Notices::wall_text(1000)), 0);
  // This is the third loss since the rebirth, so the restarted count still leads to the
  // explanation.
  lose_boss(tg);
  EXPECT_EQ(count_of(tg.posted_texts(), Notices::wall_text(1000)), 1);
}

}  // namespace
}  // namespace idle::test
