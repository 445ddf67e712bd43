/*
 * Lays a translucent black layer over its parent and keeps it in step with the parent's size. A
 * filter on the parent catches each resize, refits the geometry and feeds the new height to the
 * scaler, which replays the sizes its widgets registered. Presses that reach the layer stop here,
 * and a left press outside the panel runs the handler.
 */
#include "ui/popups/DimmingOverlay.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace idle::ui {

DimmingOverlay::DimmingOverlay(double opacity, QWidget* parent)
    : QWidget(parent), opacity_(opacity) {
  setGeometry(parent->rect());
  // A parent 1170 pixels high gives 1170 / 2340 = 0.5. The parent must not be null.
  scaler_.apply(parent->height() / double(CANVAS_HEIGHT));
  parent->installEventFilter(this);  // follow the parent's size
}

QWidget* DimmingOverlay::make_centered_panel(const QString& object_name, const Color& bg) {
  auto* panel = new QWidget(this);
  panel->setObjectName(object_name);
  panel->setAttribute(Qt::WA_StyledBackground);
  // A widget takes only one top-level layout, so call this once, on an overlay that has none yet.
  auto* outer = new QVBoxLayout(this);
  outer->addStretch(1);
  outer->addWidget(panel, 0, Qt::AlignHCenter);
  outer->addStretch(1);
  scaler_.on_scale([panel, object_name, bg](double s) {
    panel->setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid "
                                        "rgb(255,214,0); border-radius: %4px; }")
                             .arg(object_name, css_rgb(bg))
                             .arg(std::max(1, int(4 * s)))
                             .arg(int(24 * s)));
  });
  set_panel(panel);
  return panel;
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
    // A height of zero would make every size collapse, so the last scale is kept.
    if (parentWidget()->height() > 0)
      scaler_.apply(parentWidget()->height() / double(CANVAS_HEIGHT));
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace idle::ui
