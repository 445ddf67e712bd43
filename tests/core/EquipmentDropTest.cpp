// The drop roll: the quality walk, its draw order and the picture table.
#include <gtest/gtest.h>

#include <cmath>

#include "core/items/EquipmentData.h"
#include "core/items/EquipmentDrop.h"
#include "platform/Clock.h"
#include "platform/Rng.h"

using namespace idle;

namespace {
// Puts scripted random numbers through EquipmentDrop::process_drop and checks the record it
// returns. Because the numbers are used strictly in the order they were queued, each list is also
// a test of the draw order. The last test uses a seeded generator instead and checks which grades
// can appear.
FakeClock clock_;

// The equipment roll r, then low stone/scroll/temper/diamond rolls unless given.
DropRecord roll(const char* type, double r,
                std::initializer_list<double> rest = {0.9, 0.9, 0.9, 0.9}) {
  ScriptedRng s;
  s.push_real(r);
  s.push_reals(rest);
  return EquipmentDrop::process_drop(type, 12, s, clock_);
}
}  // namespace

TEST(Drops, QualityWalkUsesLessOrEqualAgainstTheRunningSum) {
  struct Case {
    const char* type;
    double r;
    const char* quality;  // "" = nothing
  } cases[] = {
      {"小怪", 0.0, "紫"},      {"小怪", 0.05, "紫"},     {"小怪", 0.0501, "蓝"},
      {"小怪", 0.15, "蓝"},     {"小怪", 0.28, "绿"},     {"小怪", 0.43, "白"},
      {"小怪", 0.4301, ""},     {"BOSS", 0.05, "红"},     {"BOSS", 0.35, "蓝"},
      {"BOSS", 0.36, ""},       {"副本小怪", 0.01, "金"}, {"副本小怪", 0.11, "紫"},
      {"副本BOSS", 0.14, "紫"}, {"副本BOSS", 0.15, ""},
  };
  for (const auto& c : cases) {
    const DropRecord d = roll(c.type, c.r);
    if (*c.quality == 0) {
      EXPECT_FALSE(d.equipment) << c.type << " " << c.r;
    } else {
      ASSERT_TRUE(d.equipment) << c.type << " " << c.r;
      EXPECT_EQ(d.equipment->quality(), c.quality) << c.type << " " << c.r;
      EXPECT_EQ(d.equipment->level(), 12);
    }
  }
}

TEST(Drops, FiveDrawsAreAlwaysMadeEvenForAnUnknownFoe) {
  ScriptedRng s;
  s.push_reals({0.0, 0.0, 0.0, 0.0});  // would hit every rate that exists
  const DropRecord d = EquipmentDrop::process_drop("野猪", 3, s, clock_);
  EXPECT_FALSE(d.equipment);
  EXPECT_EQ(d.stone, 0);
  EXPECT_EQ(d.temper_stone, 0);
  EXPECT_EQ(d.scroll, 1);
  EXPECT_EQ(d.diamond, 1);
  EXPECT_EQ(s.reals_drawn(), 4u);  // no equipment roll for a type outside the tables

  ScriptedRng m;
  m.push_reals({0.99, 0.05, 0.004, 0.01, 0.0049});
  // The stone amount is an integer draw from its own queue, so the count of reals stays at five.
  m.push_int(3);
  const DropRecord k = EquipmentDrop::process_drop("小怪", 3, m, clock_);
  EXPECT_EQ(m.reals_drawn(), 5u);
  EXPECT_EQ(k.stone, 3);
  EXPECT_EQ(k.scroll, 1);
  EXPECT_EQ(k.temper_stone, 1);
  EXPECT_EQ(k.diamond, 1);
}

TEST(Drops, DungeonFoesNeverDropStonesAndBossesNeverDropLowGrades) {
  // One generator serves both foes in turn, and the fixed seed repeats the same rolls on every
  // run.
  SeededRng rng(3);
  for (int i = 0; i < 3000; ++i) {
    const DropRecord b = EquipmentDrop::process_drop("BOSS", 5, rng, clock_);
    if (b.equipment) {
      const auto q = b.equipment->quality();
      EXPECT_TRUE(q == "红" || q == "紫" || q == "蓝") << q;
    }
    const DropRecord d = EquipmentDrop::process_drop("副本小怪", 5, rng, clock_);
    EXPECT_EQ(d.stone, 0);
    if (d.equipment) {
      const auto q = d.equipment->quality();
      EXPECT_TRUE(q == "金" || q == "红" || q == "紫") << q;
    }
  }
}
