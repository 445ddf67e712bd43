// The dungeon screen: its captions for every scroll and VIP case, refreshes that follow the
// warehouse while shown or hidden, the run button, the sweep with its popup, and the ways
// back to the battle.
#include <QMouseEvent>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/items/ItemStacks.h"
#include "ui/popups/RunPopup.h"
#include "ui/screens/DungeonScene.h"

namespace idle::ui::test {

class DungeonSceneTest : public UiTest {
 protected:
  DungeonScene* open() {
    click("Btn_Dungeon");
    frames(1);
    auto* s = dynamic_cast<DungeonScene*>(scene->scene("dungeon"));
    EXPECT_NE(s, nullptr);
    return s;
  }
  void set_vip(std::int64_t level) {
    HeroSetup(game->player).vip_level = level;
    game->player.recalc_stats();
  }
  void add_scrolls(std::int64_t n) {
    ASSERT_TRUE(game->warehouse.add_item(stacks::dungeon_scrolls(n)));
  }
  static void left_press(QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  }
};

TEST_F(DungeonSceneTest, NoScrollsAndNoVipLeaveEverythingDisabled) {
  DungeonScene* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(s->scroll_label()->text(), QStringLiteral("副本卷轴: 0"));
  EXPECT_FALSE(s->attr_button()->isEnabled());
  EXPECT_FALSE(s->material_button()->isEnabled());
  EXPECT_FALSE(s->sweep_button()->isEnabled());
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("扫荡 (VIP1解锁)"));
}

TEST_F(DungeonSceneTest, SweepCaptionFollowsVipAndScrolls) {
  DungeonScene* s = open();
  ASSERT_NE(s, nullptr);
  struct Case {
    std::int64_t vip, scrolls;
    const char* caption;
    bool enabled;
  };
  const Case cases[] = {
      {0, 3, "扫荡 (VIP1解锁)", false}, {1, 0, "扫荡 (无卷轴)", false}, {2, 7, "扫荡 (2次)", true},
      {2, 1, "扫荡 (1次)", true},       {5, 3, "扫荡 (3次)", true},
  };
  for (const Case& c : cases) {
    game->warehouse.remove_item_by_name(DungeonSystem::SCROLL_NAME,
                                        game->warehouse.get_item_count_by_name("副本卷轴"));
    if (c.scrolls > 0) add_scrolls(c.scrolls);
    set_vip(c.vip);
    EXPECT_EQ(s->sweep_button()->text(), QString::fromUtf8(c.caption)) << c.vip << "/" << c.scrolls;
    EXPECT_EQ(s->sweep_button()->isEnabled(), c.enabled) << c.caption;
    EXPECT_EQ(s->attr_button()->isEnabled(), c.scrolls > 0) << c.caption;
    EXPECT_FALSE(s->material_button()->isEnabled());
  }
}

TEST_F(DungeonSceneTest, ScrollsGainedWhileShownOrHiddenAreCountedAtOnce) {
  DungeonScene* s = open();
  ASSERT_NE(s, nullptr);
  add_scrolls(1);  // a drop on the main stage while the screen is up
  EXPECT_EQ(s->scroll_label()->text(), QStringLiteral("副本卷轴: 1"));
  EXPECT_TRUE(s->attr_button()->isEnabled());

  click("Btn_Battle");
  frames(1);
  EXPECT_FALSE(s->isVisible());
  add_scrolls(2);  // bought in the shop while hidden
  EXPECT_EQ(s->scroll_label()->text(), QStringLiteral("副本卷轴: 3"));
}

TEST_F(DungeonSceneTest, RunButtonGoesToTheBattleAndTheRunIsFoughtThere) {
  DungeonScene* s = open();
  ASSERT_NE(s, nullptr);
  add_scrolls(1);
  s->attr_button()->click();
  EXPECT_EQ(scene->current_scene_name(), "battle");
  EXPECT_TRUE(game->dungeon.is_in_dungeon());
  frames(2);
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(game->battle_manager.mode(), BattleManager::MODE_DUNGEON);
  EXPECT_EQ(game->warehouse.get_item_count_by_name("副本卷轴"), 0);
  // The main-stage start the return scheduled is refused: the run keeps the fight.
  seconds(0.6);
  EXPECT_EQ(game->battle_manager.mode(), BattleManager::MODE_DUNGEON);
}

TEST_F(DungeonSceneTest, RunButtonWithoutScrollsIsRefused) {
  DungeonScene* s = open();
  ASSERT_NE(s, nullptr);
  // A disabled button cannot be clicked; a press that reaches it anyway is refused.
  QMetaObject::invokeMethod(s->attr_button(), "clicked", Qt::DirectConnection, Q_ARG(bool, false));
  EXPECT_EQ(game->toasts.text(), "没有副本卷轴");
  EXPECT_FALSE(game->dungeon.is_in_dungeon());
  EXPECT_EQ(scene->current_scene_name(), "dungeon");
}

