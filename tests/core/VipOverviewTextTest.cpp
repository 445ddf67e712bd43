// The VIP overview's benefit list, one line per level.
#include <gtest/gtest.h>

#include "core/hero/VIPSystem.h"

namespace idle::test {
namespace {

// The tower sweeps join the line at VIP 3 and the rebirth point at VIP 4; lower levels leave the
// part out instead of showing +0.
TEST(VipOverviewText, BenefitLinesNameOnlyTheAdvantagesALevelHas) {
  const std::pair<int, const char*> cases[] = {
      {1, "【VIP1】充值30元  |  攻速/经验+10%  |  副本扫荡1次"},
      {2, "【VIP2】充值100元  |  攻速/经验+20%  |  副本扫荡2次"},
      {3, "【VIP3】充值200元  |  攻速/经验+30%  |  副本扫荡3次  |  千层塔扫荡+1次"},
      {4,
       "【VIP4】充值400元  |  攻速/经验+50%  |  副本扫荡4次  |  千层塔扫荡+1次  |  "
       "每次转生转生点+1"},
      {5,
       "【VIP5】充值800元  |  攻速/经验+70%  |  副本扫荡5次  |  千层塔扫荡+2次  |  "
       "每次转生转生点+1"},
  };
  for (const auto& [level, line] : cases) EXPECT_EQ(VIPSystem::get_benefit_line(level), line);
  // Levels outside 1 to 5 give an empty line.
  EXPECT_EQ(VIPSystem::get_benefit_line(0), "");
  EXPECT_EQ(VIPSystem::get_benefit_line(6), "");
}

}  // namespace
}  // namespace idle::test
