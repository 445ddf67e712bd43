// The pet screen: the grid, the equipped line, the detail popup and its two actions.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

#include "UiFixture.h"
#include "ui/popups/PetDetailPopup.h"
#include "ui/screens/PetScene.h"

namespace idle::ui::test {

namespace {

// Changes the pets both by clicks and directly through game->pets, and checks that the grid, the
// equipped line, the popup and the toasts follow. Tests that expect a toast for a new pet open the
// screen first, because arrivals are announced only once it exists. A closed popup is deleted some
// time later, so tests that look at one afterwards hold it in a QPointer, which turns null on
// deletion. The first pet added is pet_1, sits in slot 0 and is worn at once.
class PetSceneTest : public UiTest {
 protected:
  PetScene* open_pets() {
    click("Btn_Pet");
    frames(1);
    auto* s = qobject_cast<PetScene*>(scene->scene("pet"));
    // An ASSERT is possible only in a function returning void, so a wrong scene is reported here
    // and the null is still passed on to the test.
    EXPECT_NE(s, nullptr);
    return s;
  }
  // Every toast since the start, "main\nsub".
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto& t : game->toasts.history()) out.push_back(t.text);
    return out;
  }
  bool toasted(const std::string& text) const {
    // Kept in a variable because toasts() builds a new vector on each call, and begin() and end()
    // must come from the same one. The whole text has to match, second line included.
    const auto all = toasts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // Lines of the open popup, the empty one included.
  static std::vector<QString> lines(const PetDetailPopup* p) {
    std::vector<QString> out;
    for (const QLabel* l : p->lines()) out.push_back(l->text());
    return out;
  }
};

TEST_F(PetSceneTest, AnEmptyCollectionShowsBlankSlots) {
  PetScene* s = open_pets();
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(s->title_label()->text(), QStringLiteral("🐾 宠物 (0/60)"));
  EXPECT_EQ(s->equipped_label()->text(), QStringLiteral("当前装备: 无"));
  for (int i = 0; i < PetScene::SLOT_COUNT; ++i) {
    EXPECT_TRUE(s->pet_slot(i)->pet_id().empty());
    // The slots themselves remain in the grid; it is their labels that are hidden while no pet is
    // in them.
    EXPECT_FALSE(s->pet_slot(i)->level_label()->isVisible());
    EXPECT_FALSE(s->pet_slot(i)->equipped_label()->isVisible());
  }
  // An empty slot opens nothing.
  press(s->pet_slot(0), {20, 20});
  EXPECT_EQ(s->detail_popup(), nullptr);
}

TEST_F(PetSceneTest, NewPetsAreToastedOnlyOnceTheScreenExists) {
  // Arrives before the screen is opened for the first time, so there is no screen yet to announce
  // it.
  game->pets.add_pet("紫");
  EXPECT_FALSE(toasted("🐾 获得新宠物！\n暗影狼"));
  PetScene* s = open_pets();
  // Shown from the collection even though it arrived before the screen.
  EXPECT_EQ(s->pet_slot(0)->level_label()->text(), QStringLiteral("Lv.1"));

  click("Btn_Battle");  // the screen keeps listening while hidden
  frames(1);
  game->pets.add_pet("红", "小红");
  EXPECT_TRUE(toasted("🐾 获得新宠物！\n小红"));
  // Texts can be checked while the screen is hidden, but isVisible() is false for any widget
  // inside a hidden parent. The worn mark is therefore checked only after the screen is opened
  // again.
  EXPECT_EQ(s->title_label()->text(), QStringLiteral("🐾 宠物 (2/60)"));
  EXPECT_EQ(s->equipped_label()->text(), QStringLiteral("当前装备: 暗影狼 【紫】"));
  EXPECT_EQ(s->equipped_label()->palette().color(QPalette::WindowText),
            to_qcolor(PetSystem::get_pet_color("紫")));
  open_pets();
  EXPECT_TRUE(s->pet_slot(0)->equipped_label()->isVisible());
  EXPECT_EQ(s->pet_slot(0)->equipped_label()->text(), QStringLiteral("已装备"));
  EXPECT_EQ(s->pet_slot(1)->level_label()->text(), QStringLiteral("Lv.1"));
  EXPECT_FALSE(s->pet_slot(1)->equipped_label()->isVisible());
  EXPECT_TRUE(s->pet_slot(1)->has_picture());
}

TEST_F(PetSceneTest, EquippingAnotherPetFromItsPopupMovesTheMark) {
  PetScene* s = open_pets();
  // This pet is worn at once, so the red one in slot 1 is the spare whose popup offers to equip
  // it.
  game->pets.add_pet("紫");
  game->pets.add_pet("红");
  press(s->pet_slot(1), {40, 40});
  QPointer<PetDetailPopup> popup = s->detail_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->geometry(), scene->rect()) << "the dimming layer covers the main screen";
  EXPECT_EQ(popup->title_label()->text(),
            QStringLiteral("<span style=\"color:rgb(255,51,51)\">剑齿虎  【红】</span>"));
  // The order counts: the level is at index 1, the experience at 2 and the attack at 4, and the
  // test of live updates reads them by these numbers.
  const std::vector<QString> expected = {
      "品级: 红", "等级: 1",  "经验: 0/600", "",         "攻击: 50",  "防御: 10",  "血量: 300",
      "命中: 4%", "闪避: 4%", "减伤: 4%",    "暴击: 4%", "爆伤: 20%", "攻速: 20%", "经验倍率: 20%"};
  EXPECT_EQ(lines(popup), expected);
  EXPECT_EQ(popup->action_button()->text(), QStringLiteral("装备"));

