// The toast, the info line and the message bar as the player sees them.
#include <QLabel>
#include <QMouseEvent>

#include "UiFixture.h"
#include "ui/kit/DanmakuView.h"
#include "ui/kit/ToastView.h"
#include "ui/popups/ConfirmOverlay.h"

namespace idle::ui::test {

TEST_F(UiTest, ASecondToastReplacesTheFirstAndShowsItsFullTime) {
  ToastView* view = window->toast_view();
  game->battle_manager.stop_battle();  // no drop toasts of the fight in between
  frames(1);
  EXPECT_FALSE(view->isVisible());
  game->toasts.show_info("第一条");
  frames(1);
  EXPECT_TRUE(view->isVisible());
  EXPECT_GT(view->shown_opacity(), 0.0);
  seconds(1.0);
  game->toasts.show_success("第二条", "下一行");
  EXPECT_EQ(view->text(), QStringLiteral("第二条\n下一行"));
  EXPECT_EQ(view->color(), to_qcolor({1, 0.84, 0}));
  seconds(2.7);  // the first one's fade would have ended by now
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->text(), QStringLiteral("第二条\n下一行"));
  seconds(0.2);
  EXPECT_FALSE(view->isVisible());
}

TEST_F(UiTest, ToastKeepsClearOfTheOpenPopupAndThePressedControl) {
  ToastView* view = window->toast_view();
  auto toast_now = [&] {
    game->toasts.show_error("失败", "第二行");
    seconds(0.5);
    EXPECT_DOUBLE_EQ(view->shown_opacity(), 1.0);
    return view->geometry();
  };
  // Nothing in the way: over the attribute block, just above the function bar, centred.
  QRect g = toast_now();
  EXPECT_NEAR(g.center().x(), 540, 2);
  EXPECT_EQ(g.bottom() + 1, ToastView::ABOVE_FUNCTIONS);
  EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents));
  // In front of every screen and popup: the last child of the window.
  EXPECT_EQ(window->children().back(), view);

  // A press on a button in that row: the toast goes up into the fight area.
  auto* button = new QPushButton(QStringLiteral("按钮"), scene);
  button->setGeometry(390, 1880, 300, 100);
  button->show();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10),
                    QPointF(button->mapToGlobal(QPoint(10, 10))), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  EXPECT_EQ(view->pressed_rect(), QRect(390, 1880, 300, 100));
  g = toast_now();
  EXPECT_FALSE(g.intersects(view->pressed_rect()));
  EXPECT_EQ(g.top(), ToastView::FIGHT_TOP);

  // A confirmation open in the middle of the screen: the toast stays off its panel.
  auto* confirm = new ConfirmOverlay(
      QStringLiteral("⚠️ 确认转生"),
      {QStringLiteral("转生后将重置以下内容："), QStringLiteral("• 等级重置为 1"),
       QStringLiteral("• 经验重置为 0"), QStringLiteral("• 仓库所有装备清空"),
       QStringLiteral("• 所有强化石清零"), QStringLiteral("本次转生获得："),
       QStringLiteral("• 转生点: 1 个"), QStringLiteral("• 攻击 +500")},
      QStringLiteral("确认转生"), QStringLiteral("取消"), scene);
  frames(1);
  g = toast_now();
  EXPECT_FALSE(view->popup_rect().isEmpty());
  EXPECT_FALSE(g.intersects(view->popup_rect()));
  EXPECT_FALSE(g.intersects(view->pressed_rect()));
  confirm->cancel_button()->click();
}

TEST_F(UiTest, InfoLineStaysTwoSecondsAfterTheLastText) {
  QLabel* info = scene->info_label();
  game->info.set_info("甲");
  seconds(1.5);
  game->info.set_info("乙");
  EXPECT_EQ(info->text(), QStringLiteral("乙"));
  seconds(1.9);
  EXPECT_TRUE(info->isVisible());
  seconds(0.2);
  EXPECT_FALSE(info->isVisible());
  EXPECT_TRUE(info->text().isEmpty());
}

TEST_F(UiTest, MessageBarShowsTheFiveLatestNewestAtTheBottom) {
  DanmakuView* bar = scene->message_bar();
  game->messages.clear();
  game->add_danmaku("一", {1, 0, 0});
  game->add_danmaku("二");
  game->add_danmaku("三", {0, 0, 1});
  EXPECT_EQ(bar->line(0)->text(), QStringLiteral("三"));
  EXPECT_EQ(bar->line(0)->palette().color(QPalette::WindowText), to_qcolor({0, 0, 1}));
  EXPECT_EQ(bar->line(2)->text(), QStringLiteral("一"));
  EXPECT_EQ(bar->line(2)->palette().color(QPalette::WindowText), to_qcolor({1, 0, 0}));
  EXPECT_FALSE(bar->line(3)->isVisible());
  EXPECT_FALSE(bar->line(4)->isVisible());
  // Lines keep their slots: the newest is on the bottom line even with two hidden.
  EXPECT_GT(bar->line(0)->y(), bar->line(2)->y());
  EXPECT_GT(bar->line(2)->y(), bar->line(4)->y());

  for (const char* t : {"四", "五", "六"}) game->add_danmaku(t);
  EXPECT_EQ(bar->line(0)->text(), QStringLiteral("六"));
  EXPECT_EQ(bar->line(4)->text(), QStringLiteral("二"));
  for (int i = 0; i < DanmakuView::LINES; ++i) EXPECT_TRUE(bar->line(i)->isVisible()) << i;
}

}  // namespace idle::ui::test
