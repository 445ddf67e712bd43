// The toast: one banner across the canvas, in front of every screen and popup, on an
// opaque dark rounded backdrop so gold and blue read on any background. It sits where it
// hides neither the open popup's panel nor the control just pressed: just above the
// function bar (over the attribute block, clear of the fight and its rising numbers), else
// near the top of the fight area, else at the top of the canvas. The core
// toast model decides text, colour and opacity; this only paints it (painter opacity on a
// small widget, no opacity effect) and lets clicks through.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include "platform/Signal.h"

namespace idle {
class ToastSystem;
}

namespace idle::ui {

class ToastView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int FONT_SIZE = 46;  // logical pixels
  // Logical rows the toast may take, in order of preference.
  static constexpr int FIGHT_TOP = 660;         // top edge, just inside the fight area
  static constexpr int ABOVE_FUNCTIONS = 1970;  // bottom edge, over the function bar
  static constexpr int CANVAS_TOP = 50;         // top edge, over the status bar

  ToastView(ToastSystem& toasts, QWidget* parent);
  ~ToastView() override;

  // The area the toast is placed in (the canvas, in parent coordinates) and its scale.
  void set_canvas(const QRect& canvas, double scale);
  // Once per frame while a toast shows: follow the model's opacity.
  void on_frame();

  QString text() const { return text_; }
  QColor color() const { return color_; }
  double shown_opacity() const { return opacity_; }
  // What the toast keeps clear of, in parent coordinates (empty when nothing): the last
  // button pressed and the panels of the open popups.
  QRect pressed_rect() const { return pressed_; }
  QRect popup_rect() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void place();
  void _on_toast_shown();
  void _on_toast_updated();
  void _on_toast_hidden();

  ToastSystem& toasts_;
  QRect canvas_;
  double scale_ = 1.0;
  QString text_;
  QColor color_;
  double opacity_ = 0.0;
  QRect pressed_;  // the last control pressed, in parent coordinates
  ScopedConnection shown_conn_, updated_conn_, hidden_conn_;
};

}  // namespace idle::ui
