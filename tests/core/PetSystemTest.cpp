// Pets: ids, auto-equip, equipping, experience, the bonus in the hero's stats, the box.
#include <gtest/gtest.h>

#include "TestGame.h"

namespace idle::test {
namespace {

// Being first is what gets a pet worn: the second add gives pet_2 its id but leaves pet_1
// equipped.
TEST(PetSystem, FirstPetIsEquippedAtOnceAndCountsInTheStats) {
  TestGame t;
  auto& pets = t->pets;
  const std::int64_t atk_before = t->player.atk();
  ASSERT_TRUE(pets.add_pet("紫"));
  ASSERT_TRUE(pets.add_pet("红"));
  EXPECT_EQ(pets.get_all_pets()[0].id, "pet_1");
  EXPECT_EQ(pets.get_all_pets()[1].id, "pet_2");
  EXPECT_EQ(pets.equipped_pet_id(), "pet_1");
  EXPECT_TRUE(pets.get_pet("pet_1")->equipped);
  EXPECT_FALSE(pets.get_pet("pet_2")->equipped);
  EXPECT_EQ(pets.get_pet("pet_1")->name, "暗影狼");
  // A level 1 purple pet brings 50 attack, so the hero's starting 50 becomes 100, without any
  // explicit recalculation in between.
  EXPECT_EQ(t->player.atk(), atk_before + 50);
  EXPECT_DOUBLE_EQ(t->player.aspd(), 1.1);  // a purple pet adds 10 / 100
}

// The refusal comes before an id is used up: the counter is still 0 afterwards, so a mistyped
// quality leaves no gap in the numbering.
TEST(PetSystem, UnknownQualityChangesNothing) {
  TestGame t;
  EXPECT_FALSE(t->pets.add_pet("白"));
  EXPECT_EQ(t->pets.get_pet_count(), 0u);
  EXPECT_EQ(t->pets.pet_id_counter(), 0);
  EXPECT_EQ(t.log_lines.back(), "[PetSystem] 未知品级: 白");
}

// A swap is a full unequip followed by an equip. Listeners hear the old pet go before they hear
// the new id, so a handler that clears its display on the first signal can fill it on the second.
TEST(PetSystem, EquippingAnotherPetSwapsBonusAndSignalsInOrder) {
  TestGame t;
  auto& pets = t->pets;
  pets.add_pet("紫");
  pets.add_pet("金");
  std::vector<std::string> events;
  // Both handlers are connected after the two adds, so the automatic equipping of pet_1 is not
  // among the recorded events.
  auto c1 = pets.pet_unequipped.connect([&] { events.push_back("off"); });
  auto c2 = pets.pet_equipped.connect([&](const std::string& id) { events.push_back(id); });
  ASSERT_TRUE(pets.equip_pet("pet_2"));
  EXPECT_EQ(events, (std::vector<std::string>{"off", "pet_2"}));
  EXPECT_FALSE(pets.get_pet("pet_1")->equipped);
  EXPECT_TRUE(pets.get_pet("pet_2")->equipped);
  EXPECT_EQ(t->player.hit(), 100 + 6);
  // An unknown id must not take off the worn pet. The unequip_pet call below succeeds only because
  // pet_2 is still on.
  EXPECT_FALSE(pets.equip_pet("pet_9"));
  EXPECT_EQ(t.log_lines.back(), "[PetSystem] 未找到宠物: pet_9");
  ASSERT_TRUE(pets.unequip_pet());
  // With nothing worn there is nothing to take off, and the call reports that by returning false.
  EXPECT_FALSE(pets.unequip_pet());
  EXPECT_EQ(t->player.hit(), 100);
  EXPECT_EQ(pets.get_equipped_pet(), nullptr);
}

TEST(PetSystem, SeveralLevelsFromOneGrant) {
  TestGame t;
  auto& pets = t->pets;
  pets.add_pet("紫");
  std::vector<std::int64_t> levels;
  auto c = pets.pet_leveled_up.connect(
      [&](const std::string&, std::int64_t lv) { levels.push_back(lv); });
  // Level 1 needs 600 and level 2 needs 1100, so 1700 pays for both exactly. Reaching the need is
  // enough to level up, and 0 is left over.
  pets.add_pet_exp(1700);  // 600 + 1100
  const PetRecord* p = pets.get_pet("pet_1");
  EXPECT_EQ(levels, (std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(p->level, 3);
  EXPECT_EQ(p->exp, 0);
  // Attack starts at 50 and grows by 4 per level, so two level-ups give 50 + 2 x 4 = 58.
  EXPECT_EQ(p->atk, 58);
  EXPECT_EQ(t->player.atk(), 50 + 58);  // the new level counts at once
  // The need is 500 x level + 100, which gives the 600 and 1100 used above and 5100 at level 10.
  EXPECT_EQ(PetSystem::get_pet_exp_needed(10), 5100);
}

TEST(PetSystem, HeroExperienceGivesThePetHalfTheRawAmount) {
  TestGame t;
  t->pets.add_pet("紫");
  t->player.gain_exp(25);
  // Half of 25 is 12.5, and the fraction is dropped.
  EXPECT_EQ(t->pets.get_pet("pet_1")->exp, 12);
  t->player.gain_exp(1);
  // Half of 1 truncates to 0. Halves are not saved up between gains, otherwise 12.5 + 0.5 would
  // have made 13 here.
  EXPECT_EQ(t->pets.get_pet("pet_1")->exp, 12);
  // Without a pet the share is dropped.
  t->pets.unequip_pet();
  t->player.gain_exp(40);
  EXPECT_EQ(t->pets.get_pet("pet_1")->exp, 12);
}

// In the sums the left number is the hero's start value and the right one the pet's share. The
// plain totals split the same way: critical chance is 2 + 8, critical damage 150 + 50, speed 1.0 +
// 0.5 and experience rate 100 + 50.
TEST(PetSystem, DivinePetAtLevelOneAddsItsFigures) {
  TestGame t;
  t->pets.add_pet("神");
  const PlayerData& h = t->player;
  EXPECT_EQ(h.atk(), 50 + 50);
  EXPECT_EQ(h.def(), 10 + 10);
  EXPECT_EQ(h.max_hp(), 200 + 300);
  EXPECT_EQ(h.hit(), 108);
  EXPECT_EQ(h.dodge(), 8);
  EXPECT_EQ(h.reduce(), 8);
  EXPECT_DOUBLE_EQ(h.crit(), 10.0);
  EXPECT_EQ(h.crit_dmg(), 200);
  EXPECT_DOUBLE_EQ(h.aspd(), 1.5);
  EXPECT_EQ(h.exp_rate(), 150);
  EXPECT_EQ(PetSystem::get_pet_color("神"), (Color{1.0, 0.4, 0.8}));
  // An unknown quality falls back to white, so a caller always gets a colour it can draw with.
  EXPECT_EQ(PetSystem::get_pet_color("白"), (Color{1, 1, 1}));
}

// Twelve pets are needed to bring in two-digit ids, because text order and numeric order first
// differ there.
TEST(PetSystem, TheBoxMirrorsAndReloadsInIdentityOrderWithoutReusingIds) {
  TestGame a;
  for (int i = 0; i < 12; ++i) a->pets.add_pet("紫");
  a->pets.equip_pet("pet_10");
  a->pets.add_pet_exp(700);  // pet_10 to level 2
  const auto box = a->player.get_pet_data();
  EXPECT_EQ(box["pet_id_counter"], 12);
  EXPECT_EQ(box["equipped_pet_id"], "pet_10");
  EXPECT_EQ(box["pets"]["pet_10"]["level"], 2);

  // The save writes keys in code-point order; a reload reads them in that order.
  nlohmann::ordered_json sorted = nlohmann::json::parse(box.dump());
  TestGame b;
  b->pets.load_from_json(nlohmann::ordered_json::parse(sorted.dump()));
  // Sorted as text the ids run pet_1, pet_10, pet_11, pet_12, pet_2, which puts pet_10 at index 1
  // and pet_2 at index 4.
  ASSERT_EQ(b->pets.get_pet_count(), 12u);
  EXPECT_EQ(b->pets.get_all_pets()[1].id, "pet_10");
  EXPECT_EQ(b->pets.get_all_pets()[4].id, "pet_2");
  EXPECT_EQ(b->pets.get_pet("pet_10")->atk, 54);
  EXPECT_EQ(b->pets.equipped_pet_id(), "pet_10");
  // After the reload the last entry is pet_9. The new id has to come from the stored counter, 12 +
  // 1 = 13; counting on from the last entry would hand out pet_10 a second time.
  b->pets.add_pet("红");
  EXPECT_EQ(b->pets.get_all_pets().back().id, "pet_13");
}

TEST(PetSystem, TheBoxReadAfterAnyChangeShowsThatChange) {
  TestGame t;
  auto& pets = t->pets;
  for (int i = 0; i < 3; ++i) pets.add_pet("紫");
  pets.equip_pet("pet_3");
  EXPECT_EQ(t->player.get_pet_data()["equipped_pet_id"], "pet_3");
  pets.add_pet_exp(700);  // level 2, 100 towards the next
  {
    // The reference lives only in this block, so it is not read again after the next change to the
    // collection.
    const auto& box = t->player.get_pet_data();
    EXPECT_EQ(box["pets"]["pet_3"]["level"], 2);
    EXPECT_EQ(box["pets"]["pet_3"]["exp"], 100);
    EXPECT_EQ(box["pets"]["pet_3"]["atk"], 54);
  }
  pets.unequip_pet();
  EXPECT_EQ(t->player.get_pet_data()["equipped_pet_id"], "");
  EXPECT_EQ(t->player.get_pet_data()["pets"]["pet_3"]["equipped"], false);
  // A write into the box stands until the collection changes again.
  t->player.get_pet_data()["pet_id_counter"] = 99;
  // Reading the box does not rebuild it while the collection is unchanged, so the 99 is still
  // there on a second read.
  EXPECT_EQ(t->player.get_pet_data()["pet_id_counter"], 99);
  pets.equip_pet("pet_1");
  // Equipping writes the box afresh from the pet system, whose own counter is 3. The 99 never
  // reached it.
  EXPECT_EQ(t->player.get_pet_data()["pet_id_counter"], 3);
}

TEST(PetSystem, TheWornPetIsFoundAfterTheCollectionIsReplaced) {
  TestGame t;
  auto& pets = t->pets;
  for (int i = 0; i < 4; ++i) pets.add_pet("紫");
  pets.equip_pet("pet_4");  // last in the list
  // This grant makes the system find pet_4 at index 3 once before the list is replaced. A position
  // remembered from here would lie outside the new list of three.
  pets.add_pet_exp(10);
  // The same ids in another order, another pet worn: experience must reach that one.
  pets.load_from_json(nlohmann::ordered_json::parse(R"({
    "pets": {"pet_4": {"quality": "紫"}, "pet_2": {"quality": "红"}, "pet_1": {"quality": "金"}},
    "equipped_pet_id": "pet_1"})"));
  pets.add_pet_exp(10);
  EXPECT_EQ(pets.get_equipped_pet()->id, "pet_1");
  EXPECT_EQ(pets.get_pet("pet_1")->exp, 10);
  // Zero shows two things: the 10 from before the load is gone, and the second grant did not go to
  // the pet worn earlier.
  EXPECT_EQ(pets.get_pet("pet_4")->exp, 0);
}

TEST(PetSystem, DamagedBoxNeverDuplicatesIdsOrLeavesTwoPetsWorn) {
  TestGame t;
  // The box contradicts itself: two pets are flagged as worn, the worn id names a pet that is not
  // there, and the counter is lower than the ids in use.
  auto box = nlohmann::ordered_json::parse(R"({
    "pets": {"pet_1": {"quality": "紫", "level": 3.9, "equipped": true, "atk_growth": 4},
             "pet_2": {"quality": "红", "equipped": true}},
    "equipped_pet_id": "pet_7", "pet_id_counter": 0})");
  t->pets.load_from_json(box);
  EXPECT_EQ(t->pets.get_pet("pet_1")->level, 3);
  // The box holds no attack value, so it is worked out from level and growth: 50 + (3 - 1) x 4 =
  // 58.
  EXPECT_EQ(t->pets.get_pet("pet_1")->atk, 58);
  // The worn id decides, not the flags. Since pet_7 does not exist, nobody is worn and the flags
  // are cleared to match.
  EXPECT_EQ(t->pets.get_equipped_pet(), nullptr);
  EXPECT_FALSE(t->pets.get_pet("pet_1")->equipped);
  t->pets.add_pet("金");
  // The counter of 0 is lifted to the highest id present, 2, so the next pet is pet_3. Trusting
  // the 0 would have issued pet_1 again.
  EXPECT_EQ(t->pets.get_all_pets().back().id, "pet_3");
  EXPECT_EQ(t->pets.get_pet_count(), 3u);
}

}  // namespace
}  // namespace idle::test
