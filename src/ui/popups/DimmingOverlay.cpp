#include "ui/popups/DimmingOverlay.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace idle::ui {

DimmingOverlay::DimmingOverlay(double opacity, QWidget* parent)
    : QWidget(parent), opacity_(opacity) {
  setGeometry(parent->rect());
  scaler_.apply(parent->height() / double(CANVAS_HEIGHT));
  parent->installEventFilter(this);  // follow the parent's size
}

void DimmingOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, int(opacity_ * 255 + 0.5)));
}

void DimmingOverlay::mousePressEvent(QMouseEvent* e) {
  e->accept();  // nothing below the layer gets the click
  if (e->button() != Qt::LeftButton || !on_outside_press) return;
  if (panel_ && panel_->geometry().contains(e->position().toPoint())) return;
  // The handler usually deletes this overlay: copy it first.
  auto fn = on_outside_press;
  fn();
}

bool DimmingOverlay::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parentWidget() && e->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    if (parentWidget()->height() > 0)
      scaler_.apply(parentWidget()->height() / double(CANVAS_HEIGHT));
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace idle::ui
