// The tower screen: the 10-rebirth lock on all three actions, the captions for a fresh, a
// finished and a swept-out tower, the sweep with its popup and message-bar line, the reset
// with its confirmation, and the refreshes that come from the tower and from rebirth.
#include <QMouseEvent>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/items/ItemStacks.h"
#include "ui/popups/RunPopup.h"
#include "ui/screens/TowerScene.h"

namespace idle::ui::test {

// Opens the tower screen by its button and compares its captions, enabled buttons, popups and
// toasts with the player's tower counters. The player's values are mostly written first through
// HeroSetup, so the screen is built from them; the last tests change them afterwards and check
// that the screen follows. Emitting clicked() directly gets past a disabled button, so the
// refusals in the handlers are tested as well as the locked look. After a popup is closed a frame
// has to run before its pointer is expected to be null.
class TowerSceneTest : public UiTest {
 protected:
  TowerScene* open() {
    click("Btn_Tower");
    frames(1);
    // Null if the scene is missing or of another type. EXPECT is used because a function that
    // returns a value can't use ASSERT, so each caller checks the pointer itself.
    auto* s = dynamic_cast<TowerScene*>(scene->scene("tower"));
    EXPECT_NE(s, nullptr);
    return s;
  }
  // Ten rebirths and a record of `floors`, before the screen is first built.
  TowerScene* open_unlocked(std::int64_t floors) {
    // Both values have to be in place before open(), since the screen takes its first captions
    // from them.
    HeroSetup(game->player).rebirth_count = 10;
    HeroSetup(game->player).tower_highest_floor = floors;
    return open();
  }
  void add_reset_scrolls(std::int64_t n) {
    // A failure here ends only this helper; the test that called it goes on.
    ASSERT_TRUE(game->warehouse.add_item(stacks::make_stack("塔重置卷", "特殊", "金", "", n)));
  }
  // Sends a press without a release, so whatever closes a popup has to react to the press. The
  // event is handled before this returns.
  static void left_press(QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  }
  // Needs at least one toast in the history, as back() on an empty one is undefined.
  const std::string& last_toast() const { return game->toasts.history().back().text; }
};

TEST_F(TowerSceneTest, NineRebirthsLockAllThreeActions) {
  HeroSetup(game->player).rebirth_count = 9;
  // Gives the sweep floors to run over, so the missing tenth rebirth is what locks it.
  HeroSetup(game->player).tower_highest_floor = 20;
  TowerScene* s = open();
  ASSERT_NE(s, nullptr);
  for (QPushButton* b : {s->enter_button(), s->sweep_button(), s->reset_button()}) {
    EXPECT_EQ(b->text(), QStringLiteral("🔒 10转解锁"));
    EXPECT_FALSE(b->isEnabled());
  }
  // A press that reaches the handlers anyway is refused, each with its own reason.
  Q_EMIT s->enter_button()->clicked();
  EXPECT_EQ(last_toast(), "未解锁\n需要10转后才能进入千层塔");
  Q_EMIT s->sweep_button()->clicked();
  EXPECT_EQ(last_toast(), "未解锁\n需要10转后才能扫荡");
  Q_EMIT s->reset_button()->clicked();
  EXPECT_EQ(last_toast(), "未解锁\n需要10转后才能使用");
  // The refused presses must change nothing: no climb, no sweep used and no popup.
  EXPECT_FALSE(game->tower.is_in_tower());
  EXPECT_EQ(game->player.tower_total_scan_used_count(), 0);
  EXPECT_EQ(s->result_popup(), nullptr);
  EXPECT_EQ(s->reset_popup(), nullptr);
}

TEST_F(TowerSceneTest, FreshTowerOffersOnlyTheClimb) {
  TowerScene* s = open_unlocked(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->progress_label()->text(), QStringLiteral("通关进度: 0 / 1000 层"));
  EXPECT_EQ(s->floor_label()->text(), QStringLiteral("下一层: 第 1 层"));
  EXPECT_EQ(s->foe_label()->text(), QStringLiteral("怪物等级: Lv.10 (BOSS)"));
  EXPECT_EQ(s->enter_button()->text(), QStringLiteral("⚔️ 进入挑战"));
  EXPECT_TRUE(s->enter_button()->isEnabled());
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("📦 扫荡 (未通关)"));
  EXPECT_FALSE(s->sweep_button()->isEnabled());
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("🔄 重置 (5/5)"));
  // Closed although all five resets are left, because the reset opens only when the sweeps are
  // used up.
  EXPECT_FALSE(s->reset_button()->isEnabled());
}

