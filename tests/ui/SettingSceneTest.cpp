// The settings screen: the rename button in its three states, the status line, the input
// limit, and the VIP overview.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include "UiFixture.h"
#include "core/hero/VIPSystem.h"
#include "ui/popups/VipOverviewPopup.h"
#include "ui/screens/SettingScene.h"

namespace idle::ui::test {

namespace {

class SettingSceneTest : public UiTest {
 protected:
  // Goes in through the real button and gives the scene one frame before looking it up. The cast
  // yields null if the scene is missing or of another type. ASSERT cannot be used in a function
  // that returns a value, so a failure is only recorded here and the caller still receives the
  // null pointer.
  SettingScene* open_settings() {
    scene->setting_button()->click();
    frames(1);
    auto* s = qobject_cast<SettingScene*>(scene->scene("setting"));
    EXPECT_NE(s, nullptr);
    return s;
  }
  // The newest toast, or an empty text when there has been none: back() on an empty history would
  // be undefined.
  std::string last_toast() const {
    return game->toasts.history().empty() ? "" : game->toasts.history().back().text;
  }
  // Colours are compared through the palette role that a label draws its plain text with.
  static QColor text_color(const QLabel* l) { return l->palette().color(QPalette::WindowText); }
};

TEST_F(SettingSceneTest, TheFreeRenameThenCostsFiftyAndTheButtonWaitsForTheNextRename) {
  SettingScene* s = open_settings();
  EXPECT_EQ(s->title_label()->text(), QStringLiteral("⚙️ 设置"));
  EXPECT_EQ(s->tip_label()->text(), QStringLiteral("💡 点击其他功能按钮关闭设置"));
  EXPECT_EQ(s->rename_button()->text(), QStringLiteral("✅ 免费改名"));
  EXPECT_TRUE(s->rename_button()->isEnabled());
  // The inner parentheses keep the commas of the braces from being read as further macro
  // arguments.
  EXPECT_EQ(s->rename_text_color(), (Color{0, 1, 0.5}));
  EXPECT_EQ(s->name_input()->placeholderText(), QStringLiteral("首次改名免费"));
  EXPECT_TRUE(s->status_label()->text().isEmpty());

  // One diamond short of the price. The free rename must leave the 49 untouched, and straight
  // after it the same 49 must show the button in its "too poor" state.
  game->player.add_diamond(49);
  // The spaces around the name are trimmed before it is stored and before it is repeated in the
  // messages.
  s->name_input()->setText(QStringLiteral("  小明  "));
  s->rename_button()->click();
  EXPECT_EQ(game->player.player_name, "小明");
  EXPECT_TRUE(game->player.has_renamed);
  EXPECT_EQ(game->player.diamond, 49);
  EXPECT_EQ(last_toast(), "改名成功！\n新名字: 小明");
  EXPECT_EQ(s->status_label()->text(), QStringLiteral("✅ 改名成功！新名字: 小明"));
  EXPECT_EQ(text_color(s->status_label()), to_qcolor({0, 1, 0.5}));
  EXPECT_TRUE(s->name_input()->text().isEmpty());
  EXPECT_EQ(s->rename_button()->text(), QStringLiteral("钻石不足 (50💎)"));
  EXPECT_FALSE(s->rename_button()->isEnabled());
  EXPECT_EQ(s->rename_text_color(), (Color{0.5, 0.5, 0.5}));
  EXPECT_EQ(s->name_input()->placeholderText(), QStringLiteral("每次改名 50 钻石"));

  // Diamonds arriving later, or the screen shown again, leave the button as it was.
  game->player.add_diamond(100);
  // 49 + 100 = 149 would pay for a rename, yet neither the diamonds nor leaving and coming back
  // refreshes the button. The pointer s is used again after the return, which relies on the screen
  // being kept rather than rebuilt.
  click("Btn_Battle");
  frames(1);
  open_settings();
  EXPECT_FALSE(s->rename_button()->isEnabled());
}

TEST_F(SettingSceneTest, APaidRenameTakesFiftyDiamondsAndATooPoorOneChangesNothing) {
  // Set before the screen is opened, because a change made behind an open screen does not update
  // its button.
  game->player.has_renamed = true;
  // 120 is chosen to go through both outcomes: 120 - 50 = 70 after the paid rename, then 70 - 40 =
  // 30, which is too little for a second one.
  game->player.add_diamond(120);
  SettingScene* s = open_settings();
  EXPECT_EQ(s->rename_button()->text(), QStringLiteral("改名 (50💎)"));
  EXPECT_TRUE(s->rename_button()->isEnabled());
  EXPECT_EQ(s->rename_text_color(), (Color{1, 0.84, 0}));
  EXPECT_EQ(s->name_input()->placeholderText(), QStringLiteral("每次改名 50 钻石"));

  s->name_input()->setText(QStringLiteral("一二三四五六七八"));  // exactly 8 fit
  s->rename_button()->click();
  EXPECT_EQ(game->player.player_name, "一二三四五六七八");
  EXPECT_EQ(game->player.diamond, 70);
  bool paid_toast = false;
  // Searches the whole history, so the test does not depend on this toast being the newest.
  for (const auto& t : game->toasts.history())
    paid_toast |= t.text == "改名成功！\n新名字: 一二三四五六七八 消耗 50 钻石";
  EXPECT_TRUE(paid_toast);
  // The 70 diamonds left still cover another rename, so the button stays in its paid state.
  EXPECT_EQ(s->rename_button()->text(), QStringLiteral("改名 (50💎)"));

  // The purse shrinks behind the screen's back: the enabled button is refused by the rule.
  ASSERT_TRUE(game->player.deduct_diamond(40));
  // The button was last refreshed at 70 diamonds, so it is still enabled and the click gets as far
  // as the rename itself, which checks the purse again.
  s->name_input()->setText(QStringLiteral("小红"));
  s->rename_button()->click();
  EXPECT_EQ(game->player.player_name, "一二三四五六七八");
  // 70 - 40 = 30: the refused rename took nothing.
  EXPECT_EQ(game->player.diamond, 30);
  EXPECT_EQ(last_toast(), "钻石不足\n改名需要 50 钻石");
  EXPECT_EQ(s->status_label()->text(), QStringLiteral("❌ 改名失败"));
  EXPECT_EQ(text_color(s->status_label()), to_qcolor({1, 0.5, 0.5}));
  EXPECT_EQ(s->name_input()->text(), QStringLiteral("小红")) << "a refusal keeps the input";
}

TEST_F(SettingSceneTest, ABlankInputOnlyAsksForAName) {
  SettingScene* s = open_settings();
  // Counted before the click, so that an equal count afterwards proves the blank input raised no
  // toast of its own.
  const auto toasts = game->toasts.shown_count();
  // Spaces alone trim to nothing and are treated like an empty field.
  s->name_input()->setText(QStringLiteral("   "));
  s->rename_button()->click();
  EXPECT_EQ(s->status_label()->text(), QStringLiteral("⚠️ 请输入新名字"));
  EXPECT_EQ(text_color(s->status_label()), to_qcolor({1, 0.5, 0.5}));
  EXPECT_EQ(game->player.player_name, "勇者");
  // The free rename is not used up by a blank attempt.
  EXPECT_FALSE(game->player.has_renamed);
  EXPECT_EQ(game->toasts.shown_count(), toasts);
}

TEST_F(SettingSceneTest, TheInputHoldsAtMostEightCharacters) {
  SettingScene* s = open_settings();
  QLineEdit* input = s->name_input();
  // Each pair is the text typed and the text kept. Seven characters plus the family emoji fill all
  // eight places; after eight characters there is no room, so the family is dropped whole. A flag
  // is one character made of two code points, so nine flags are cut to eight and never to half a
  // flag.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("一二三四五六七八九"), QStringLiteral("一二三四五六七八")},
      {QStringLiteral("abcdefghij"), QStringLiteral("abcdefgh")},
      // Emoji take two UTF-16 units each; the limit counts characters.
      {QStringLiteral("🐾🐾🐾🐾🐾🐾🐾🐾🐾"), QStringLiteral("🐾🐾🐾🐾🐾🐾🐾🐾")},
      {QStringLiteral("勇者"), QStringLiteral("勇者")},
      // A family emoji is one character of seven code points: never cut in half.
      {QString::fromUtf8("一二三四五六七👨‍👩‍👧‍👦"),
       QString::fromUtf8("一二三四五六七👨‍👩‍👧‍👦")},
      {QString::fromUtf8("一二三四五六七八👨‍👩‍👧‍👦"),
       QStringLiteral("一二三四五六七八")},
      {QString::fromUtf8("🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳"), QString::fromUtf8("🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳🇨🇳")},
  };
  for (const auto& [typed, kept] : cases) {
    // Each case starts from an empty field; otherwise the text of the case before would use up
    // places.
    input->clear();
    input->setFocus();
    input->insert(typed);  // as typing or pasting does: emits textEdited
    EXPECT_EQ(input->text(), kept) << typed.toStdString();
  }
}

TEST_F(SettingSceneTest, TheVipOverviewWithoutVip) {
  SettingScene* s = open_settings();
  EXPECT_EQ(s->vip_button()->text(), QStringLiteral("👑 VIP 会员（点击查看）"));
  s->vip_button()->click();
  // A QPointer turns null when the popup is destroyed, which makes the last check of this test
  // possible. A raw pointer would be left dangling.
  QPointer<VipOverviewPopup> o = s->vip_overview();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->geometry(), scene->rect());
  EXPECT_EQ(o->title_label()->text(), QStringLiteral("👑 VIP 会员权益"));
  EXPECT_EQ(o->current_label()->text(),
            QStringLiteral("当前：无VIP（累计充值达到30元即可成为VIP1）"));
  // Without VIP there is no label for the total at all, so the accessor gives null rather than an
  // empty label.
  EXPECT_EQ(o->recharge_label(), nullptr);
  // The benefits are one label with a line for each VIP level, hence five lines.
  const QStringList lines = o->benefit_list()->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], QStringLiteral("【VIP1】充值30元  |  攻速/经验+10%  |  副本扫荡1次"));
  EXPECT_EQ(o->hint_label()->text(), QStringLiteral("💡 消耗钻石会累计为充值额度（1钻石=1元）"));

  // The panel keeps a press; the dimmed area closes the overview.
  QMouseEvent inside(QEvent::MouseButtonPress, QPointF(o->panel()->geometry().center()), QPointF(),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(o, &inside);
  // The same popup must still be open, not a new one in its place.
  EXPECT_EQ(s->vip_overview(), o.data());
  // (5, 5) is close to the corner of the overview and so lies on the dimmed area, outside the
  // panel.
  QMouseEvent outside(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(o, &outside);
  EXPECT_EQ(s->vip_overview(), nullptr);
  // The screen forgets the popup at once, but a widget released with deleteLater() goes only when
  // its deferred delete event is delivered. No event loop runs here, so the event is sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(o.isNull());
}

TEST_F(SettingSceneTest, TheVipOverviewNamesTheLevelTheTotalAndTheNextStep) {
  struct Case {
    std::int64_t total;
    const char* button;
    const char* next;
  };
  // 250 lies between two levels, so the next step is named with its threshold of 400. 900 is
  // already at the top level, where the congratulation takes the place of a next step.
  const Case cases[] = {
      {250, "👑 VIP3  （点击查看权益）", "下一级：VIP4（需累计充值 400元）"},
      {900, "👑 VIP5  （点击查看权益）", "🎉 已达最高VIP等级！"},
  };
  for (const Case& c : cases) {
    // Tearing down first keeps the calls paired: the framework's own SetUp() is matched by the
    // first TearDown() here, and the last SetUp() here by the framework's TearDown().
    TearDown();  // a fresh game and window for each level
    SetUp();
    game->player.add_recharge(c.total);
    SettingScene* s = open_settings();
    // The level comes from the game, so the label below is compared with what VIPSystem calls that
    // level.
    const std::int64_t level = game->player.get_vip_level();
    EXPECT_EQ(s->vip_button()->text(), QString::fromUtf8(c.button));
    s->vip_button()->click();
    s->vip_button()->click();  // an open overview is replaced
    // Until its deferred delete is delivered, a replaced popup would remain a child of the scene
    // and be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(scene->findChildren<VipOverviewPopup*>().size(), 1u);
    VipOverviewPopup* o = s->vip_overview();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->current_label()->text().contains(QStringLiteral("当前等级：")));
    EXPECT_TRUE(o->current_label()->text().contains(qs(VIPSystem::get_vip_label(level))));
    EXPECT_EQ(o->recharge_label()->text(), QStringLiteral("累计充值：%1元").arg(c.total));
    EXPECT_EQ(o->next_label()->text(), QString::fromUtf8(c.next));
  }
}

