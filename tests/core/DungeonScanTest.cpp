// The dungeon sweep: how many runs a press settles, the expected-value rewards, the
// order they are applied in, and the result popup's lines.
#include <gtest/gtest.h>

#include <map>

#include "ChallengeHelpers.h"
#include "HeroSetup.h"

namespace idle::test {
namespace {

// Sweeps are checked in two ways: through perform_scan on a whole game, and through the static
// reward and popup functions with chosen inputs. perform_scan checks VIP level and scrolls, pays
// the scrolls, credits hero and warehouse, and leaves its result in last_scan, which the tests
// compare with the game's state. The static functions need no game, so run counts and totals can
// be set freely there. Fixed seeds make the random rewards repeatable.
TEST(DungeonScan, RunsSweptAreTheVipCountCappedByTheScrolls) {
  struct Row {
    std::int64_t vip, scrolls, swept, left;
  };
  // The first row is short of scrolls, min(3, 2) = 2; the other two are limited by VIP and keep
  // the rest, as in 10 - 1 = 9.
  const Row rows[] = {{3, 2, 2, 0}, {1, 10, 1, 9}, {5, 7, 5, 2}};
  for (const auto& r : rows) {
    TestGame tg(RngKind::seeded, 3);
    HeroSetup(tg->player).vip_level = r.vip;
    give_dungeon_scrolls(tg, r.scrolls);
    // The offered count ignores the scrolls held; the cap applies when the sweep is performed.
    EXPECT_EQ(tg->dungeon.get_scan_count(), r.vip);
    ASSERT_TRUE(tg->dungeon.perform_scan());
    EXPECT_EQ(tg->dungeon.last_scan().runs, r.swept);
    EXPECT_EQ(tg->warehouse.get_item_count_by_name("副本卷轴"), r.left);
  }
}

TEST(DungeonScan, RefusalsChangeNothing) {
  TestGame tg;
  // Scrolls without VIP here, VIP without scrolls below, so each refusal has a single cause.
  give_dungeon_scrolls(tg, 3);
  EXPECT_FALSE(tg->dungeon.perform_scan());
  EXPECT_EQ(tg.toast_texts().back(), "VIP等级不足\n需要VIP1以上才能扫荡");
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("副本卷轴"), 3);

  TestGame none;
  HeroSetup(none->player).vip_level = 2;
  EXPECT_FALSE(none->dungeon.perform_scan());
  EXPECT_EQ(none.toast_texts().back(), "没有副本卷轴");
  EXPECT_EQ(none->player.dungeon_drop_atk(), 0);
}

TEST(DungeonScan, AttributePointsAreSplitInThirds) {
  struct Row {
    std::int64_t runs, rebirths, atk, hp, def;
  };
  // One run is 11 points: 11 / 3 = 3 go to attack at 2 each and 3 to health at 5 each, and the 5
  // left over go to defence at 1 each. Five runs at 10 rebirths give 5 x 11 x 2 = 110 points: 36 x
  // 2 = 72, 36 x 5 = 180, and 110 - 72 = 38.
  const Row rows[] = {{1, 0, 6, 15, 5}, {5, 10, 72, 180, 38}};
  FakeClock clock;
  for (const auto& r : rows) {
    SeededRng rng(5);
    const auto reward = DungeonSystem::compute_scan_rewards(r.runs, 40, r.rebirths, rng, clock);
    EXPECT_EQ(reward.attr_atk, r.atk) << r.runs;
    EXPECT_EQ(reward.attr_hp, r.hp) << r.runs;
    EXPECT_EQ(reward.attr_def, r.def) << r.runs;
    // Eleven foes at ten times their level each make 110 x level per run.
    EXPECT_EQ(reward.total_exp, 110 * 40 * r.runs);
  }
}

TEST(DungeonScan, PiecesAreCappedPerClassAndDrawTheirOwnQuality) {
  FakeClock clock;
  // One generator serves all 40 rounds, giving 4000 pieces to measure; reseeding inside the loop
  // would repeat the same hundred.
  SeededRng rng(9);
  std::map<std::string, int> by_quality;
  int total = 0;
  for (int i = 0; i < 40; ++i) {
    const auto reward = DungeonSystem::compute_scan_rewards(1000, 20, 0, rng, clock);
    // 1100 expected ordinary and 140 boss pieces, each class capped at 50.
    EXPECT_EQ(reward.equipment.size(), 100u);
    for (const auto& p : reward.equipment) {
      ++by_quality[p.quality()];
      EXPECT_EQ(p.level(), 20);
    }
    total += static_cast<int>(reward.equipment.size());
  }
  // This size check has to precede the lookups below, since operator[] on a map inserts a missing
  // key.
  EXPECT_EQ(by_quality.size(), 3u);  // only 紫, 红, 金
  EXPECT_NEAR(by_quality["金"] / double(total), 0.1, 0.025);
  EXPECT_NEAR(by_quality["红"] / double(total), 0.2, 0.03);
  EXPECT_NEAR(by_quality["紫"] / double(total), 0.7, 0.03);
}

TEST(DungeonScan, ApplyingGivesExperiencePointsAndStacks) {
  TestGame tg(RngKind::seeded, 21);
  HeroSetup(tg->player).vip_level = 1;
  tg->monster.spawn(12, false);  // the current foe level counts, not the stored one
  give_dungeon_scrolls(tg, 1);
  const auto level_before = tg->player.level();
  const auto exp_before = tg->player.exp();
  ASSERT_TRUE(tg->dungeon.perform_scan());
  const DungeonScanReward& r = tg->dungeon.last_scan();
  EXPECT_EQ(r.total_exp, 110 * 12);
  // Experience may drop when a level is gained, so either increase counts as proof.
  EXPECT_TRUE(tg->player.level() > level_before || tg->player.exp() > exp_before);
  EXPECT_EQ(tg->player.dungeon_drop_atk(), 6);
  EXPECT_EQ(tg->player.dungeon_drop_hp(), 15);
  EXPECT_EQ(tg->player.dungeon_drop_def(), 5);
  EXPECT_EQ(r.attr_summary, (std::vector<std::pair<std::string, std::int64_t>>{
                                {"攻击", 6}, {"血量", 15}, {"防御", 5}}));
  // Equal to the reward's own stones because no piece was decomposed; otherwise decomposed_stones
  // would come on top.
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("强化石"), r.stone);
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("锻体石"), r.temper_stone);
  EXPECT_EQ(r.actual_equipment_count, static_cast<std::int64_t>(r.equipment.size()));
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("副本卷轴"), 0);
}

