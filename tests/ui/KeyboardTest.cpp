// The keyboard: a table of key × screen → what happens, the popup keys, Tab's focus frame,
// and the tooltips that name each key.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <functional>

#include "UiFixture.h"
#include "core/hero/AttributeHelp.h"
#include "core/items/ItemStacks.h"
#include "ui/kit/AttributeDisplay.h"
#include "ui/kit/AutoToggles.h"
#include "ui/kit/KeyboardControl.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/screens/DungeonScene.h"
#include "ui/screens/SettingScene.h"

namespace idle::ui::test {

namespace {

// Sends key and mouse events to the main window and checks which screen, popup, button or text
// field reacts. key() hands a press straight to the window, while type() starts at the widget that
// has the focus, so only type() can show whether a text field keeps a key for itself. After an
// event the helpers run two frames, because a switched screen becomes visible a frame later. The
// tests then read the scene name, the toast history and the window's keyboard control, which knows
// the focused button, its frame and the open popup.
class KeyboardTest : public UiTest {
 protected:
  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(window.get(), &press);
    frames(2);  // a switch shows its screen a frame later
  }
  void open(const char* button) {
    click(button);
    frames(2);
  }
  void unlock_boss() {
    // A fresh stage asks for 10 kills, so this many unlock the boss button.
    for (int i = 0; i < 10; ++i) game->progress.add_kill();
    frames(1);
  }
  // A key as the window hands it on: to the widget holding the keyboard focus (a text
  // field types it), from there up to the window when nobody takes it.
  void type(int k, const QString& text = {}) {
    // Falls back to the window when nothing has the focus. Qt passes a key event that a widget
    // ignores on to its parent, which is how it climbs to the window.
    QWidget* to = window->focusWidget() ? window->focusWidget() : window.get();
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    frames(2);
  }
  // Sends a press and a release directly to the given widget at a point in its own coordinates. No
  // lookup by position takes place, so the caller must pick the widget that would really be under
  // the mouse.
  void mouse_press(QWidget* w, QPoint at) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    // On release the left button is the one that changed, but no button is held any more, hence
    // NoButton as the state.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
    frames(2);
  }
  std::size_t toasts() const { return game->toasts.history().size(); }
  std::string last_toast() const {
    // back() on an empty history would be undefined, so no toast reads as an empty string.
    return game->toasts.history().empty() ? "" : game->toasts.history().back().text;
  }
};

