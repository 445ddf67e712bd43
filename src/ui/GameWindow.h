// The portrait game window: a 1080 x 2340 logical canvas scaled to fit, with its aspect
// kept, and the 60 Hz frame driver that hands the real frame time to the scheduler.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "platform/Scheduler.h"

namespace idle::ui {

inline constexpr int CANVAS_WIDTH = 1080;
inline constexpr int CANVAS_HEIGHT = 2340;

class GameWindow : public QWidget {
  Q_OBJECT
 public:
  explicit GameWindow(Scheduler& scheduler, QWidget* parent = nullptr);

  // Scale of the logical canvas on screen: window height / 2340 (or width / 1080 when the
  // window is relatively wider than the canvas).
  double scale() const { return scale_; }
  // The canvas rectangle inside the window, letterboxed.
  QRect canvas_rect() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void on_frame();

  Scheduler& scheduler_;
  QTimer frame_timer_;
  QElapsedTimer frame_clock_;
  double scale_ = 1.0;
};

}  // namespace idle::ui
