// The hero's record: start values, the derived attributes, experience and HP.
#include <gtest/gtest.h>

#include "HeroSetup.h"
#include "TestGame.h"

namespace idle::test {
namespace {

// These figures are the starting point for the sums in the other tests; a changed start value
// shows up here first.
TEST(PlayerData, NewHeroHasStartValuesPowerAndNeed) {
  TestGame tg;
  const PlayerData& p = tg->player;
  EXPECT_EQ(p.atk(), 50);
  EXPECT_EQ(p.def(), 10);
  EXPECT_EQ(p.max_hp(), 200);
  EXPECT_EQ(p.hp(), 200);
  EXPECT_DOUBLE_EQ(p.crit(), 2.0);
  EXPECT_EQ(p.crit_dmg(), 150);
  EXPECT_EQ(p.hit(), 100);
  EXPECT_EQ(p.dodge(), 0);
  EXPECT_EQ(p.reduce(), 0);
  EXPECT_DOUBLE_EQ(p.aspd(), 1.0);
  EXPECT_EQ(p.exp_rate(), 100);
  EXPECT_EQ(p.vampire(), 0);
  EXPECT_EQ(p.get_power(), 1780);
  // The need is 100 x level + 20, so it runs 120, 220, 320, 420 over the first four levels.
  EXPECT_EQ(p.get_exp_needed(), 120);
  EXPECT_EQ(p.auto_decompose_qualities().size(), 6u);
  EXPECT_EQ(tg->player.get_pet_data()["equipped_pet_id"], "");
  // A fresh recomputation agrees with the start values.
  tg->player.recalc_stats();
  EXPECT_EQ(tg->player.get_power(), 1780);
}

// The number is 100000 plus a draw from 0 to 899999. The two cases are the ends of that range,
// giving the smallest and the largest six-digit number.
TEST(PlayerData, PlayerNumberSpansSixDigits) {
  for (auto [draw, id] : {std::pair<std::int64_t, std::int64_t>{0, 100000}, {899999, 999999}}) {
    auto rng = std::make_unique<ScriptedRng>();
    // The draw is queued before the game is built, because the player number is already fixed when
    // the constructor returns. The generator also belongs to the game after the move.
    rng->push_int(draw);
    GameOptions o;
    o.rng = std::move(rng);
    o.echo_log = false;
    Game g(std::move(o));
    EXPECT_EQ(g.player.player_id(), id);
  }
}

// A reset splits the record in two: number, name, renamed flag and decompose choices stay, while
// level, diamonds and rebirth levels go back to their start.
TEST(PlayerData, ResetKeepsIdentityAndDecomposeChoices) {
  TestGame tg;
  PlayerData& p = tg->player;
  const auto id = p.player_id();
  HeroSetup(p).player_name = "阿明";
  HeroSetup(p).has_renamed = true;
  HeroSetup(p).auto_decompose_qualities["紫"] = true;
  HeroSetup(p).level = 40;
  HeroSetup(p).diamond = 7;
  HeroSetup(p).rebirth_attrs["atk"] = 3;
  int stats = 0;
  // Connected after the setup writes, so the count covers the reset alone. Many fields change, yet
  // listeners are told once.
  auto c = p.stats_changed.connect([&] { ++stats; });
  p.reset();
  EXPECT_EQ(stats, 1);
  EXPECT_EQ(p.player_id(), id);
  EXPECT_EQ(p.player_name(), "阿明");
  EXPECT_TRUE(p.has_renamed());
  EXPECT_TRUE(HeroSetup(p).auto_decompose_qualities["紫"]);
  EXPECT_EQ(p.level(), 1);
  EXPECT_EQ(p.get_diamond(), 0);
  EXPECT_EQ(HeroSetup(p).rebirth_attrs["atk"], 0);
}

TEST(PlayerData, LevelTwoRaisesStatsAndRefills) {
  TestGame tg;
  PlayerData& p = tg->player;
  // HP is set low so that the refill at level-up can be told apart from merely adding the 50 HP
  // the level brings, which would give 80.
  HeroSetup(p).hp = 30;
  // Exactly the need is enough for the level, and nothing remains. Each level adds 10 attack, 3
  // defence and 50 HP.
  p.gain_exp(120);
  EXPECT_EQ(p.level(), 2);
  EXPECT_EQ(p.atk(), 60);
  EXPECT_EQ(p.def(), 13);
  EXPECT_EQ(p.max_hp(), 250);
  EXPECT_EQ(p.hp(), 250);
  EXPECT_EQ(p.exp(), 0);
  EXPECT_EQ(p.get_exp_needed(), 220);
}

TEST(PlayerData, GainAcrossThreeLevelsSubtractsEachLevelsOwnNeed) {
  TestGame tg;
  PlayerData& p = tg->player;
  std::vector<std::int64_t> levels;
  std::vector<std::pair<std::int64_t, std::int64_t>> exps;
  auto a = p.level_up.connect([&](std::int64_t l) { levels.push_back(l); });
  auto b = p.exp_changed.connect([&](std::int64_t e, std::int64_t n) { exps.push_back({e, n}); });
  // 665 - 120 = 545, - 220 = 325, - 320 = 5. Level 4 needs 420, so the loop ends there with 5
  // left.
  p.gain_exp(120 + 220 + 320 + 5);
  EXPECT_EQ(p.level(), 4);
  EXPECT_EQ(p.exp(), 5);
  EXPECT_EQ(levels, (std::vector<std::int64_t>{2, 3, 4}));
  // Once for the gain, once after every level.
  ASSERT_EQ(exps.size(), 4u);
  // The first report shows the whole gain against the old need, before any level is taken off. A
  // listener must therefore cope with experience above the need.
  EXPECT_EQ(exps.front(), (std::pair<std::int64_t, std::int64_t>{665, 120}));
  EXPECT_EQ(exps.back(), (std::pair<std::int64_t, std::int64_t>{5, 420}));
}

TEST(PlayerData, ExperienceRateScalesTheGainTruncated) {
  TestGame tg;
  PlayerData& p = tg->player;
  HeroSetup(p).rebirth_attrs["exp_rate"] = 10;  // base rate 150
  p.recalc_stats();
  // Checked with ASSERT because the next figure means nothing if the rate is off.
  ASSERT_EQ(p.exp_rate(), 150);
  p.gain_exp(5);
  // 5 x 150 / 100 = 7.5, and the half is dropped.
  EXPECT_EQ(p.exp(), 7);
}

// One row holds the two levels to set and the three results. The base column is the rate without
// VIP, the rate column the one with it.
struct VipRateCase {
  std::int64_t rebirth_exp_rate;  // 5 per level
  std::int64_t vip;
  std::int64_t base, rate;
  double aspd;
};

TEST(PlayerData, VipMultipliesTheBaseRateAndAddsSpeed) {
  const VipRateCase cases[] = {
      {1, 1, 105, 115, 1.1},  // 105 x 1.1 = 115.5, truncated
      {5, 4, 125, 187, 1.5},  // 125 x 1.5 = 187.5
      {0, 0, 100, 100, 1.0},
      {0, 5, 100, 170, 1.7},
  };
  for (const auto& c : cases) {
    TestGame tg;
    PlayerData& p = tg->player;
    HeroSetup(p).rebirth_attrs["exp_rate"] = c.rebirth_exp_rate;
    HeroSetup(p).vip_level = c.vip;
    p.recalc_stats();
    // The base rate moves with the rebirth levels only, so it has to come out the same whatever
    // the VIP level.
    EXPECT_EQ(p.get_base_exp_rate(), c.base) << "vip " << c.vip;
    EXPECT_EQ(p.exp_rate(), c.rate) << "vip " << c.vip;
    // The speed bonus matches the rate bonus: 10 % at VIP 1, 50 % at VIP 4 and 70 % at VIP 5. The
    // steps are not even, so one level cannot be worked out from another.
    EXPECT_DOUBLE_EQ(p.aspd(), c.aspd) << "vip " << c.vip;
    EXPECT_EQ(p.get_attr_dict()["exp_base"], c.base);
  }
}

// Hit, dodge and reduce are whole numbers and gain 1 per full ten levels: 9 gives 0, 10 gives 1,
// 25 gives 2. Critical chance is a real number and gains 0.1 at every level, so its 9 levels do
// count.
TEST(PlayerData, RecycleLevelsOnWholeFieldsCountOnlyPerTen) {
  TestGame tg;
  PlayerData& p = tg->player;
  HeroSetup(p).recycle_attrs["recycle_hit"] = 9;
  HeroSetup(p).recycle_attrs["recycle_dodge"] = 10;
  HeroSetup(p).recycle_attrs["recycle_reduce"] = 25;
  HeroSetup(p).recycle_attrs["recycle_crit"] = 9;
  HeroSetup(p).recycle_attrs["recycle_atk"] = 1;
  HeroSetup(p).recycle_attrs["recycle_hp"] = 2;
  HeroSetup(p).recycle_attrs["recycle_aspd"] = 3;
  p.recalc_stats();
  EXPECT_EQ(p.hit(), 100);
  EXPECT_EQ(p.dodge(), 1);
  EXPECT_EQ(p.reduce(), 2);
  EXPECT_NEAR(p.crit(), 2.9, 1e-12);
  // One level is worth 200 attack, and below 500 HP, so the totals are 50 + 200 and 200 + 2 x 500.
  EXPECT_EQ(p.atk(), 250);
  EXPECT_EQ(p.max_hp(), 1200);
  // Sums of tenths and hundredths are not exact in binary, hence the small tolerance here and for
  // critical chance.
  EXPECT_NEAR(p.aspd(), 1.03, 1e-12);
}

TEST(PlayerData, EverySourceEntersAtItsStep) {
  TestGame tg;
  PlayerData& p = tg->player;
  HeroSetup(p).level = 11;                        // base atk 150, def 40, hp 700
  HeroSetup(p).rebirth_attrs["atk"] = 1;          // +200 base
  HeroSetup(p).temper_attrs["def"] = 2;           // +100 base
  HeroSetup(p).rebirth_bonus_hp = 300;            // +300 base
  HeroSetup(p).dungeon_drop_atk = 50;             // +50 base
  HeroSetup(p).recycle_attrs["recycle_atk"] = 1;  // +200 after the percentage
  // The percentages work on the base sums only. Were the 200 from recycling scaled as well, attack
  // would be 667. The unknown key is accepted and does not disturb the other figures.
  p.apply_equipment_attributes({{"atk", 7},
                                {"%atk", 10},
                                {"%def", 50},
                                {"%hp", 3},
                                {"%crit", 1.5},
                                {"crit", 2},
                                {"%hit", 4.5},
                                {"vampire", 3},
                                {"unknown", 99}});
  // atk: base 400, +10 % = 40, +7 flat, then +200 recycle.
  EXPECT_EQ(p.atk(), 647);
  // def: base 140, +50 % = 70.
  EXPECT_EQ(p.def(), 210);
  // hp: base 1000, +3 % = 30.
  EXPECT_EQ(p.max_hp(), 1030);
  // Both critical keys simply add up: 2 + 1.5 + 2. For this attribute the percent form is no
  // multiplier.
  EXPECT_DOUBLE_EQ(p.crit(), 5.5);
  // Hit is whole, so 100 + 4.5 ends as 104, while divine_percent_hit below keeps the fraction.
  EXPECT_EQ(p.hit(), 104);
  EXPECT_EQ(p.vampire(), 3);
  EXPECT_DOUBLE_EQ(p.divine_percent_hit(), 4.5);
}

TEST(PlayerData, LosingEquipmentHpCutsHpAndRegainingDoesNotRestoreIt) {
  TestGame tg;
  PlayerData& p = tg->player;
  p.apply_equipment_attributes({{"hp", 100}});
  // A higher maximum does not fill the HP by itself, so it is filled by hand to have something to
  // lose.
  HeroSetup(p).hp = p.max_hp();
  ASSERT_EQ(p.hp(), 300);
  std::vector<std::int64_t> seen;
  auto c = p.hp_changed.connect([&](std::int64_t hp, std::int64_t) { seen.push_back(hp); });
  // Each call replaces the whole equipment bonus instead of adding to the last one, so an empty
  // map takes everything off.
  p.apply_equipment_attributes(std::map<std::string, double>{});
  EXPECT_EQ(p.max_hp(), 200);
  EXPECT_EQ(p.hp(), 200);
  p.apply_equipment_attributes({{"hp", 100}});
  EXPECT_EQ(p.max_hp(), 300);
  EXPECT_EQ(p.hp(), 200);
  // The first report is the cut from 300 to 200. The second comes although HP did not move,
  // because the maximum rose to 300 and a bar showing both must redraw.
  EXPECT_EQ(seen, (std::vector<std::int64_t>{200, 200}));
}

TEST(PlayerData, HpOperationsStayInRange) {
  TestGame tg;
  PlayerData& p = tg->player;
  p.take_damage(250);
  EXPECT_EQ(p.hp(), 0);
  EXPECT_TRUE(p.is_dead());
  // 0.1 % of 200 is 0.2, which would truncate to a hero who is still dead.
  p.revive(0.001);
  EXPECT_EQ(p.hp(), 1);  // never below 1
  p.revive();
  // Without an argument revive gives half the maximum. It sets HP and does not add to it, or the 1
  // from before would make 101.
  EXPECT_EQ(p.hp(), 100);
  p.heal(1000);
  EXPECT_EQ(p.hp(), 200);
  p.take_damage(-50);  // no blow heals
  EXPECT_EQ(p.hp(), 200);
  HeroSetup(p).hp = 10;
  p.revive(1.0);
  EXPECT_EQ(p.hp(), 200);
}

TEST(PlayerData, AttrDictGivesWholeRealsAsWholeNumbers) {
  TestGame tg;
  PlayerData& p = tg->player;
  // This is a copy, so it has to be fetched again after the recalculation below to show the new
  // value.
  auto d = p.get_attr_dict();
  EXPECT_TRUE(d["crit"].is_number_integer());
  EXPECT_EQ(d["crit"], 2);
  EXPECT_EQ(d["aspd"], 1);
  EXPECT_EQ(d["hp"], 200);
  EXPECT_EQ(d["exp"], 100);
  HeroSetup(p).recycle_attrs["recycle_crit"] = 5;
  p.recalc_stats();
  d = p.get_attr_dict();
  // The type follows the value: 2.0 goes out as the integer 2, while 2.5 stays a float.
  EXPECT_TRUE(d["crit"].is_number_float());
  EXPECT_DOUBLE_EQ(d["crit"].get<double>(), 2.5);
  // The number of entries is fixed here, so adding or dropping an attribute means changing this
  // line too.
  EXPECT_EQ(d.size(), 24u);
  EXPECT_TRUE(d.contains("dungeon_hp"));
  EXPECT_FALSE(d.contains("drop_percent_atk"));
}

}  // namespace
}  // namespace idle::test
