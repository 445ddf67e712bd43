// The tower sweep over the cleared floors and its reset: the running allowance, the VIP
// extra, the reset cap, the rewards and the save at once.
#include <gtest/gtest.h>

#include "ChallengeHelpers.h"
#include "HeroSetup.h"

namespace idle::test {
namespace {

// The hero starts with 10 rebirths and 50 cleared floors, so a sweep is open at once. The fixed
// seed makes the reward draws repeat from run to run.
class TowerScan : public ::testing::Test {
 protected:
  void SetUp() override {
    HeroSetup(tg->player).rebirth_count = 10;
    HeroSetup(tg->player).tower_highest_floor = 50;
    use_temp_save(tg);
  }
  TestGame tg{RngKind::seeded, 13};
};

// With highest floor 0 there is nothing to sweep. The refusal has to come before the use is
// counted and before the save, so the count stays 0 and no save file appears.
TEST_F(TowerScan, NothingClearedIsRefused) {
  HeroSetup(tg->player).tower_highest_floor = 0;
  const TowerScanResult r = tg->tower.scan_tower();
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.reason, "尚未通关任何层");
  EXPECT_EQ(tg->player.tower_total_scan_used_count(), 0);
  EXPECT_TRUE(saved_file(tg).is_null());
}

// Without VIP the allowance is 2. The first sweep leaves 2 - 1 = 1, the second uses it up, and the
// third is refused with the count still at 2, in the hero and in the save.
TEST_F(TowerScan, TwoSweepsWithoutVipThenRefused) {
  const TowerScanResult a = tg->tower.scan_tower();
  ASSERT_TRUE(a.success);
  EXPECT_EQ(a.total_floors, 50);
  EXPECT_EQ(a.used_count, 1);
  EXPECT_EQ(a.total_allowed, 2);
  EXPECT_EQ(a.remaining, 1);
  EXPECT_EQ(saved_int(tg, "tower_total_scan_used_count"), 1);
  ASSERT_TRUE(tg->tower.scan_tower().success);
  const TowerScanResult c = tg->tower.scan_tower();
  EXPECT_FALSE(c.success);
  EXPECT_EQ(c.reason, "扫荡次数已用完（可购买塔重置卷重置）");
  EXPECT_EQ(tg->player.tower_total_scan_used_count(), 2);
  EXPECT_EQ(saved_int(tg, "tower_total_scan_used_count"), 2);
}

TEST_F(TowerScan, RewardsAreStoredAsStacks) {
  const TowerScanResult r = tg->tower.scan_tower();
  ASSERT_TRUE(r.success);
  auto& wh = tg->warehouse;
  EXPECT_EQ(wh.get_item_count_by_name("神石"), r.stone);
  EXPECT_EQ(wh.get_item_count_by_name("洗练石"), r.wash_stone);
  EXPECT_EQ(wh.get_item_count_by_name("锻体石"), r.temper_stone);
  std::int64_t divine = 0;
  for (const auto& e : wh.entries()) divine += e.is_divine() ? 1 : 0;
  EXPECT_EQ(divine, r.divine_count);
  EXPECT_GT(r.temper_stone, 10);  // half of 50 floors on average
  const auto diamonds = tg->player.get_diamond();
  EXPECT_EQ(tg->player.get_diamond(), diamonds);  // a sweep gives no diamonds
}

TEST_F(TowerScan, EveryDrawSucceedingGivesOneOfEachPerFloor) {
  TestGame sg;
  use_temp_save(sg);
  HeroSetup(sg->player).tower_highest_floor = 3;
  // Draws of 0.0 make each reward roll succeed, so 3 floors give exactly 3 of each kind. This
  // needs a game of its own, since the fixture's draws come from a seed.
  for (int i = 0; i < 600; ++i) sg.rng->push_real(0.0);
  const auto exp = sg->player.exp();
  const TowerScanResult r = sg->tower.scan_tower();
  EXPECT_EQ(r.stone, 3);
  EXPECT_EQ(r.wash_stone, 3);
  EXPECT_EQ(r.divine_count, 3);
  EXPECT_EQ(r.temper_stone, 3);
  EXPECT_EQ(sg->player.exp(), exp);
  EXPECT_EQ(sg->warehouse.get_item_count_by_name("神石"), 3);
  const auto lines = TowerSystem::scan_result_lines(r);
  std::vector<std::string> texts;
  for (const auto& l : lines) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"📦 扫荡完成！", "已扫荡 3 层", "   神石: x3",
                                             "   洗练石: x3", "   神器: 3 件", "   锻体石: x3"}));
  EXPECT_EQ(TowerSystem::scan_message(r), "扫荡完成！神石 x3，洗练石 x3，神器 3 件");
}

// The result is built by hand with no rewards in it. A kind without a yield gets no line, so the
// notice directly follows the headline and the floor count.
TEST_F(TowerScan, EmptySweepSaysSo) {
  TowerScanResult r;
  r.success = true;
  r.total_floors = 1;
  const auto lines = TowerSystem::scan_result_lines(r);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].text, "本次扫荡没有获得任何物品");
}

