// Hatching whole stacks, the 60-pet limit on hatching, releasing pets, and a save that
// already holds more pets than the screen has slots.
#include <gtest/gtest.h>

#include "ChallengeHelpers.h"
#include "TestGame.h"
#include "core/growth/PetEggs.h"
#include "core/growth/PetRelease.h"
#include "core/items/ItemActions.h"
#include "core/items/ItemStacks.h"

namespace idle::test {
namespace {

void add_pets(TestGame& t, int n) {
  for (int i = 0; i < n; ++i) ASSERT_TRUE(t->pets.add_pet("紫"));
}

TEST(PetHatch, HatchAllTurnsTheWholeStackIntoPetsWithOneToast) {
  TestGame t;
  auto& wh = t->warehouse;
  wh.add_item(stacks::enhance_stones(5));
  wh.add_item(PetEggs::make_egg(PetEggs::GOLD, 3));
  wh.add_item(stacks::dungeon_scrolls(2));
  const auto toasts_before = t->toasts.shown_count();
  ASSERT_TRUE(PetEggs::hatch_all(t->hatchery, 1).ok);
  EXPECT_EQ(t->toasts.shown_count(), toasts_before + 1);
  EXPECT_EQ(t.toast_texts().back(), "🐾 孵化成功！\n孵化 3 只金色宠物");
  ASSERT_EQ(t->pets.get_pet_count(), 3u);
  for (const PetRecord& p : t->pets.get_all_pets()) EXPECT_EQ(p.quality, "金");
  EXPECT_EQ(t->pets.equipped_pet_id(), "pet_1");  // the first one is worn at once
  // The stack is gone and the entries behind it moved up.
  ASSERT_EQ(wh.get_item_count(), 2);
  EXPECT_EQ(wh.entries()[1].name(), "副本卷轴");
  EXPECT_EQ(wh.get_item_count_by_name(PetEggs::GOLD), 0);
}

TEST(PetHatch, AFullCollectionRefusesEggsAndTheEggStays) {
  TestGame t;
  add_pets(t, 60);
  auto& wh = t->warehouse;
  wh.add_item(PetEggs::make_egg(PetEggs::PURPLE, 2));
  const std::string refusal = "宠物已满（60/60）\n请先在宠物界面放生一只宠物";
  ItemActions& actions = t->item_actions;
  EXPECT_FALSE(actions.check_use(0).ok);
  EXPECT_FALSE(actions.use(0).ok);  // idle-sim's use:INDEX goes the same way
  EXPECT_EQ(t.toast_texts().back(), refusal);
  EXPECT_EQ(t->toasts.color(), ToastSystem::ERROR);
  EXPECT_FALSE(PetEggs::hatch(t->hatchery, 0).ok);
  EXPECT_FALSE(PetEggs::hatch_all(t->hatchery, 0).ok);
  EXPECT_EQ(t.toast_texts().back(), refusal);
  EXPECT_EQ(t->pets.get_pet_count(), 60u);
  EXPECT_EQ(wh.entries()[0].count(), 2);
  EXPECT_EQ(t->pets.pet_id_counter(), 60);

  // With room for one, hatching all stops at the limit and says so in its one toast.
  ASSERT_TRUE(t->pets.release_pet("pet_2"));
  ASSERT_TRUE(PetEggs::hatch_all(t->hatchery, 0).ok);
  EXPECT_EQ(t.toast_texts().back(), "🐾 孵化成功！\n孵化 1 只紫色宠物，宠物已满（60/60）");
  EXPECT_EQ(t->pets.get_pet_count(), 60u);
  EXPECT_EQ(wh.entries()[0].count(), 1);
}

TEST(PetRelease, AnUnequippedPetLeavesForGoodAndItsIdIsNotReused) {
  TestGame t;
  auto& pets = t->pets;
  pets.add_pet("紫");
  pets.add_pet("红");
  pets.add_pet("金");
  pets.add_pet_exp(600);  // pet_1 reaches level 2
  std::vector<std::string> released;
  auto c = pets.pet_released.connect(
      [&](const std::string& id, const PetRecord& p) { released.push_back(id + " " + p.name); });

  const PetRecord red = *pets.get_pet("pet_2");
  EXPECT_EQ(
      PetRelease::confirm_lines(red),
      (std::vector<std::string>{"放生宠物", "确定放生 剑齿虎 【红】 Lv.1 吗？", "放生后无法找回"}));
  EXPECT_EQ(PetRelease::confirm_lines(*pets.get_pet("pet_1"))[1],
            "确定放生 暗影狼 【紫】 Lv.2 吗？");
  ASSERT_TRUE(PetRelease::release(t->pets, t->toasts, "pet_2").ok);
  EXPECT_EQ(t.toast_texts().back(), "已放生\n剑齿虎 【红】 Lv.1");
  EXPECT_EQ(released, (std::vector<std::string>{"pet_2 剑齿虎"}));
  ASSERT_EQ(pets.get_pet_count(), 2u);
  EXPECT_EQ(pets.get_all_pets()[1].id, "pet_3");  // the order of the rest is kept
  EXPECT_FALSE(t->player.get_pet_data()["pets"].contains("pet_2"));  // the box follows
  pets.add_pet("神");
  EXPECT_EQ(pets.get_all_pets().back().id, "pet_4");
}

TEST(PetRelease, TheEquippedPetAndUnknownIdsAreRefused) {
  TestGame t;
  auto& pets = t->pets;
  pets.add_pet("神");
  const std::int64_t atk = t->player.atk();
  struct Case {
    const char* id;
    const char* toast;
    const char* log;
  };
  const Case cases[] = {
      {"pet_1", "无法放生\n请先卸下该宠物", "[PetSystem] 已装备的宠物不能放生: pet_1"},
      {"pet_9", "放生失败", "[PetSystem] 未找到宠物: pet_9"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(PetRelease::check_release(t->pets, c.id).ok) << c.id;
    EXPECT_FALSE(PetRelease::release(t->pets, t->toasts, c.id).ok) << c.id;
    EXPECT_EQ(t.toast_texts().back(), c.toast);
    EXPECT_FALSE(pets.release_pet(c.id));
    EXPECT_EQ(t.log_lines.back(), c.log);
  }
  EXPECT_EQ(pets.get_pet_count(), 1u);
  EXPECT_EQ(pets.equipped_pet_id(), "pet_1");
  EXPECT_EQ(t->player.atk(), atk);
  // Taken off first, it may go; the bonus goes with the unequipping.
  pets.unequip_pet();
  EXPECT_TRUE(PetRelease::release(t->pets, t->toasts, "pet_1").ok);
  EXPECT_EQ(pets.get_pet_count(), 0u);
}

TEST(PetSave, SeventyPetsLoadKeepAndWriteSeventy) {
  TestGame a;
  use_temp_save(a);
  add_pets(a, 70);  // more than hatching allows, as an older game could collect
  a->pets.equip_pet("pet_70");
  ASSERT_TRUE(a->save.save_game());

  TestGame b;
  b->save.set_data_dir(a.data_dir);
  b->save.load_game();
  ASSERT_EQ(b->pets.get_pet_count(), 70u);
  EXPECT_EQ(b->pets.equipped_pet_id(), "pet_70");
  // Eggs wait until the collection is below 60 again.
  b->warehouse.add_item(PetEggs::make_egg(PetEggs::RED, 1));
  EXPECT_FALSE(PetEggs::hatch(b->hatchery, 0).ok);
  EXPECT_EQ(b.toast_texts().back(), "宠物已满（70/60）\n请先在宠物界面放生一只宠物");
  ASSERT_TRUE(b->save.save_game());
  const auto file = saved_file(b);
  ASSERT_TRUE(file.is_object());
  EXPECT_EQ(file["pet_data"]["pets"].size(), 70u);
  EXPECT_EQ(file["pet_data"]["pet_id_counter"], 70);
}

}  // namespace
}  // namespace idle::test