TEST(DungeonScan, AutoDecomposedPiecesAreNeverStoredNorShown) {
  TestGame tg(RngKind::seeded, 4);
  HeroSetup(tg->player).vip_level = 5;
  // Flagging every quality sends each piece to decomposition, whatever the seed draws.
  for (const char* q : {"白", "绿", "蓝", "紫", "红", "金", "神器"})
    HeroSetup(tg->player).auto_decompose_qualities[q] = true;
  give_dungeon_scrolls(tg, 5);
  ASSERT_TRUE(tg->dungeon.perform_scan());
  const DungeonScanReward& r = tg->dungeon.last_scan();
  // Without at least one piece the checks below would pass while proving nothing.
  ASSERT_GT(r.equipment.size(), 0u) << "seed gives no piece; pick another";
  for (const auto& e : tg->warehouse.entries()) EXPECT_FALSE(e.is_equipment());
  EXPECT_EQ(r.actual_equipment_count, 0);
  // The equipment list still holds the decomposed pieces; actual_equipment_count is the one that
  // tells how many were stored.
  EXPECT_EQ(r.decomposed_count, static_cast<std::int64_t>(r.equipment.size()));
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("强化石"), r.stone + r.decomposed_stones);
  EXPECT_EQ(tg.toast_texts().back(),
            "自动分解\n获得 " + std::to_string(r.decomposed_stones) + " 个强化石");
  const auto lines = DungeonSystem::scan_result_lines(r, 100);
  for (const auto& l : lines) EXPECT_EQ(l.text.find("获得装备"), std::string::npos);
}

TEST(DungeonScan, ResultPopupLinesInOrderWithColours) {
  DungeonScanReward r;
  r.runs = 2;
  r.total_exp = 1000;
  r.attr_summary = {{"攻击", 14}, {"防御", 8}};
  r.actual_equipment_count = 3;
  r.temper_stone = 1;
  r.stone = 2;
  r.diamond = 1;
  const std::vector<ResultLine> want = {
      {"📦 扫荡完成！", {1, 0.84, 0}},      {"扫荡次数: 2 次", {1, 1, 1}},
      {"获得经验: +1500", {0, 1, 0}},      {"获得 攻击: +14", {1, 0.6, 0.4}},
      {"获得 防御: +8", {0.4, 0.8, 1}},    {"获得装备: 3 件", {0.7, 0.3, 1.0}},
      {"获得锻体石: x1", {0.3, 0.9, 0.5}}, {"获得强化石: x2", {0.9, 0.9, 0.9}},
      {"获得钻石: x1", {0.1, 0.8, 1.0}},
  };
  // The second argument is a percentage on the experience shown: 1000 x 150 % = 1500. Attribute
  // lines follow attr_summary, so with no health entry there is no health line.
  EXPECT_EQ(DungeonSystem::scan_result_lines(r, 150), want);
  DungeonScanReward bare;
  bare.runs = 1;
  // Rewards left at zero get no line of their own, which brings the popup down to three lines.
  EXPECT_EQ(DungeonSystem::scan_result_lines(bare, 100).size(), 3u);
}

}  // namespace
}  // namespace idle::test
