// Getting pets through the window: an egg from the dungeon hatched from its detail popup,
// hatching a whole stack, the full collection's refusal, and releasing a pet; with
// screenshots of the egg popup, the refusal and the release confirmation.
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/growth/PetEggs.h"
#include "core/items/ItemStacks.h"
#include "core/items/Warehouse.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/popups/ItemDetailPopup.h"
#include "ui/popups/PetDetailPopup.h"
#include "ui/screens/PetScene.h"
#include "ui/screens/WarehouseScene.h"

namespace idle::ui::test {
namespace {

// Works the real window by clicks and then checks the pet collection, the warehouse and the toasts
// behind it. Pets get their ids in order of arrival, so the first one added in a test is "pet_1",
// and it is worn at once, which several tests rely on. Warehouse entry i is shown in slot i, so
// the order of the add_item calls decides which slot open_entry has to press.
class PetHatchTest : public UiTest {
 protected:
  WarehouseScene* open_warehouse() {
    click("Btn_Warehouse");
    frames(1);
    return static_cast<WarehouseScene*>(scene->scene("warehouse"));
  }
  PetScene* open_pets() {
    click("Btn_Pet");
    frames(1);
    return qobject_cast<PetScene*>(scene->scene("pet"));
  }
  // Opens the detail popup of warehouse slot i.
  ItemDetailPopup& open_entry(int i) {
    WarehouseScene* ws = open_warehouse();
    press(ws->slot_view(i), {30, 30});
    QApplication::processEvents();
    // The popup object outlives its closing, so callers keep this reference and ask is_open() on
    // it even after the click that shuts it.
    return ws->detail_popup();
  }
  // One whole dungeon run, every foe brought down at once.
  void complete_dungeon_run() {
    ASSERT_TRUE(game->warehouse.add_item(stacks::dungeon_scrolls(1)));
    ASSERT_TRUE(game->dungeon.enter_dungeon());
    frames(2);
    // Each pass sets the foe's health to zero and lets one frame act on it. The bound of 600
    // frames turns a run that does not end into a failed assertion below instead of a hang.
    for (int i = 0; i < 600 && game->dungeon.is_in_dungeon(); ++i) {
      FoeSetup(game->monster).hp = 0;
      frames(1);
    }
    ASSERT_FALSE(game->dungeon.is_in_dungeon());
    seconds(0.5);  // the hand-back to the main stage
  }
  std::string last_toast() const {
    // With no toast yet this gives an empty text, so a comparison simply fails; back() on an empty
    // history would be undefined.
    return game->toasts.history().empty() ? std::string() : game->toasts.history().back().text;
  }
  // Renders at the full and at the smallest window size.
  void snapshot_both(const QString& name) {
    seconds(0.4);  // the toast has faded in
    snapshot(name);
    window->resize(540, 1170);
    frames(2);
    snapshot(name + QStringLiteral("_small"));
    // Back to the full size, because tests go on clicking and checking after the pictures are
    // taken.
    window->resize(1080, 2340);
    frames(2);
  }
};

TEST_F(PetHatchTest, ADungeonEggHatchesFromItsPopupIntoAWornPet) {
  game->warehouse.clear_all();
  int runs = 0;
  // One run need not drop an egg, so runs repeat until the first one turns up, at most 40 times.
  // The warehouse was emptied before, so the egg can only come from these runs.
  while (game->warehouse.get_item_count_by_name(PetEggs::PURPLE) == 0 && runs < 40) {
    complete_dungeon_run();
    ++runs;
  }
  ASSERT_EQ(game->warehouse.get_item_count_by_name(PetEggs::PURPLE), 1) << runs << " runs";
  bool line = false;
  for (const auto& m : game->messages.lines()) line |= m.text == "获得 紫色宠物蛋 x1";
  EXPECT_TRUE(line);

  // The search has no end check of its own: the assertion above, that one purple egg is present,
  // is what stops it before the end of entries().
  int egg = 0;
  while (game->warehouse.entries()[static_cast<std::size_t>(egg)].name() != PetEggs::PURPLE) ++egg;
  ItemDetailPopup& popup = open_entry(egg);
  ASSERT_TRUE(popup.is_open());
  EXPECT_TRUE(popup.texts().contains(QStringLiteral("用途: 孵化宠物")));
  ASSERT_NE(popup.button("Btn_Hatch"), nullptr);
  EXPECT_EQ(popup.button("Btn_Hatch")->text(), QStringLiteral("孵化"));
  EXPECT_EQ(popup.button("Btn_HatchAll"), nullptr) << "one egg: hatching all is the same";
  EXPECT_EQ(popup.button("Btn_Use"), nullptr);
  // Read before the click, so that the check below measures just the 50 attack the new pet brings
  // by being put on.
  const std::int64_t atk = game->player.atk();
  popup.button("Btn_Hatch")->click();
  QApplication::processEvents();

  ASSERT_EQ(game->pets.get_pet_count(), 1u);
  EXPECT_EQ(game->pets.equipped_pet_id(), "pet_1");
  EXPECT_EQ(game->player.atk(), atk + 50);
  EXPECT_EQ(last_toast(), "🐾 孵化成功！\n暗影狼");
  EXPECT_FALSE(popup.is_open()) << "the stack is gone";
  EXPECT_EQ(game->warehouse.get_item_count_by_name(PetEggs::PURPLE), 0);
  // The pet screen shows it worn.
  PetScene* pets = open_pets();
  EXPECT_EQ(pets->equipped_label()->text(), QStringLiteral("当前装备: 暗影狼 【紫】"));
  EXPECT_TRUE(pets->pet_slot(0)->equipped_label()->isVisible());
}

// Every egg shows its own picture in its slot, not the bare quality colour.
TEST_F(PetHatchTest, EachEggQualityHasItsOwnPictureInTheWarehouse) {
  game->warehouse.clear_all();
  const char* eggs[] = {PetEggs::PURPLE, PetEggs::RED, PetEggs::GOLD, PetEggs::DIVINE};
  // Added in this order to an empty warehouse, so egg i lies in slot i and the failure message
  // below names the right one.
  for (const char* egg : eggs) ASSERT_TRUE(game->warehouse.add_item(PetEggs::make_egg(egg, 70)));
  WarehouseScene* ws = open_warehouse();
  frames(2);
  std::vector<QRgb> centres;
  for (int i = 0; i < 4; ++i) {
    WarehouseSlotView* slot = ws->slot_view(i);
    EXPECT_TRUE(slot->has_picture()) << eggs[i];
    const QImage image = slot->grab().toImage();
    // One pixel stands for the picture: the middle of the width, three fifths down. It is taken
    // here, before snapshot_both resizes the window.
    centres.push_back(image.pixel(image.width() / 2, image.height() * 3 / 5));
  }
  snapshot_both(QStringLiteral("warehouse_eggs"));
  // Four different shells where the picture sits.
  std::sort(centres.begin(), centres.end());
  EXPECT_EQ(std::unique(centres.begin(), centres.end()), centres.end());
}

TEST_F(PetHatchTest, HatchingFollowsTheStackAndHatchAllEmptiesIt) {
  // With the fight stopped, its drops do not disturb the slot numbers or the last toast while the
  // popup is in use.
  game->battle_manager.stop_battle();
  game->warehouse.clear_all();
  // The stones take slot 0 and the red eggs slot 1. The stones also stay behind at the end, which
  // is why the final entry count is 1 and not 0.
  game->warehouse.add_item(stacks::enhance_stones(7));
  game->warehouse.add_item(PetEggs::make_egg(PetEggs::RED, 4));
  ItemDetailPopup& popup = open_entry(1);
  snapshot_both(QStringLiteral("60_egg_popup"));
  popup.button("Btn_Hatch")->click();
  QApplication::processEvents();
  // Open again on what is left, so the next egg is one click away.
  ASSERT_TRUE(popup.is_open());
  EXPECT_EQ(popup.current_index(), 1);
  EXPECT_TRUE(popup.texts().contains(QStringLiteral("数量: 3")));
  EXPECT_EQ(game->pets.get_pet_count(), 1u);

  // Three eggs are left after the single hatch, so this makes 1 + 3 = 4 pets, while the toast
  // counts only the 3 of this click.
  popup.button("Btn_HatchAll")->click();
  QApplication::processEvents();
  EXPECT_FALSE(popup.is_open());
  EXPECT_EQ(game->pets.get_pet_count(), 4u);
  EXPECT_EQ(last_toast(), "🐾 孵化成功！\n孵化 3 只红色宠物");
  EXPECT_EQ(game->warehouse.get_item_count(), 1);
  // Later hatches do not take the place of the pet already worn.
  EXPECT_EQ(game->pets.equipped_pet_id(), "pet_1");
}

TEST_F(PetHatchTest, AFullCollectionRefusesAndThePopupStays) {
  game->battle_manager.stop_battle();
  // Fills the collection exactly to its limit of 60. The two eggs then find no room at all, so the
  // refusal has to leave both in the stack.
  for (int i = 0; i < 60; ++i) game->pets.add_pet(i % 7 == 0 ? "金" : "紫");
  game->warehouse.clear_all();
  game->warehouse.add_item(PetEggs::make_egg(PetEggs::DIVINE, 2));
  ItemDetailPopup& popup = open_entry(0);
  popup.button("Btn_HatchAll")->click();
  QApplication::processEvents();
  EXPECT_EQ(last_toast(), "宠物已满（60/60）\n请先在宠物界面放生一只宠物");
  ASSERT_TRUE(popup.is_open());
  EXPECT_TRUE(popup.texts().contains(QStringLiteral("数量: 2")));
  EXPECT_EQ(game->pets.get_pet_count(), 60u);
  snapshot_both(QStringLiteral("61_pets_full_refusal"));
}

TEST_F(PetHatchTest, ReleasingAsksFirstAndTheWornPetStays) {
  game->battle_manager.stop_battle();
  // This one becomes pet_1 and is worn at once; pet_2 and pet_3 stay spare and can be released.
  game->pets.add_pet("紫");
  game->pets.add_pet("金");
  game->pets.add_pet("红");
  PetScene* pets = open_pets();

  // The worn pet: refused at once, no confirmation.
  pets->open_detail("pet_1");
  ASSERT_NE(pets->detail_popup(), nullptr);
  EXPECT_EQ(pets->detail_popup()->release_button()->text(), QStringLiteral("放生"));
  pets->detail_popup()->release_button()->click();
  EXPECT_EQ(last_toast(), "无法放生\n请先卸下该宠物");
  EXPECT_EQ(pets->release_confirm(), nullptr);
  EXPECT_NE(pets->detail_popup(), nullptr);

  // Cancelling keeps the pet and its popup.
  pets->open_detail("pet_2");
  pets->detail_popup()->release_button()->click();
  ConfirmOverlay* confirm = pets->release_confirm();
  ASSERT_NE(confirm, nullptr);
  QStringList shown;
  // Gathers the text of every label in the overlay, so the check does not depend on where the
  // question stands in it.
  for (const QLabel* l : confirm->findChildren<QLabel*>()) shown << l->text();
  EXPECT_TRUE(shown.contains(QStringLiteral("确定放生 冰晶凤凰 【金】 Lv.1 吗？")))
      << shown.join('|').toStdString();
  EXPECT_EQ(confirm->confirm_button()->text(), QStringLiteral("确认放生"));
  confirm->cancel_button()->click();
  EXPECT_EQ(pets->release_confirm(), nullptr);
  EXPECT_EQ(game->pets.get_pet_count(), 3u);
  ASSERT_NE(pets->detail_popup(), nullptr);

  seconds(3);  // the refusal's toast has gone
  pets->detail_popup()->release_button()->click();
  snapshot_both(QStringLiteral("62_pet_release_confirm"));
  ASSERT_NE(pets->release_confirm(), nullptr);
  // Confirming closes the detail popup too, since the pet it showed no longer exists.
  pets->release_confirm()->confirm_button()->click();
  QApplication::processEvents();
  EXPECT_EQ(pets->detail_popup(), nullptr);
  EXPECT_EQ(game->pets.get_pet_count(), 2u);
  EXPECT_EQ(game->pets.get_pet("pet_2"), nullptr);
  EXPECT_EQ(last_toast(), "已放生\n冰晶凤凰 【金】 Lv.1");
  EXPECT_EQ(pets->title_label()->text(), QStringLiteral("🐾 宠物 (2/60)"));
  // The grid closes the gap but the ids stay as they were: pet_3 moves from slot 2 to slot 1, and
  // slot 2 turns blank.
  EXPECT_EQ(pets->pet_slot(1)->pet_id(), "pet_3");
  EXPECT_TRUE(pets->pet_slot(2)->pet_id().empty());
}

TEST_F(PetHatchTest, AnOverfullCollectionSaysHowManyAreHidden) {
  // add_pet itself accepts pets beyond 60, unlike hatching from the popup, so the overfull
  // collection is built directly.
  for (int i = 0; i < 70; ++i) game->pets.add_pet("紫");
  PetScene* pets = open_pets();
  EXPECT_EQ(pets->title_label()->text(), QStringLiteral("🐾 宠物 (70/60)"));
  EXPECT_TRUE(pets->overflow_label()->isVisible());
  EXPECT_EQ(pets->overflow_label()->text(), QStringLiteral("还有 10 只宠物未显示，放生后可见"));
  EXPECT_EQ(pets->pet_slot(59)->pet_id(), "pet_60");
  snapshot_both(QStringLiteral("63_pets_overfull"));
  ASSERT_TRUE(game->pets.release_pet("pet_2"));
  EXPECT_EQ(pets->overflow_label()->text(), QStringLiteral("还有 9 只宠物未显示，放生后可见"));
  EXPECT_EQ(pets->pet_slot(59)->pet_id(), "pet_61") << "the next pet moves into view";
  // Ten more go, pet_3 to pet_12, which leaves 69 - 10 = 59 pets. All of them fit, so the hint
  // disappears. The worn pet_1 is passed over.
  for (int i = 3; i <= 12; ++i) game->pets.release_pet("pet_" + std::to_string(i));
  EXPECT_FALSE(pets->overflow_label()->isVisible());
  // The grid still fits above the function bar while the hint is shown.
  for (int i = 0; i < 5; ++i) game->pets.add_pet("红");
  // There are now 59 + 5 = 64 pets, so 4 are hidden and the hint takes up room again, this time in
  // the smallest window.
  window->resize(540, 1170);
  frames(2);
  const QWidget* bar = scene->function_button(QStringLiteral("Btn_Warehouse"))->parentWidget();
  const QWidget* last = pets->pet_slot(59);
  EXPECT_TRUE(pets->overflow_label()->isVisible());
  // Both edges are mapped into the main screen, because a widget's own position is relative to its
  // parent. The last slot may touch the bar's top edge but not pass it.
  EXPECT_LE(last->mapTo(scene, QPoint(0, last->height())).y(), bar->mapTo(scene, QPoint(0, 0)).y());
}

}  // namespace
}  // namespace idle::ui::test
