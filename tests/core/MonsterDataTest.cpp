// The foe's attributes from its level, the boss multipliers and the remembered levels.
#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "TestGame.h"

namespace idle::test {
namespace {

// One level's expected figures: m is the level multiplier, the plain columns belong to an ordinary
// foe and the boss_ columns to a boss of the same level.
struct FoeRow {
  std::int64_t level, m, atk, max_hp, def, boss_atk, boss_def, boss_hp;
};

TEST(MonsterData, WorkedValuesByLevel) {
  // The multiplier scales only the growth per level, not the level-1 base: attack at 1000 is 30 +
  // 999 * 11 * 2 = 22008. A boss has 1.5 times the attack and defence and 2.5 times the HP, with
  // fractions cut: 129 * 1.5 = 193.5 gives 193.
  const FoeRow rows[] = {
      {1, 1, 30, 100, 10, 45, 15, 250},
      {10, 1, 129, 1000, 46, 193, 69, 2500},
      {999, 1, 11008, 99900, 4002, 16512, 6003, 249750},
      {1000, 2, 22008, 199900, 8002, 33012, 12003, 499750},
      {3000, 3, 98997, 899800, 35998, 148495, 53997, 2249500},
      {4000, 4, 175986, 1599700, 63994, 263979, 95991, 3999250},
  };
  TestGame tg;
  MonsterData& f = tg->monster;
  for (const auto& r : rows) {
    EXPECT_EQ(MonsterData::level_multiplier(r.level), r.m) << r.level;
    f.spawn(r.level, false);
    EXPECT_EQ(f.atk(), r.atk) << r.level;
    EXPECT_EQ(f.max_hp(), r.max_hp) << r.level;
    // Each spawn also refills HP to the new maximum, so nothing carries over from the row before.
    EXPECT_EQ(f.hp(), r.max_hp) << r.level;
    EXPECT_EQ(f.def(), r.def) << r.level;
    EXPECT_EQ(f.crit(), 5);
    EXPECT_EQ(f.vampire(), 2);
    f.spawn(r.level, true);
    EXPECT_EQ(f.atk(), r.boss_atk) << r.level;
    EXPECT_EQ(f.def(), r.boss_def) << r.level;
    EXPECT_EQ(f.max_hp(), r.boss_hp) << r.level;
    EXPECT_EQ(f.hp(), r.boss_hp) << r.level;
    EXPECT_EQ(f.crit(), 20);
    EXPECT_EQ(f.dodge(), 20);
    EXPECT_EQ(f.crit_dmg(), 200);
    EXPECT_EQ(f.reduce(), 10);
    EXPECT_EQ(f.vampire(), 10);
  }
}

TEST(MonsterData, MultiplierStaysThreeThroughTheThreeThousands) {
  // Levels below 1000, negative ones included, give 1. From 3000 on the multiplier is the level
  // divided by 1000, cut to a whole number; 1000 to 2999 lie one above that.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{-5, 1},   {999, 1},  {1999, 2}, {2000, 3},
                                                         {2999, 3}, {3000, 3}, {3999, 3}, {4000, 4},
                                                         {5999, 5}, {6000, 6}};
  for (auto [lv, m] : cases) EXPECT_EQ(MonsterData::level_multiplier(lv), m) << lv;
}

TEST(MonsterData, StartsAsLevelOneFoeAndSignalsSpawns) {
  TestGame tg;
  MonsterData& f = tg->monster;
  EXPECT_EQ(f.level(), 1);
  EXPECT_FALSE(f.is_boss());
  EXPECT_EQ(f.hp(), 100);
  std::vector<std::pair<std::int64_t, bool>> seen;
  auto c = f.spawned.connect([&](std::int64_t l, bool b) { seen.push_back({l, b}); });
  f.spawn(7, true);
  EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, bool>>{{7, true}}));
}

TEST(MonsterData, HpStaysWithinRange) {
  TestGame tg;
  MonsterData& f = tg->monster;
  // 500 damage against 100 HP stops at 0, so the heal of 30 below starts from 0 and not from -400.
  f.take_damage(500);
  EXPECT_EQ(f.hp(), 0);
  EXPECT_TRUE(f.is_dead());
  f.heal(30);
  EXPECT_EQ(f.hp(), 30);
  f.heal(1000);
  EXPECT_EQ(f.hp(), 100);
}

TEST(MonsterData, RememberedLevels) {
  TestGame tg;
  MonsterData& f = tg->monster;
  f.spawn(12);
  f.save_normal_level();
  // Writes the remembered tower level directly, to reach the case of 0.
  FoeSetup(f).tower_level = 0;
  f.switch_to_tower_level();  // no tower level yet: a level-1 boss
  EXPECT_EQ(f.level(), 1);
  EXPECT_TRUE(f.is_boss());
  f.spawn(40, true);
  f.save_tower_level();
  f.restore_normal_level();
  EXPECT_EQ(f.level(), 12);
  EXPECT_FALSE(f.is_boss());
  // Restoring the normal level left the remembered tower level alone, so 40 comes back.
  f.switch_to_tower_level();
  EXPECT_EQ(f.level(), 40);
  FoeSetup(f).normal_level = 0;
  f.restore_normal_level();
  EXPECT_EQ(f.level(), 1);
  EXPECT_FALSE(f.is_boss());
  FoeSetup(f).normal_level = 9;
  f.reset_normal_level();
  EXPECT_EQ(f.normal_level(), 1);
}

}  // namespace
}  // namespace idle::test