// The screen is built once; the VIP button follows the level reached since, and while the
// screen is shown.
TEST_F(SettingSceneTest, TheVipButtonFollowsTheLevelAsItRises) {
  SettingScene* s = open_settings();
  EXPECT_EQ(s->vip_button()->text(), QStringLiteral("👑 VIP 会员（点击查看）"));
  // Leaves the settings, so that the first rise in level happens while the screen is not shown.
  click("Btn_Battle");
  frames(2);
  game->player.add_recharge(250);  // VIP3, spent while the screen was closed
  s = open_settings();
  frames(1);
  EXPECT_EQ(s->vip_button()->text(), QStringLiteral("👑 VIP3  （点击查看权益）"));
  // Diamonds bought while it is shown: VIP5.
  game->player.add_recharge(700, 700);
  // 250 + 700 = 950 reaches the top level. No frame runs between the recharge and this check, so
  // the button must follow within the call itself.
  EXPECT_EQ(s->vip_button()->text(), QStringLiteral("👑 VIP5  （点击查看权益）"));
  // indexOf() gives -1 when the text is absent: the colour of level 5 has to occur somewhere in
  // the style sheet.
  EXPECT_NE(s->vip_button()->styleSheet().indexOf(css_rgb(VIPSystem::get_vip_color(5))), -1);
}

}  // namespace
}  // namespace idle::ui::test