TEST_F(DungeonSceneTest, SweepSpendsScrollsAndShowsItsResultInFrontOfTheScreen) {
  DungeonScene* s = open();
  ASSERT_NE(s, nullptr);
  set_vip(3);
  add_scrolls(2);
  ASSERT_EQ(s->sweep_button()->text(), QStringLiteral("扫荡 (2次)"));
  s->sweep_button()->click();
  EXPECT_EQ(game->warehouse.get_item_count_by_name("副本卷轴"), 0);
  EXPECT_EQ(s->scroll_label()->text(), QStringLiteral("副本卷轴: 0"));
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("扫荡 (无卷轴)"));
  EXPECT_EQ(scene->current_scene_name(), "dungeon");  // the screen stays open

  RunPopup* popup = s->result_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->parentWidget(), scene);
  const QStringList texts = popup->texts();
  ASSERT_GE(texts.size(), 3);
  EXPECT_EQ(texts[0], QStringLiteral("📦 扫荡完成！"));
  EXPECT_EQ(texts[1], QStringLiteral("扫荡次数: 2 次"));
  EXPECT_TRUE(texts[2].startsWith(QStringLiteral("获得经验: +")));
  EXPECT_NE(popup->button(QStringLiteral("确定")), nullptr);

  // A click on the panel keeps it; a click on the dimmed area closes it.
  left_press(popup, popup->panel()->geometry().center());
  EXPECT_TRUE(popup->isVisible());
  QPointer<RunPopup> guard(popup);
  left_press(popup, QPoint(10, 10));
  EXPECT_EQ(s->result_popup(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull()) << "removed once closed";
  EXPECT_EQ(scene->current_scene_name(), "dungeon");
}

TEST_F(DungeonSceneTest, SweepRefusalsShowTheirToastAndSpendNothing) {
  DungeonScene* s = open();
  ASSERT_NE(s, nullptr);
  add_scrolls(1);
  // No VIP: the button is disabled, a press that reaches it is refused by the sweep.
  QMetaObject::invokeMethod(s->sweep_button(), "clicked", Qt::DirectConnection, Q_ARG(bool, false));
  EXPECT_EQ(game->toasts.history().back().text, "VIP等级不足\n需要VIP1以上才能扫荡");
  EXPECT_EQ(game->warehouse.get_item_count_by_name("副本卷轴"), 1);
  EXPECT_EQ(s->result_popup(), nullptr);

  set_vip(1);
  ASSERT_TRUE(game->dungeon.enter_dungeon());
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("战斗中..."));
  QMetaObject::invokeMethod(s->sweep_button(), "clicked", Qt::DirectConnection, Q_ARG(bool, false));
  EXPECT_EQ(game->toasts.text(), "已在副本中");
  EXPECT_EQ(s->result_popup(), nullptr);
}

TEST_F(DungeonSceneTest, ClickBesideThePanelOrTheRunsEndReturnsToTheBattle) {
  DungeonScene* s = open();
  ASSERT_NE(s, nullptr);
  left_press(s, s->panel()->geometry().center());
  EXPECT_EQ(scene->current_scene_name(), "dungeon");
  left_press(s, QPoint(20, 20));
  EXPECT_EQ(scene->current_scene_name(), "battle");

  // The end of a run takes the player back as well, whichever screen was shown.
  add_scrolls(1);
  ASSERT_TRUE(game->dungeon.enter_dungeon());
  scene->switch_to_scene("dungeon");
  frames(1);
  ASSERT_TRUE(s->isVisible());
  game->dungeon.break_off_run();
  EXPECT_EQ(scene->current_scene_name(), "battle");
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("扫荡 (VIP1解锁)"));
}

}  // namespace idle::ui::test

namespace idle::ui::test {

// Popups are gone after closing; a later change of the window's scale must not reach them.
TEST_F(DungeonSceneTest, ResizingAfterClosedPopupsIsSafe) {
  DungeonScene* s = open();
  ASSERT_NE(s, nullptr);
  set_vip(1);
  add_scrolls(1);
  s->sweep_button()->click();
  ASSERT_NE(s->result_popup(), nullptr);
  s->result_popup()->button(QStringLiteral("确定"))->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window->resize(700, 1000);
  frames(2);
  window->resize(1080, 2340);
  frames(2);
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("扫荡 (无卷轴)"));
}

}  // namespace idle::ui::test