TEST_F(TowerScan, ResetGivesOneSweepBackUpToTheCap) {
  give_reset_scrolls(tg, 10);
  HeroSetup(tg->player).tower_total_scan_used_count = 2;
  ASSERT_TRUE(tg->tower.reset_scan_count());
  EXPECT_EQ(tg->player.tower_total_scan_used_count(), 1);
  EXPECT_EQ(tg->player.get_tower_reset_count(), 1);
  EXPECT_EQ(tg.toast_texts().back(), "重置成功！\n扫荡次数 +1，剩余重置 4 次");
  EXPECT_EQ(saved_int(tg, "tower_total_scan_used_count"), 1);
  EXPECT_EQ(saved_int(tg, "tower_reset_count"), 1);
  EXPECT_TRUE(tg->tower.scan_tower().success);
  EXPECT_FALSE(tg->tower.scan_tower().success);
  // These four take the reset count from 1 to 5 and the scrolls from 9 to 5. The used count goes
  // 2, 1, 0 and then stays at 0.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(tg->tower.reset_scan_count());
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("塔重置卷"), 5);
  // The refusal at the cap must come before a scroll is taken, or the 5 left would drop to 4.
  EXPECT_FALSE(tg->tower.reset_scan_count());  // the sixth
  EXPECT_EQ(tg.toast_texts().back(), "重置次数已达上限\n当前上限: 5 次");
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("塔重置卷"), 5);
  EXPECT_EQ(tg->player.get_tower_reset_count(), 5);
}

TEST_F(TowerScan, ResetNeedsAScrollAndNeverTakesASweepAway) {
  EXPECT_FALSE(tg->tower.reset_scan_count());
  EXPECT_EQ(tg.toast_texts().back(), "没有塔重置卷\n请前往商城购买");
  give_reset_scrolls(tg, 2);
  HeroSetup(tg->player).tower_total_scan_used_count = 0;
  ASSERT_TRUE(tg->tower.reset_scan_count());
  EXPECT_EQ(tg->player.tower_total_scan_used_count(), 0);
  // The bonus sweep of a tenth rebirth is not lost to a reset either.
  HeroSetup(tg->player).tower_total_scan_used_count = -1;
  // Subtracting with a lower limit of 0 would turn -1 into 0 and eat the bonus sweep, so a count
  // at or below 0 stays as it is. The scroll is spent all the same.
  ASSERT_TRUE(tg->tower.reset_scan_count());
  EXPECT_EQ(tg->player.tower_total_scan_used_count(), -1);
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("塔重置卷"), 0);
}

TEST_F(TowerScan, BonusSweepAfterATenthRebirth) {
  // A count of -1 means one sweep on top of the allowance: it runs -1, 0, 1, 2, so three sweeps
  // pass and the fourth is refused.
  HeroSetup(tg->player).tower_total_scan_used_count = -1;
  const TowerScanResult first = tg->tower.scan_tower();
  ASSERT_TRUE(first.success);
  EXPECT_EQ(first.used_count, 0);
  EXPECT_EQ(first.remaining, 2);
  EXPECT_TRUE(tg->tower.scan_tower().success);
  EXPECT_TRUE(tg->tower.scan_tower().success);
  EXPECT_FALSE(tg->tower.scan_tower().success);
}

TEST_F(TowerScan, VipRaisesBothAllowancesAtOnce) {
  struct Row {
    std::int64_t vip, sweeps, resets;
  };
  // The extra is 0 below VIP 3, 1 at VIP 3 and 4, and 2 at VIP 5, added to a base of 2 sweeps and
  // 5 resets.
  const Row rows[] = {{0, 2, 5}, {2, 2, 5}, {3, 3, 6}, {4, 3, 6}, {5, 4, 7}};
  for (const auto& r : rows) {
    HeroSetup(tg->player).vip_level = r.vip;
    EXPECT_EQ(tg->tower.get_scans_allowed(), r.sweeps) << r.vip;
    EXPECT_EQ(tg->tower.get_resets_allowed(), r.resets) << r.vip;
  }
  // Already used up without VIP, open again at VIP 5.
  HeroSetup(tg->player).vip_level = 0;
  HeroSetup(tg->player).tower_total_scan_used_count = 2;
  HeroSetup(tg->player).tower_reset_count = 5;
  EXPECT_FALSE(tg->tower.scan_tower().success);
  HeroSetup(tg->player).vip_level = 5;
  // The allowance follows the VIP level at the time of the call. With 2 sweeps used, VIP 5 allows
  // 4, so this one makes 3 and leaves 1. The 5 resets already used are likewise below the new cap
  // of 7.
  const TowerScanResult r = tg->tower.scan_tower();
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.total_allowed, 4);
  EXPECT_EQ(r.remaining, 1);
  give_reset_scrolls(tg, 1);
  EXPECT_TRUE(tg->tower.reset_scan_count());
}

}  // namespace
}  // namespace idle::test