TEST_F(TowerSceneTest, FinishedTowerShowsTheCompletionInGold) {
  TowerScene* s = open_unlocked(1000);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->floor_label()->text(), QStringLiteral("🎉 已通关全部 1000 层！"));
  // The color is read from the palette, so it has to be set there and not in a style sheet.
  EXPECT_EQ(s->floor_label()->palette().color(QPalette::WindowText), to_qcolor({1, 0.8, 0}));
  EXPECT_EQ(s->foe_label()->text(), QStringLiteral("恭喜通关！"));
  EXPECT_EQ(s->enter_button()->text(), QStringLiteral("🏆 已通关"));
  EXPECT_FALSE(s->enter_button()->isEnabled());
}

TEST_F(TowerSceneTest, EnterStartsTheClimbOnTheBattleView) {
  TowerScene* s = open_unlocked(3);
  ASSERT_NE(s, nullptr);
  s->enter_button()->click();
  EXPECT_TRUE(game->tower.is_in_tower());
  EXPECT_EQ(scene->current_scene_name(), "battle");
  // The caption changes within the click itself, while the screen is hidden only after the next
  // frames.
  EXPECT_EQ(s->enter_button()->text(), QStringLiteral("⏳ 战斗中..."));
  EXPECT_FALSE(s->enter_button()->isEnabled());
  frames(2);
  EXPECT_FALSE(s->isVisible());
}

TEST_F(TowerSceneTest, SweepsUntilNoneIsLeftThenTheResetOpens) {
  TowerScene* s = open_unlocked(50);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("📦 扫荡 (2 次)"));
  EXPECT_FALSE(s->reset_button()->isEnabled());
  Q_EMIT s->reset_button()->clicked();  // a press that reaches it while sweeps are left
  // The refusal names the sweeps left, here the 2 of the caption above.
  EXPECT_EQ(game->toasts.text(), "还有 2 次扫荡次数");
  EXPECT_EQ(s->reset_popup(), nullptr);

  s->sweep_button()->click();
  RunPopup* popup = s->result_popup();
  ASSERT_NE(popup, nullptr);
  // The popup belongs to the main scene and not to the tower screen, so it isn't bound to that
  // screen's area.
  EXPECT_EQ(popup->parentWidget(), scene);
  EXPECT_EQ(popup->texts().value(0), QStringLiteral("📦 扫荡完成！"));
  EXPECT_EQ(popup->texts().value(1), QStringLiteral("已扫荡 50 层"));
  const auto& line = game->messages.lines().back();
  // Only the start is compared, because the amount depends on the rewards of the sweep.
  EXPECT_TRUE(line.text.starts_with("扫荡完成！神石 x")) << line.text;
  EXPECT_EQ(line.color, (Color{1, 0.8, 0}));
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("📦 扫荡 (1 次)"));
  EXPECT_FALSE(s->reset_button()->isEnabled());

  // Only its own button closes the sweep popup.
  left_press(popup, QPoint(10, 10));
  EXPECT_TRUE(popup->isVisible());
  popup->button(QStringLiteral("确定"))->click();
  // The closed popup is let go by the next frame; only then does result_popup() give null.
  frames(1);
  EXPECT_EQ(s->result_popup(), nullptr);

  s->sweep_button()->click();
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("📦 已用完"));
  EXPECT_FALSE(s->sweep_button()->isEnabled());
  // Opens with the last sweep gone, although this test adds no scroll: the button's state follows
  // the sweeps and resets left.
  EXPECT_TRUE(s->reset_button()->isEnabled());
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("🔄 重置 (5/5)"));

  // A sweep that reaches the rule anyway is refused with its reason.
  Q_EMIT s->sweep_button()->clicked();
  EXPECT_EQ(last_toast(), "扫荡失败\n扫荡次数已用完（可购买塔重置卷重置）");
}

