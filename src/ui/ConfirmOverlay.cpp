/*
 * Lays a dimmed layer with a centred panel over the parent, shows itself from the constructor and
 * deletes itself after a button click. Sizes are registered with own_, which a callback on the
 * caller's scaler keeps at the current scale. Both buttons end in close_with, which reads
 * on_confirm or on_cancel only at the click, so the caller can set them after construction. The
 * parent must not be null.
 */
#include "ui/ConfirmOverlay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace idle::ui {

ConfirmOverlay::ConfirmOverlay(const QString& title, const QStringList& lines,
                               const QString& confirm_text, const QString& cancel_text,
                               Scaler& scaler, QWidget* parent)
    : QWidget(parent) {
  setGeometry(parent->rect());
  parent->installEventFilter(this);  // follow the parent's size
  own_.apply(scaler.scale());

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("ConfirmPanel"));
  panel->setAttribute(Qt::WA_StyledBackground);
  auto* outer = new QVBoxLayout(this);
  outer->addStretch(1);
  outer->addWidget(panel, 0, Qt::AlignHCenter);
  outer->addStretch(1);

  auto* v = new QVBoxLayout(panel);
  auto* t = make_label(own_, panel, title, 52, {1, 0.84, 0}, true);
  t->setAlignment(Qt::AlignHCenter);
  v->addWidget(t);
  for (const QString& line : lines) {
    auto* l = make_label(own_, panel, line, 36, {0.95, 0.95, 0.95});
    l->setAlignment(Qt::AlignHCenter);
    v->addWidget(l);
  }
  auto* row = new QHBoxLayout;
  confirm_ = new QPushButton(confirm_text, panel);
  cancel_ = new QPushButton(cancel_text, panel);
  for (QPushButton* b : {confirm_, cancel_}) {
    own_.font(b, 38, true);
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
  }
  v->addLayout(row);
  // The captured raw pointers stay valid because own_, a member, is destroyed before QWidget
  // deletes its children. At scale 0.5 the border is 2 px and the panel at least 410 px wide;
  // below 0.25 int(4 * s) is 0, so max keeps a 1 px border.
  own_.on_scale([panel, v, row, this](double s) {
    panel->setStyleSheet(
        QStringLiteral(
            "#ConfirmPanel { background: rgb(34, 38, 56); border: %1px solid rgb(255,214,0); "
            "border-radius: %2px; }")
            .arg(std::max(1, int(4 * s)))
            .arg(int(24 * s)));
    panel->setMinimumWidth(int(820 * s));
    v->setContentsMargins(int(40 * s), int(36 * s), int(40 * s), int(36 * s));
    v->setSpacing(int(22 * s));
    row->setSpacing(int(40 * s));
    const QString button = QStringLiteral(
        "QPushButton { color: white; background: %1; border-radius: %2px; min-height: %3px; }");
    confirm_->setStyleSheet(button.arg("rgb(200,60,50)").arg(int(14 * s)).arg(int(96 * s)));
    cancel_->setStyleSheet(button.arg("rgb(80,90,110)").arg(int(14 * s)).arg(int(96 * s)));
  });
  // The main scaler keeps only a guarded pointer once the overlay is gone.
  scaler.on_scale([self = QPointer<ConfirmOverlay>(this)](double s) {
    if (self) self->own_.apply(s);
  });
  connect(confirm_, &QPushButton::clicked, this, [this] { close_with(on_confirm); });
  connect(cancel_, &QPushButton::clicked, this, [this] { close_with(on_cancel); });
  // A child added to a parent that is already visible stays hidden until shown; raise() puts it
  // above its siblings.
  show();
  raise();
}

// The overlay is hidden before the callback runs. Deletion has to wait for the event loop, because
// fn refers to a member of this object and the button is still emitting clicked.
void ConfirmOverlay::close_with(const std::function<void()>& fn) {
  hide();
  if (fn) fn();
  deleteLater();
}

void ConfirmOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 160));
}

// A click on the dimmed area does nothing, and nothing below it gets the click either.
void ConfirmOverlay::mousePressEvent(QMouseEvent* e) { e->accept(); }

// Only watches: the base class returns false, so the parent still handles its own resize.
bool ConfirmOverlay::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, e);
}

}  // namespace idle::ui