TEST_F(KeyboardTest, EachKeyActsLikeItsButtonOnlyWhereTheButtonIsShown) {
  // One row of the table: setup brings a fresh game into the wanted state, the key is sent, and
  // expect checks the result. The text in what names the row when a check fails.
  struct Case {
    const char* what;
    std::function<void()> setup;
    int key;
    std::function<void()> expect;
  };
  // The table is built once, but the game, window and scene are replaced for each row. The lambdas
  // capture this and read those members when they run, so they see the current ones. A pointer
  // copied here would be left dangling.
  const Case cases[] = {
      {"1 opens the warehouse", [] {}, Qt::Key_1,
       [&] { EXPECT_EQ(scene->current_scene_name(), "warehouse"); }},
      {"9 opens the extend menu", [] {}, Qt::Key_9,
       [&] { EXPECT_EQ(scene->current_scene_name(), "extend"); }},
      {"0 opens the achievements", [] {}, Qt::Key_0,
       [&] { EXPECT_EQ(scene->current_scene_name(), "achievement"); }},
      {"5 from the warehouse opens the temper screen", [&] { open("Btn_Warehouse"); }, Qt::Key_5,
       [&] { EXPECT_EQ(scene->current_scene_name(), "temper"); }},
      {"3 on the battle view does nothing", [] {}, Qt::Key_3,
       [&] {
         EXPECT_EQ(scene->current_scene_name(), "battle");
         // No toast either: the key is ignored without a refusal message.
         EXPECT_EQ(toasts(), 0u);
       }},
      {"2 inside a dungeon run is refused like the click",
       [&] {
         // Entering the dungeon uses a scroll, so one is stored first. If entering fails, the
         // ASSERT leaves only this lambda, and the row's checks still run.
         game->warehouse.add_item(stacks::dungeon_scrolls(1));
         ASSERT_TRUE(game->dungeon.enter_dungeon());
         frames(3);
       },
       Qt::Key_2,
       [&] {
         EXPECT_EQ(scene->current_scene_name(), "battle");
         EXPECT_EQ(last_toast(), "已在副本中");
       }},
      {"Esc returns from a screen", [&] { open("Btn_Shop"); }, Qt::Key_Escape,
       [&] { EXPECT_EQ(scene->current_scene_name(), "battle"); }},
      {"B challenges an unlocked boss", [&] { unlock_boss(); }, Qt::Key_B,
       [&] { EXPECT_TRUE(game->battle.is_boss_battle_active()); }},
      {"B with the boss locked does what the greyed button does: nothing", [] {}, Qt::Key_B,
       [&] {
         EXPECT_FALSE(game->battle.is_boss_battle_active());
         EXPECT_EQ(toasts(), 0u);
       }},
      {"B never reaches the boss button under another screen",
       [&] {
         // The boss is unlocked on purpose, so the open warehouse is the only thing left that can
         // stop the key.
         unlock_boss();
         open("Btn_Warehouse");
       },
       Qt::Key_B, [&] { EXPECT_FALSE(game->battle.is_boss_battle_active()); }},
      {"A switches the automatic challenge on", [] {}, Qt::Key_A,
       [&] {
         EXPECT_TRUE(game->auto_battle.is_running);
         EXPECT_TRUE(scene->toggles()->auto_toggle()->is_on());
         EXPECT_EQ(last_toast(), "自动战斗已开启（10分钟）");
       }},
      {"A under the pet screen does nothing", [&] { open("Btn_Pet"); }, Qt::Key_A,
       [&] { EXPECT_FALSE(game->auto_battle.is_running); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh game in an empty folder.
    TearDown();
    // Emptied between TearDown and SetUp, when no game is using it, so a row cannot load what the
    // previous one saved. removeRecursively deletes the folder as well, so mkpath has to create it
    // again under the same path.
    QDir(data_dir.path()).removeRecursively();
    QDir().mkpath(data_dir.path());
    SetUp();
    c.setup();
    // Toasts posted by setup are dropped here. Otherwise the rows that expect none would count
    // them.
    game->toasts.clear_history();
    key(c.key);
    c.expect();
  }
}

// While a popup is open, Escape must run its cancel callback and close it, Return must run its
// confirm callback, and the number keys must not reach the function bar. The callbacks set local
// flags by reference, so they may fire only while this test is running.
TEST_F(KeyboardTest, APopupTakesEnterAndEscAndShieldsTheScreenBelow) {
  bool confirmed = false, cancelled = false;
  auto* popup = new ConfirmOverlay(QStringLiteral("⚠️ 确认"), {QStringLiteral("一行")},
                                   QStringLiteral("确认"), QStringLiteral("取消"), scene);
  popup->on_confirm = [&] { confirmed = true; };
  popup->on_cancel = [&] { cancelled = true; };
  popup->show();
  frames(1);
  EXPECT_EQ(window->keyboard().open_popup(), popup);
  key(Qt::Key_1);  // dimmed: the function bar takes no key
  EXPECT_EQ(scene->current_scene_name(), "battle");
  key(Qt::Key_Escape);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(confirmed);
  // The keyboard control must let go of the closed popup, or later keys would still be sent to it.
  EXPECT_EQ(window->keyboard().open_popup(), nullptr);

  auto* second = new ConfirmOverlay(QStringLiteral("⚠️ 确认"), {}, QStringLiteral("确认"),
                                    QStringLiteral("取消"), scene);
  second->on_confirm = [&] { confirmed = true; };
  second->show();
  frames(1);
  // confirmed was still false after the first popup, so only this Return can set it.
  key(Qt::Key_Return);
  EXPECT_TRUE(confirmed);
}

TEST_F(KeyboardTest, TabMovesAVisibleFrameAndEnterPressesTheFramedButton) {
  KeyboardControl& k = window->keyboard();
  EXPECT_FALSE(k.focus_frame()->isVisible());
  key(Qt::Key_Tab);
  QPushButton* first = k.focused();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(k.focus_frame()->isVisible());
  // The button's rectangle is mapped into window coordinates, the system that the frame's geometry
  // uses. The frame must enclose the whole button.
  EXPECT_TRUE(k.focus_frame()->geometry().contains(
      QRect(first->mapTo(window.get(), QPoint(0, 0)), first->size())));
  key(Qt::Key_Tab);
  EXPECT_NE(k.focused(), first);
  // One step back undoes the second Tab, so forward and backward follow the same order.
  key(Qt::Key_Backtab);
  EXPECT_EQ(k.focused(), first);

  // Walk to 仓库 and press it with Enter.
  const auto chain = k.focus_chain();
  // Bounded by the length of the chain: one full round is enough to meet each button, and the loop
  // ends even if the wanted one is not in it.
  for (std::size_t i = 0;
       i < chain.size() && k.focused() != scene->function_button("Btn_Warehouse"); ++i)
    key(Qt::Key_Tab);
  ASSERT_EQ(k.focused(), scene->function_button("Btn_Warehouse"));
  snapshot(QStringLiteral("keyboard_focus_frame"));
  key(Qt::Key_Return);
  EXPECT_EQ(scene->current_scene_name(), "warehouse");
  // The battle view's buttons are out of reach now: the chain holds none of them.
  for (QPushButton* b : k.focus_chain()) EXPECT_NE(b, scene->boss_button());
}

// The name box holds the keys only while it is shown and typed in: leaving the screen or
// clicking beside the box gives them back to the game.
TEST_F(KeyboardTest, TheNameBoxGivesTheKeysBackOnceHiddenOrClickedAway) {
  // Opens the settings, gives the name box the focus and leaves exactly x in it. The lambda
  // returns a value, so it can use EXPECT only, since a failing ASSERT needs a void function.
  auto type_into_name_box = [&] {
    scene->setting_button()->click();
    frames(2);
    auto* s = qobject_cast<SettingScene*>(scene->scene("setting"));
    // A click into the box: the window system gives it the keyboard.
    mouse_press(s->name_input(), {10, 10});
    s->name_input()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(window->focusWidget(), s->name_input());
    // The game is kept between the cases, so the box may still hold the text of the previous
    // round.
    s->name_input()->clear();
    type(Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(s->name_input()->text(), QStringLiteral("x")) << "typed into the box";
    return s;
  };
  struct Case {
    const char* what;
    std::function<void(SettingScene*)> leave;
  };
  const Case cases[] = {
      {"Esc in the box", [&](SettingScene*) { type(Qt::Key_Escape); }},
      {"a function button clicked",
       [&](SettingScene*) {
         mouse_press(scene->function_button("Btn_Battle"), {10, 10});
       }},
      {"a click beside the box, the screen still shown",
       [&](SettingScene* s) {
         mouse_press(s, {5, 5});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingScene* s = type_into_name_box();
    c.leave(s);
    // The event carries the text 1, so a box that still had the keys would now read x1 and no
    // screen would open. The next two checks cover both sides.
    type(Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(scene->current_scene_name(), "warehouse");
    EXPECT_EQ(s->name_input()->text(), QStringLiteral("x"));
    type(Qt::Key_Escape);
    // Each round begins from the battle view. Going on from another screen would make the later
    // cases meaningless, so this is an ASSERT.
    ASSERT_EQ(scene->current_scene_name(), "battle");
  }
}

// A button covered by a screen or a popup opened with the mouse loses its frame; the frame
// is back when the button is uncovered.
TEST_F(KeyboardTest, TheFocusFrameNeverShowsOverWhatCoversItsButton) {
  KeyboardControl& k = window->keyboard();
  key(Qt::Key_Tab);
  QPushButton* framed = k.focused();
  ASSERT_NE(framed, nullptr);
  // The rest relies on this: the function bar stays uncovered when the shop opens, so a framed
  // button there would not lose its frame.
  ASSERT_FALSE(scene->function_bar()->isAncestorOf(framed)) << "a button of the battle view";
  EXPECT_TRUE(k.focus_frame()->isVisible());
  click("Btn_Shop");
  frames(2);
  EXPECT_FALSE(k.focus_frame()->isVisible());
  // The covered button does not count as focused, yet it is remembered: going back to the battle
  // view must frame the same one without another Tab.
  EXPECT_EQ(k.focused(), nullptr);
  click("Btn_Battle");
  frames(2);
  EXPECT_EQ(k.focused(), framed);
  EXPECT_TRUE(k.focus_frame()->isVisible());

  // On the settings screen, then its VIP overview opened over it.
  scene->setting_button()->click();
  frames(2);
  key(Qt::Key_Tab);
  ASSERT_NE(k.focused(), nullptr);
  EXPECT_TRUE(scene->scene("setting")->isAncestorOf(k.focused()));
  qobject_cast<SettingScene*>(scene->scene("setting"))->vip_button()->click();
  frames(2);
  // Confirms that the overview counts as a popup for the keyboard control, so the hidden frame
  // below is due to it.
  ASSERT_NE(k.open_popup(), nullptr);
  EXPECT_FALSE(k.focus_frame()->isVisible());
  snapshot(QStringLiteral("keyboard_frame_under_popup"));
}

TEST_F(KeyboardTest, TooltipsSayWhatEachControlDoesAndNameItsKey) {
  // Listed in the order of the number keys: index 0 is key 1 and index 8 is key 9, so each tooltip
  // must name i + 1.
  const char* bar[] = {"Btn_Warehouse", "Btn_Dungeon", "Btn_Battle", "Btn_Tower", "Btn_Temper",
                       "Btn_Pet",       "Btn_Rebirth", "Btn_Shop",   "Btn_Extend"};
  for (int i = 0; i < 9; ++i) {
    const QString tip = scene->function_button(QString::fromLatin1(bar[i]))->toolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("快捷键 %1").arg(i + 1))) << bar[i];
  }
  EXPECT_TRUE(scene->boss_button()->toolTip().contains(QStringLiteral("快捷键 B")));
  EXPECT_TRUE(scene->toggles()->auto_toggle()->toolTip().contains(QStringLiteral("快捷键 A")));
  for (QWidget* t : {static_cast<QWidget*>(scene->toggles()->decompose_toggle()),
                     static_cast<QWidget*>(scene->toggles()->rebirth_toggle()),
                     static_cast<QWidget*>(scene->toggles()->quality_toggle(0)),
                     static_cast<QWidget*>(scene->setting_button())})
    EXPECT_FALSE(t->toolTip().isEmpty()) << t->objectName().toStdString();
  for (const char* k : {"atk", "def", "hp", "crit", "crit_dmg", "hit", "dodge", "reduce", "aspd",
                        "exp", "vampire", "dungeon_atk", "dungeon_def", "dungeon_hp"})
    EXPECT_FALSE(scene->attributes()->label(k)->toolTip().isEmpty()) << k;
  EXPECT_EQ(scene->attributes()->label("dodge")->toolTip(),
            QStringLiteral("敌人命中率减去你的闪避值"));

  open("Btn_Dungeon");
  auto* material = scene->scene("dungeon")->findChild<QPushButton*>("Btn_MaterialDungeon");
  ASSERT_NE(material, nullptr);
  // A disabled button still has to say why it cannot be used, so its tooltip is checked as well.
  EXPECT_FALSE(material->isEnabled());
  EXPECT_EQ(material->toolTip(), QStringLiteral("即将开放"));

  // The rows of the growth screens: every attribute name explains itself.
  for (const char* screen : {"Btn_Rebirth", "Btn_Temper"}) {
    open(screen);
    int named = 0;
    // Counts labels at any depth of the screen now shown. At least 7 must have a tooltip, which
    // leaves room for screens with more rows.
    for (QLabel* l : scene->current_view()->findChildren<QLabel*>())
      if (!l->toolTip().isEmpty()) ++named;
    EXPECT_GE(named, 7) << screen;
  }
}

}  // namespace
}  // namespace idle::ui::test
