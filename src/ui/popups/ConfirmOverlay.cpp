/*
 * Builds a title, text lines and two buttons inside the centred panel of the dimming layer, then
 * shows itself. Either button goes through close_with, which hides the overlay, runs the matching
 * callback and schedules deletion. The callbacks are public members the creator fills in after
 * construction; an empty one just closes. The constructor sets no outside-press handler, so a
 * press on the dimmed area alone does not answer the question.
 */
#include "ui/popups/ConfirmOverlay.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace idle::ui {

ConfirmOverlay::ConfirmOverlay(const QString& title, const QStringList& lines,
                               const QString& confirm_text, const QString& cancel_text,
                               QWidget* parent)
    : DimmingOverlay(160 / 255.0, parent) {
  Scaler& scaler = this->scaler();
  QWidget* panel =
      make_centered_panel(QStringLiteral("ConfirmPanel"), {34 / 255.0, 38 / 255.0, 56 / 255.0});

  auto* v = new QVBoxLayout(panel);
  auto* t = make_label(scaler, panel, title, 52, {1, 0.84, 0}, true);
  t->setAlignment(Qt::AlignHCenter);
  v->addWidget(t);
  // Bullet lines ("• 攻击 +500") share one left edge, as a block in the middle of the panel;
  // centred one by one, their bullets would zigzag.
  std::vector<QLabel*> bullets;
  for (const QString& line : lines) {
    auto* l = make_label(scaler, panel, line, 36, {0.95, 0.95, 0.95});
    const bool bullet = line.startsWith(QStringLiteral("•"));
    l->setAlignment(bullet ? Qt::AlignLeft : Qt::AlignHCenter);
    if (bullet) {
      bullets.push_back(l);
      v->addWidget(l, 0, Qt::AlignHCenter);
    } else {
      v->addWidget(l);
    }
  }
  // Runs once right here, so it has to follow the loop that fills bullets, which it copies. The
  // widest text decides for all: widths of 180 and 240 make both labels 242 wide.
  scaler.on_scale([bullets](double) {
    int widest = 0;
    // From the text itself: a label's size hint may still hold the width fixed before.
    for (QLabel* l : bullets)
      widest = std::max(widest, l->fontMetrics().horizontalAdvance(l->text()) + 2);
    for (QLabel* l : bullets) l->setFixedWidth(widest);
  });
  auto* row = new QHBoxLayout;
  confirm_ = new QPushButton(confirm_text, panel);
  cancel_ = new QPushButton(cancel_text, panel);
  for (QPushButton* b : {confirm_, cancel_}) {
    scaler.font(b, 38, true);
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
  }
  v->addLayout(row);
  set_key_buttons(confirm_, cancel_);
  scaler.on_scale([panel, v, row, this](double s) {
    // This is a minimum, so a long line can still widen the panel.
    panel->setMinimumWidth(int(820 * s));
    v->setContentsMargins(int(40 * s), int(36 * s), int(40 * s), int(36 * s));
    v->setSpacing(int(22 * s));
    row->setSpacing(int(40 * s));
    const QString button = QStringLiteral(
        "QPushButton { color: white; background: %1; border-radius: %2px; min-height: %3px; }");
    confirm_->setStyleSheet(button.arg("rgb(200,60,50)").arg(int(14 * s)).arg(int(96 * s)));
    cancel_->setStyleSheet(button.arg("rgb(80,90,110)").arg(int(14 * s)).arg(int(96 * s)));
  });
  connect(confirm_, &QPushButton::clicked, this, [this] { close_with(on_confirm); });
  connect(cancel_, &QPushButton::clicked, this, [this] { close_with(on_cancel); });
  // A child added to a parent that is already visible stays hidden until it is shown explicitly.
  show();
  raise();
}

// Hides first, so the callback already runs without the dialog on screen. Deletion is deferred
// because the clicked button, a child of this overlay, is still emitting its signal. The callback
// must leave the overlay alive, since deleteLater() follows it.
void ConfirmOverlay::close_with(const std::function<void()>& fn) {
  hide();
  if (fn) fn();
  deleteLater();
}

}  // namespace idle::ui
