// The toast: one banner centred over the whole window at a third of its height, in front
// of every screen and popup, on a dark rounded backdrop so gold and blue read on any
// background. The core toast model decides text, colour and opacity; this only paints it
// (painter opacity on a small widget, no opacity effect) and lets clicks through.
#pragma once

#include <QColor>
#include <QWidget>

#include "platform/Signal.h"

namespace idle {
class Game;
}

namespace idle::ui {

class ToastView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int FONT_SIZE = 46;  // logical pixels

  ToastView(Game& game, QWidget* parent);

  // The area the toast is centred in (the canvas, in parent coordinates) and its scale.
  void set_canvas(const QRect& canvas, double scale);
  // Once per frame while a toast shows: follow the model's opacity.
  void on_frame();

  QString text() const { return text_; }
  QColor color() const { return color_; }
  double shown_opacity() const { return opacity_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void place();
  void _on_toast_shown();
  void _on_toast_hidden();

  Game& game_;
  QRect canvas_;
  double scale_ = 1.0;
  QString text_;
  QColor color_;
  double opacity_ = 0.0;
  ScopedConnection shown_conn_, hidden_conn_;
};

}  // namespace idle::ui