  popup->action_button()->click();
  frames(1);
  EXPECT_EQ(s->detail_popup(), nullptr);
  // By now the popup may be deleted or merely hidden, and both are accepted. In the first case the
  // QPointer is null, so isVisible() is not called on a dead object.
  EXPECT_FALSE(popup && popup->isVisible());
  EXPECT_EQ(game->pets.equipped_pet_id(), "pet_2");
  EXPECT_FALSE(s->pet_slot(0)->equipped_label()->isVisible());
  EXPECT_TRUE(s->pet_slot(1)->equipped_label()->isVisible());
  EXPECT_EQ(s->equipped_label()->text(), QStringLiteral("当前装备: 剑齿虎 【红】"));
  EXPECT_EQ(toasts().back(), "装备成功");
}

TEST_F(PetSceneTest, TakingOffTheEquippedPetLeavesNoneEquipped) {
  PetScene* s = open_pets();
  game->pets.add_pet("金");
  press(s->pet_slot(0), {40, 40});
  ASSERT_NE(s->detail_popup(), nullptr);
  // The same button serves both actions: for the pet being worn it offers to take it off, for
  // another one to equip it.
  EXPECT_EQ(s->detail_popup()->action_button()->text(), QStringLiteral("卸下"));
  s->detail_popup()->action_button()->click();
  frames(1);
  EXPECT_EQ(s->detail_popup(), nullptr);
  EXPECT_EQ(game->pets.get_equipped_pet(), nullptr);
  EXPECT_EQ(s->equipped_label()->text(), QStringLiteral("当前装备: 无"));
  EXPECT_FALSE(s->pet_slot(0)->equipped_label()->isVisible());
  EXPECT_EQ(toasts().back(), "已卸下");
  // Equipping it again from a fresh popup.
  press(s->pet_slot(0), {40, 40});
  // The button is fetched anew because the earlier popup closed with its action. Nothing is worn
  // now, so the click equips.
  s->detail_popup()->action_button()->click();
  EXPECT_EQ(game->pets.equipped_pet_id(), "pet_1");
  EXPECT_EQ(toasts().back(), "装备成功");
}

TEST_F(PetSceneTest, TheOpenPopupFollowsExperienceAndLevelsLive) {
  PetScene* s = open_pets();
  game->pets.add_pet("紫");
  press(s->pet_slot(0), {40, 40});
  PetDetailPopup* popup = s->detail_popup();
  ASSERT_NE(popup, nullptr);
  game->pets.add_pet_exp(100);
  EXPECT_EQ(popup->lines()[2]->text(), QStringLiteral("经验: 100/600"));
  // With the 100 from before, the pet has 1700 in all: 600 pay for level 2 and 1100 for level 3,
  // and the next level then asks for 1600.
  game->pets.add_pet_exp(1600);  // 600 + 1100: two levels, nothing left
  // The popup is updated in place and not replaced, so the pointer taken at level 1 is still the
  // one to read.
  EXPECT_EQ(s->detail_popup(), popup);
  EXPECT_EQ(popup->lines()[1]->text(), QStringLiteral("等级: 3"));
  EXPECT_EQ(popup->lines()[2]->text(), QStringLiteral("经验: 0/1600"));
  EXPECT_EQ(popup->lines()[4]->text(), QStringLiteral("攻击: 58"));
  EXPECT_EQ(s->pet_slot(0)->level_label()->text(), QStringLiteral("Lv.3"));
  // Both level-ups in one toast that ends on the new level.
  EXPECT_FALSE(toasted("🐾 宠物升级！\n暗影狼 Lv.2"));
  EXPECT_EQ(toasts().back(), "🐾 宠物升级！\n暗影狼 Lv.3");
}