TEST_F(TowerSceneTest, ResetConfirmationGivesOneSweepBack) {
  // Two used sweeps are the whole allowance here, so none is left and the reset is open.
  HeroSetup(game->player).tower_total_scan_used_count = 2;
  TowerScene* s = open_unlocked(10);
  ASSERT_NE(s, nullptr);
  add_reset_scrolls(2);
  // A click on a disabled button does nothing, so the steps below depend on this.
  ASSERT_TRUE(s->reset_button()->isEnabled());

  // A click on the dimmed area closes the confirmation without a reset.
  s->reset_button()->click();
  RunPopup* confirm = s->reset_popup();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->texts(), (QStringList{QStringLiteral("🔄 重置扫荡"),
                                           QStringLiteral("消耗 塔重置卷 × 1 增加 1 次扫荡"),
                                           QStringLiteral("塔重置卷: 2 个  |  剩余重置: 5/5 次")}));
  left_press(confirm, QPoint(10, 10));
  frames(1);
  EXPECT_EQ(s->reset_popup(), nullptr);
  EXPECT_EQ(game->player.get_tower_reset_count(), 0);

  s->reset_button()->click();
  ASSERT_NE(s->reset_popup(), nullptr);
  s->reset_popup()->button(QStringLiteral("取消"))->click();
  frames(1);
  // Cancelling, like the press outside, uses up neither a reset nor a scroll.
  EXPECT_EQ(game->player.get_tower_reset_count(), 0);

  s->reset_button()->click();
  ASSERT_NE(s->reset_popup(), nullptr);
  s->reset_popup()->button(QStringLiteral("确认重置"))->click();
  frames(1);
  EXPECT_EQ(s->reset_popup(), nullptr);
  // One reset takes one off the used sweeps (2 to 1), adds one to the reset count (0 to 1) and
  // uses one scroll (2 to 1). That leaves 1 sweep and 4 of 5 resets.
  EXPECT_EQ(game->player.tower_total_scan_used_count(), 1);
  EXPECT_EQ(game->player.get_tower_reset_count(), 1);
  EXPECT_EQ(game->warehouse.get_item_count_by_name("塔重置卷"), 1);
  EXPECT_EQ(last_toast(), "重置成功！\n扫荡次数 +1，剩余重置 4 次");
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("📦 扫荡 (1 次)"));
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("🔄 重置 (4/5)"));
  // Closed again, since there is now a sweep to use first.
  EXPECT_FALSE(s->reset_button()->isEnabled());
}

TEST_F(TowerSceneTest, ResetAtTheCapIsRefusedWithoutAPopup) {
  // With no sweep left, the cap of five resets is what keeps the button closed.
  HeroSetup(game->player).tower_total_scan_used_count = 2;
  HeroSetup(game->player).tower_reset_count = 5;
  TowerScene* s = open_unlocked(10);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("🔄 重置 (0/5)"));
  EXPECT_FALSE(s->reset_button()->isEnabled());
  Q_EMIT s->reset_button()->clicked();
  EXPECT_EQ(last_toast(), "重置次数已达上限\n当前上限: 5 次");
  EXPECT_EQ(s->reset_popup(), nullptr);
}

TEST_F(TowerSceneTest, SweepWithoutRewardsSaysSo) {
  TowerScene* s = open_unlocked(1);
  ASSERT_NE(s, nullptr);
  // One floor gives nothing about half of the time; sweep until it does.
  bool empty_seen = false;
  // With about even odds, 40 sweeps in a row that all give something are practically impossible;
  // the limit only keeps a failure from looping forever.
  for (int i = 0; i < 40 && !empty_seen; ++i) {
    // Put back to 0 each round, so the sweeps never run out during the search.
    HeroSetup(game->player).tower_total_scan_used_count = 0;
    Q_EMIT s->sweep_button()->clicked();
    ASSERT_NE(s->result_popup(), nullptr);
    const QStringList texts = s->result_popup()->texts();
    // The size is checked first, so that index 2 exists; the third text takes the place of the
    // rewards.
    if (texts.size() == 3 && texts[2] == QStringLiteral("本次扫荡没有获得任何物品"))
      empty_seen = true;
    s->result_popup()->button(QStringLiteral("确定"))->click();
    frames(1);
  }
  EXPECT_TRUE(empty_seen);
}

TEST_F(TowerSceneTest, TenthRebirthRefreshesTheHiddenScreen) {
  HeroSetup(game->player).rebirth_count = 9;
  HeroSetup(game->player).tower_highest_floor = 30;
  TowerScene* s = open();
  ASSERT_NE(s, nullptr);
  click("Btn_Battle");
  frames(1);
  ASSERT_FALSE(s->isVisible());
  // The tenth rebirth is really performed instead of written into the count, because the refresh
  // has to come from the rebirth.
  HeroSetup(game->player).level = game->rebirth.get_required_level();
  game->rebirth.perform_rebirth();
  frames(5);
  ASSERT_EQ(game->player.rebirth_count(), 10);
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(s->enter_button()->text(), QStringLiteral("⚔️ 进入挑战"));
  // The tenth rebirth raises the sweeps from 2 to 3, and the hidden screen already shows it
  // without being opened again.
  EXPECT_EQ(s->sweep_button()->text(), QStringLiteral("📦 扫荡 (3 次)"));  // one extra
}

TEST_F(TowerSceneTest, FinishingTheTowerToastsAndRefreshes) {
  TowerScene* s = open_unlocked(999);
  ASSERT_NE(s, nullptr);
  // The record is written before the signal is sent, so whoever handles the signal already finds
  // the finished tower.
  HeroSetup(game->player).tower_highest_floor = 1000;
  game->tower.tower_finished.emit();
  // No frame runs in between, so the toast and the new caption must come straight from the signal.
  EXPECT_EQ(game->toasts.text(), "🎉 千层塔全部通关！");
  EXPECT_EQ(s->enter_button()->text(), QStringLiteral("🏆 已通关"));
}

}  // namespace idle::ui::test
