// Diamonds, VIP standing, the timed automatic challenge and the VIP table.
#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "TestGame.h"
#include "core/hero/VIPSystem.h"

namespace idle::test {
namespace {

// Checks the hero's purse, recharge total, VIP level and timed automatic challenge, then the VIP
// table they rely on. Each ledger test plays on its own TestGame, which also collects the log
// lines, toasts and posted messages. A refused payment must leave no trace: 9 diamonds cannot pay
// 10, so the log holds only the two gains and the payment that succeeded once the tenth diamond
// was there.
TEST(Ledger, DeductRefusesWhatIsNotThere) {
  TestGame tg;
  PlayerData& p = tg->player;
  p.add_diamond(9);
  EXPECT_FALSE(p.deduct_diamond(10));
  EXPECT_EQ(p.get_diamond(), 9);
  p.add_diamond(1);
  EXPECT_TRUE(p.deduct_diamond(10));
  EXPECT_EQ(p.get_diamond(), 0);
  EXPECT_EQ(tg.log_lines, (std::vector<std::string>{"[PlayerData] 获得钻石: 9 当前: 9",
                                                    "[PlayerData] 获得钻石: 1 当前: 10",
                                                    "[PlayerData] 消耗钻石: 10 当前: 0"}));
}

TEST(Ledger, NegativeAmountsNeitherSpendNorRefund) {
  TestGame tg;
  PlayerData& p = tg->player;
  // Written directly, so the purse starts at 5 without a log line.
  HeroSetup(p).diamond = 5;
  EXPECT_FALSE(p.deduct_diamond(-100));  // would otherwise add 100 while "paying"
  p.add_diamond(-100);                   // would otherwise drive the purse below 0
  EXPECT_EQ(p.get_diamond(), 5);
  p.add_recharge(100);
  p.add_recharge(-100);
  EXPECT_EQ(p.get_vip_total_recharge(), 100);
  // The total stays at 100, exactly the threshold of VIP 2, so a total equal to a threshold
  // already counts.
  EXPECT_EQ(p.get_vip_level(), 2);
}

TEST(Ledger, RechargeAcrossThresholdsAnnouncesOnlyTheFinalLevel) {
  TestGame tg;
  PlayerData& p = tg->player;
  // 250 passes the thresholds 30, 100 and 200 in one step, yet only level 3 is returned and
  // announced.
  EXPECT_EQ(p.add_recharge(250), 3);
  EXPECT_EQ(p.get_vip_level(), 3);
  EXPECT_EQ(tg.toast_texts(),
            (std::vector<std::string>{"🎉 升级到VIP3！\n攻速/经验+30%，千层塔扫荡+1次"}));
  EXPECT_EQ(tg.posted_texts(), (std::vector<std::string>{"🎉 达成 VIP3！"}));
  EXPECT_EQ(tg.posted.back().color, (Color{1, 0.84, 0}));
  EXPECT_EQ(tg->toasts.color(), ToastSystem::SUCCESS);
  // The bonus waits for the next recomputation.
  EXPECT_EQ(p.exp_rate(), 100);
  // The VIP 3 bonus of 30% goes onto the plain rate of 100 only here.
  p.recalc_stats();
  EXPECT_EQ(p.exp_rate(), 130);
}

TEST(Ledger, RechargeWithDiamondsOnlyLeavesTheLevel) {
  TestGame tg;
  PlayerData& p = tg->player;
  HeroSetup(p).vip_level = 1;
  // The first argument counts toward VIP, the second only fills the purse. The total of 0 would
  // map to level 0, but the stored 1 stays and nothing is announced.
  EXPECT_EQ(p.add_recharge(0, 50), 1);
  EXPECT_EQ(p.get_diamond(), 50);
  EXPECT_TRUE(tg.toast_texts().empty());
  // A total that maps below the stored level never lowers it.
  HeroSetup(p).vip_level = 4;
  // A total of 30 maps to level 1, below the stored 4.
  EXPECT_EQ(p.add_recharge(30), 4);
}

TEST(Ledger, TimedAutoChallengeRemaining) {
  TestGame tg;
  PlayerData& p = tg->player;
  const double now = tg.clock->now();
  EXPECT_EQ(p.get_auto_boss_remaining_time(), 0);
  p.set_auto_boss_enabled(600);
  // The clock's fraction is cut off before the duration is added, so the end is a whole second.
  EXPECT_EQ(p.auto_boss_end_time(), static_cast<std::int64_t>(now) + 600);
  tg.clock->advance(100.5);
  // At most 499.5 seconds are left, and the answer drops the fraction.
  EXPECT_EQ(p.get_auto_boss_remaining_time(), 499);
  tg.clock->advance(1000);
  // An expired challenge gives 0, not a negative number, because -1 means permanent.
  EXPECT_EQ(p.get_auto_boss_remaining_time(), 0);  // ended in the past
  HeroSetup(p).vip_level = 1;
  EXPECT_EQ(p.get_auto_boss_remaining_time(), -1);  // permanent from VIP 1
  // Back to level 0, so the -1 below can come only from the stored end time.
  HeroSetup(p).vip_level = 0;
  // -1 is stored as it is, not added to the current time.
  p.set_auto_boss_enabled(-1);
  EXPECT_EQ(p.auto_boss_end_time(), -1);
  EXPECT_EQ(p.get_auto_boss_remaining_time(), -1);
}

TEST(Ledger, TowerResetCountAndPetBox) {
  TestGame tg;
  PlayerData& p = tg->player;
  p.set_tower_reset_count(3);
  EXPECT_EQ(p.get_tower_reset_count(), 3);
  p.reset_tower_reset_count();
  EXPECT_EQ(p.get_tower_reset_count(), 0);
  p.get_pet_data()["pet_id_counter"] = 4;  // the box itself, not a copy
  EXPECT_EQ(p.get_pet_data()["pet_id_counter"], 4);
}

TEST(VIPSystem, LevelFromTotal) {
  // Totals on both sides of a threshold, such as 29 and 30, show that the threshold itself belongs
  // to the higher level. A negative total gives 0, and a huge one stays at 5.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 0},   {29, 0},      {30, 1},  {99, 1},
                                                         {100, 2}, {200, 3},     {399, 3}, {799, 4},
                                                         {800, 5}, {1000000, 5}, {-5, 0}};
  for (auto [total, level] : cases) EXPECT_EQ(VIPSystem::calc_vip_level(total), level) << total;
}

TEST(VIPSystem, LookupsLabelsColoursAndNext) {
  // Levels 0 and 6 lie outside the table. They yield an entry marked as not existing whose bonuses
  // are 0, so reading one adds nothing.
  EXPECT_FALSE(VIPSystem::get_vip_config(0).exists);
  EXPECT_EQ(VIPSystem::get_vip_config(0).exp_bonus, 0.0);
  EXPECT_FALSE(VIPSystem::get_vip_config(6).exists);
  EXPECT_EQ(VIPSystem::get_vip_config(0).dungeon_scan_count, 0);
  EXPECT_EQ(VIPSystem::get_vip_config(4).rebirth_extra_points, 1);
  EXPECT_EQ(VIPSystem::get_vip_config(5).tower_scan_extra, 2);
  EXPECT_EQ(VIPSystem::get_vip_label(0), "无VIP");
  EXPECT_EQ(VIPSystem::get_vip_label(9), "无VIP");
  EXPECT_EQ(VIPSystem::get_vip_label(2), "VIP2");
  EXPECT_EQ(VIPSystem::get_vip_color(0), (Color{0.5, 0.5, 0.5}));
  EXPECT_EQ(VIPSystem::get_vip_color(5), (Color{1.0, 0.8, 0.0}));
  const NextVipInfo n0 = VIPSystem::get_next_vip_info(0);
  EXPECT_TRUE(n0.has_next);
  EXPECT_EQ(n0.level, 1);
  EXPECT_EQ(n0.recharge_needed, 30);
  EXPECT_EQ(n0.label, "VIP1");
  // The total needed for the next level, not the amount still missing: the call knows only the
  // level, so VIP 4 gives the full 800.
  EXPECT_EQ(VIPSystem::get_next_vip_info(4).recharge_needed, 800);
  // VIP 5 is the top, so there is no next level.
  EXPECT_FALSE(VIPSystem::get_next_vip_info(5).has_next);
}

}  // namespace
}  // namespace idle::test