TEST_F(PetSceneTest, PressingTheDimmedAreaClosesThePopupAndANewOneReplacesIt) {
  PetScene* s = open_pets();
  game->pets.add_pet("神");
  game->pets.add_pet("紫");
  press(s->pet_slot(0), {40, 40});
  QPointer<PetDetailPopup> first = s->detail_popup();
  ASSERT_NE(first, nullptr);
  // A divine name is coloured character by character: 4 characters and the grade.
  EXPECT_EQ(first->title_label()->text().count(QStringLiteral("<span")), 5);
  EXPECT_TRUE(first->title_label()->text().endsWith(QStringLiteral("  【神】</span>")));

  // A press on the panel keeps it; a right press outside keeps it too.
  press(first, first->panel()->geometry().center());
  // The position is in the popup's own coordinates: (5, 5) lies outside the panel, on the dimmed
  // layer, where only a left press closes.
  press(first, {5, 5}, Qt::RightButton);
  EXPECT_EQ(s->detail_popup(), first.data());
  // Opening a second pet while the first popup is still up has to replace it, not stack another on
  // top.
  s->open_detail("pet_2");
  EXPECT_NE(s->detail_popup(), first.data());
  EXPECT_EQ(s->last_opened_pet_id(), "pet_2");
  EXPECT_TRUE(!first || !first->isVisible());
  // A deleteLater() normally waits for control to return to the event loop, which does not happen
  // inside a test. Sending these events by hand carries it out now; otherwise the QPointer would
  // still be set and the search below could find two popups.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull()) << "a closed popup is removed";
  EXPECT_EQ(scene->findChildren<PetDetailPopup*>().size(), 1u);
  press(s->detail_popup(), {5, 5});
  EXPECT_EQ(s->detail_popup(), nullptr);
}

TEST_F(PetSceneTest, PetsBeyondTheSixtiethHaveNoSlot) {
  // One more than the grid holds: pet_1 to pet_60 fill slots 0 to 59, while pet_61 counts in the
  // title but gets no slot.
  for (int i = 0; i < 61; ++i) game->pets.add_pet("紫");
  PetScene* s = open_pets();
  EXPECT_EQ(s->title_label()->text(), QStringLiteral("🐾 宠物 (61/60)"));
  EXPECT_EQ(s->pet_slot(59)->pet_id(), "pet_60");
  EXPECT_EQ(s->findChildren<PetSlot*>().size(), 60u);
}

TEST_F(PetSceneTest, AMissingPictureIsLeftOutOfItsSlot) {
  QTemporaryDir empty;
  // Switched before the screen is opened, so its slots look for their pictures in an empty
  // directory. The level must still show and the window must still be drawn.
  set_asset_root(empty.path());
  game->pets.add_pet("金");
  PetScene* s = open_pets();
  EXPECT_FALSE(s->pet_slot(0)->has_picture());
  EXPECT_EQ(s->pet_slot(0)->level_label()->text(), QStringLiteral("Lv.1"));
  EXPECT_FALSE(window->grab().toImage().isNull());
  // The temporary directory is removed when the test ends, so the asset root must not go on
  // pointing at it.
  set_asset_root(QString());
}

// The fixed-size grid and the settings panel fit a small window: the function bar stays put.
TEST_F(PetSceneTest, BothScreensFitASmallWindow) {
  window->resize(700, 1000);
  frames(2);
  const QWidget* bar = scene->function_button(QStringLiteral("Btn_Warehouse"))->parentWidget();
  // Taken before either screen is opened, as the measure for both: a grid or panel needing more
  // height than the window has would push the bar away from here.
  const QRect before = bar->geometry();
  open_pets();
  frames(2);
  EXPECT_EQ(bar->geometry(), before);
  const QWidget* last = qobject_cast<PetScene*>(scene->scene("pet"))->pet_slot(59);
  // The bar could stay in place while the grid runs underneath it, so the lower edge of the last
  // slot is compared as well, with both points in main screen coordinates.
  EXPECT_LE(last->mapTo(scene, QPoint(0, last->height())).y(), bar->mapTo(scene, QPoint(0, 0)).y());
  scene->setting_button()->click();
  frames(2);
  EXPECT_EQ(bar->geometry(), before);
}

}  // namespace
}  // namespace idle::ui::test
