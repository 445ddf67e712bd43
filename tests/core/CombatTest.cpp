// One attack: hit, critical, damage, reduction and life steal, with the random draws in order.
#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "TestGame.h"

namespace idle::test {
namespace {

// Each test plays one or two blows straight through the battle object and compares what was
// announced with the health left over. Scripted random numbers decide hit and critical, so they
// are pushed before the attack and in the order the attack draws them. Seen connects to the
// battle's four signals and stores blows and heals by side, with the hero's blows in hero and the
// foe's in foe. Its handlers capture its own address, so it has to stay where it was built and
// exist before the attack.
struct Seen {
  explicit Seen(Game& g) {
    a = g.battle.player_attacked.connect([this](std::int64_t d, bool c) {
      hero.push_back({d, c});
    });
    b = g.battle.monster_attacked.connect([this](std::int64_t d, bool c) {
      foe.push_back({d, c});
    });
    h = g.battle.player_healed.connect([this](std::int64_t n) { hero_heals.push_back(n); });
    m = g.battle.monster_healed.connect([this](std::int64_t n) { foe_heals.push_back(n); });
  }
  std::vector<std::pair<std::int64_t, bool>> hero, foe;
  std::vector<std::int64_t> hero_heals, foe_heals;
  // Declared after the vectors, the connections are destroyed before them, so the lists outlive
  // the connections whose handlers fill them.
  ScopedConnection a, b, h, m;
};

using Blows = std::vector<std::pair<std::int64_t, bool>>;

struct HeroBlowCase {
  double hit_roll, crit_roll;
  std::int64_t damage;  // 0 is a miss
  bool critical;
  // Random reals the attack consumes: two for a hit, one for a miss.
  std::uint64_t draws;
};

TEST(Combat, LevelOneHeroAgainstLevelOneFoe) {
  // Hit chance 100 - 10 = 90 %, damage 50 - 10 = 40, critical 40 x 150 % = 60.
  const HeroBlowCase cases[] = {
      {0.0, 0.5, 40, false, 2},
      {0.8999, 0.0199, 60, true, 2},
      {0.8999, 0.02, 40, false, 2},
      {0.9, 0.0, 0, false, 1},  // a miss draws only the hit roll
  };
  for (const auto& c : cases) {
    // A fresh game per row keeps the foe at 100 health and drops the critical roll that the miss
    // row leaves unused.
    TestGame tg;
    Seen seen(tg.game());
    tg.rng->push_reals({c.hit_roll, c.crit_roll});
    // Counting from here leaves out draws made while the game was built.
    const auto before = tg.rng->reals_drawn();
    tg->battle.player_attack_monster();
    EXPECT_EQ(tg.rng->reals_drawn() - before, c.draws) << c.hit_roll;
    EXPECT_EQ(seen.hero, (Blows{{c.damage, c.critical}})) << c.hit_roll;
    EXPECT_EQ(tg->monster.hp(), 100 - c.damage);
  }
}

TEST(Combat, LevelOneFoeAgainstNewHeroAlwaysHitsAndStealsNothing) {
  // Hit chance 120 - 0 capped at 100; damage 30 - 10 = 20; critical 20 x 120 % = 24.
  for (auto [crit_roll, damage] : {std::pair{0.5, std::int64_t{20}}, {0.049, 24}}) {
    TestGame tg;
    Seen seen(tg.game());
    // With the chance capped at 100 %, even a roll of 0.9999 hits.
    tg.rng->push_reals({0.9999, crit_roll});
    tg->battle.monster_attack_player();
    EXPECT_EQ(seen.foe, (Blows{{damage, damage == 24}}));
    EXPECT_EQ(tg->player.hp(), 200 - damage);
    EXPECT_TRUE(seen.foe_heals.empty());  // 2 % of a blow below 50 is 0
  }
}

TEST(Combat, DamageNeverFallsBelowOne) {
  struct Case {
    // Raw results are 10 - 10 = 0 and 5 - 40 = -35; a reduction of 100 % or more takes all of the
    // 490 in the last two rows.
    std::int64_t atk, def, reduce;
  } cases[] = {{10, 10, 0}, {5, 40, 0}, {500, 10, 100}, {500, 10, 250}};
  for (const auto& c : cases) {
    TestGame tg;
    Seen seen(tg.game());
    HeroSetup(tg->player).atk = c.atk;
    FoeSetup(tg->monster).def = c.def;
    FoeSetup(tg->monster).reduce = c.reduce;
    tg.rng->push_reals({0.0, 0.99});
    tg->battle.player_attack_monster();
    EXPECT_EQ(seen.hero, (Blows{{1, false}})) << c.atk << "/" << c.def << "/" << c.reduce;
  }
}

// Rounding once at the end would give 67 x 1.55 x 0.85 = 88.27, so 88; reducing before the
// critical would give 56 and then 86. Only the tested order yields 87.
TEST(Combat, ReductionAndCriticalTruncateInTurn) {
  TestGame tg;
  Seen seen(tg.game());
  HeroSetup(tg->player).atk = 77;        // 77 - 10 = 67
  HeroSetup(tg->player).crit_dmg = 155;  // 67 x 1.55 = 103.85 -> 103
  FoeSetup(tg->monster).reduce = 15;     // 103 x 0.85 = 87.55 -> 87
  tg.rng->push_reals({0.0, 0.0});
  tg->battle.player_attack_monster();
  EXPECT_EQ(seen.hero, (Blows{{87, true}}));
}

TEST(Combat, HeroStealsLifeEvenWithTheKillingBlow) {
  TestGame tg;
  Seen seen(tg.game());
  HeroSetup(tg->player).vampire = 10;
  HeroSetup(tg->player).hp = 100;
  FoeSetup(tg->monster).hp = 5;
  tg.rng->push_reals({0.0, 0.99});
  // The steal counts the full 40 damage, not the 5 health the foe had left, of which 10 % would
  // truncate to 0.
  tg->battle.player_attack_monster();  // 40 damage, 4 back
  EXPECT_TRUE(tg->monster.is_dead());
  EXPECT_EQ(seen.hero_heals, (std::vector<std::int64_t>{4}));
  EXPECT_EQ(tg->player.hp(), 104);
  // Nothing happens to a dead foe: no draw, no notification.
  const auto drawn = tg.rng->reals_drawn();
  tg->battle.player_attack_monster();
  EXPECT_EQ(tg.rng->reals_drawn(), drawn);
  EXPECT_EQ(seen.hero.size(), 1u);
}

TEST(Combat, FoeStealsFromABlowOfFifty) {
  TestGame tg;
  Seen seen(tg.game());
  FoeSetup(tg->monster).atk = 60;  // 60 - 10 = 50, 2 % gives 1
  // Below its maximum of 100, so the point healed has room to show.
  FoeSetup(tg->monster).hp = 90;
  tg.rng->push_reals({0.0, 0.99});
  tg->battle.monster_attack_player();
  EXPECT_EQ(seen.foe_heals, (std::vector<std::int64_t>{1}));
  EXPECT_EQ(tg->monster.hp(), 91);
  EXPECT_EQ(tg->player.hp(), 150);
}

TEST(Combat, MissIsNotifiedAsZero) {
  TestGame tg;
  Seen seen(tg.game());
  HeroSetup(tg->player).hit = 5;  // 5 - 10 dodge: chance 0, never hits
  // Even the lowest possible roll misses at chance 0, and no critical roll is scripted because a
  // miss never asks for one.
  tg.rng->push_real(0.0);
  tg->battle.player_attack_monster();
  EXPECT_EQ(seen.hero, (Blows{{0, false}}));
  EXPECT_EQ(tg->monster.hp(), 100);
}

}  // namespace
}  // namespace idle::test
