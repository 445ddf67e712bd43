// The keyboard: 1 to 9 and 0 press the function bar's buttons in their order, B presses
// "挑战BOSS", A the "自动挑战" toggle, Esc closes the open popup or returns to the battle
// view, Tab and Shift+Tab move a visible focus frame through the shown buttons, and Enter
// (or Space) presses the focused button or the open popup's main button.
//
// A key presses the very button it stands for, so it is refused exactly like the click;
// a button that is not shown (another screen covers it, or a popup dims it) never acts.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <vector>

namespace idle::ui {

class BattleScene;
class DimmingOverlay;

// The frame around the focused button, drawn above everything and deaf to the mouse.
class FocusFrame : public QWidget {
  Q_OBJECT
 public:
  explicit FocusFrame(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class KeyboardControl {
 public:
  // `window` is the game window; the main screen exists from the first frame on.
  explicit KeyboardControl(QWidget& window);
  void set_scene(BattleScene* scene) { scene_ = scene; }

  // True when the key is the game's (it acted, or it was refused like its click).
  bool handle_key(int key, Qt::KeyboardModifiers modifiers, bool auto_repeat = false);
  // Keeps the frame on the focused button as layouts move it; once per frame.
  void on_frame();

  QPushButton* focused() const;
  FocusFrame* focus_frame() const { return frame_; }
  // The popup in front of everything, or null.
  DimmingOverlay* open_popup() const;
  // What Tab moves through now: the open popup's buttons, or the shown screen's and the
  // function bar's, top to bottom and left to right.
  std::vector<QPushButton*> focus_chain() const;

 private:
  // Where a key can reach now: the open popup, or the shown screen and the function bar.
  std::vector<QWidget*> reachable_roots() const;
  void move_focus(int step);
  bool press(QPushButton* button);
  bool press_escape(DimmingOverlay* popup);

  QWidget& window_;
  BattleScene* scene_ = nullptr;
  FocusFrame* frame_;
  QPointer<QPushButton> focused_;
};

}  // namespace idle::ui
