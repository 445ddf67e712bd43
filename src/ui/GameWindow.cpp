/*
 * Drives the scheduler from a repeating timer and paints a letterboxed start-up picture. The
 * constructor starts the clock and the timer; each timeout measures the time since the last one
 * and passes it to Scheduler::tick. resizeEvent sets the scale that canvas_rect and paintEvent
 * use.
 */
#include "ui/GameWindow.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace idle::ui {

GameWindow::GameWindow(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), scheduler_(scheduler) {
  setWindowTitle(QStringLiteral("挂机勇者"));
  setMinimumSize(CANVAS_WIDTH / 8, CANVAS_HEIGHT / 8);
  frame_timer_.setTimerType(Qt::PreciseTimer);
  // Integer division gives 16 ms; game time does not depend on it, since on_frame passes measured
  // seconds.
  frame_timer_.setInterval(1000 / 60);
  connect(&frame_timer_, &QTimer::timeout, this, &GameWindow::on_frame);
  frame_clock_.start();
  frame_timer_.start();
}

// A 1080 x 1170 window has scale 0.5, so the canvas is 540 x 1170 with its left edge at 270.
QRect GameWindow::canvas_rect() const {
  const int w = static_cast<int>(CANVAS_WIDTH * scale_);
  const int h = static_cast<int>(CANVAS_HEIGHT * scale_);
  return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void GameWindow::resizeEvent(QResizeEvent* e) {
  scale_ = std::min(e->size().height() / double(CANVAS_HEIGHT),
                    e->size().width() / double(CANVAS_WIDTH));
  QWidget::resizeEvent(e);
}

void GameWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  const QRect canvas = canvas_rect();
  p.fillRect(canvas, QColor(24, 28, 40));
  QFont f = font();
  f.setPixelSize(std::max(8, static_cast<int>(72 * scale_)));
  p.setFont(f);
  p.setPen(QColor(255, 214, 0));
  p.drawText(canvas, Qt::AlignCenter, QStringLiteral("挂机勇者 ⚔️\n勇者正在准备出发…"));
}

void GameWindow::on_frame() {
  const double dt = frame_clock_.nsecsElapsed() / 1e9;
  frame_clock_.restart();
  scheduler_.tick(dt);
}

}  // namespace idle::ui
