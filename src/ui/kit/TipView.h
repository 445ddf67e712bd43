// The one-time tip on screen: a card in front of every screen and popup with the tip's
// heading, what to do and "知道了", and a gold frame around each control the tip speaks of
// that is on screen now (opening the warehouse brings its "一键分解" into the frame). The
// core tip model decides what shows; this draws it. Only the card takes clicks.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QWidget>

#include <vector>

#include "platform/Signal.h"

namespace idle {
class Tips;
}

namespace idle::ui {

// The frames around the tip's controls, over the whole canvas; clicks pass through.
class TipHighlight : public QWidget {
  Q_OBJECT
 public:
  explicit TipHighlight(QWidget* parent);
  void set_frames(std::vector<QRect> frames, double scale);
  // In the highlight's own coordinates (the canvas's).
  const std::vector<QRect>& frames() const { return frames_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::vector<QRect> frames_;
  double scale_ = 1.0;
};

class TipView : public QFrame {
  Q_OBJECT
 public:
  static constexpr int CARD_WIDTH = 960;        // logical pixels
  static constexpr int FIGHT_TOP = 700;         // top edge, inside the fight area
  static constexpr int ABOVE_FUNCTIONS = 1960;  // bottom edge, over the function bar
  static constexpr int CANVAS_TOP = 260;        // top edge, below the status bar
  // Frames between two looks for the tip's controls (a screen switch moves them).
  static constexpr int FOLLOW_EVERY = 10;

  TipView(Tips& tips, QWidget* parent);

  // The canvas in parent coordinates and its scale.
  void set_canvas(const QRect& canvas, double scale);
  // Once per frame: every few frames, frame the controls where they are now.
  void on_frame();
  // Puts the frames and the card in front (after a screen or popup was added).
  void raise_all();

  TipHighlight* highlight() const { return highlight_; }
  QPushButton* dismiss_button() const { return dismiss_; }
  QLabel* title_label() const { return title_; }
  QLabel* text_label() const { return text_; }
  // The frames around the tip's controls, in parent coordinates.
  std::vector<QRect> frames_in_parent() const;

 private:
  void _on_tip_changed();
  void follow_targets();
  void place();
  void restyle();

  Tips& tips_;
  TipHighlight* highlight_;
  QLabel* title_;
  QLabel* text_;
  QPushButton* dismiss_;
  QRect canvas_;
  double scale_ = 1.0;
  int frames_to_look_ = 0;
  ScopedConnection changed_conn_;
};

}  // namespace idle::ui
