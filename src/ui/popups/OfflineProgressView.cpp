/*
 * Builds a panel with a caption, a bar and a skip button, and shows itself on construction. The
 * owner feeds it through set_progress() and hears of the button through on_skip; a press neither
 * hides nor deletes the view, which is left to the owner.
 */
#include "ui/popups/OfflineProgressView.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ui/kit/FighterPanels.h"

namespace idle::ui {

OfflineProgressView::OfflineProgressView(QWidget* parent) : DimmingOverlay(0.6, parent) {
  setObjectName(QStringLiteral("OfflineProgressView"));
  Scaler& s = scaler();
  QWidget* panel = make_centered_panel(QStringLiteral("OfflineProgressPanel"),
                                       {30 / 255.0, 34 / 255.0, 52 / 255.0});

  auto* v = new QVBoxLayout(panel);
  label_ = make_label(s, panel, QString(), 48, {1, 0.84, 0}, true);
  label_->setAlignment(Qt::AlignHCenter);
  v->addWidget(label_);
  bar_ = new HpBar(QColor(255, 214, 0), panel);
  v->addWidget(bar_);
  skip_ = new QPushButton(QStringLiteral("跳过"), panel);
  skip_->setObjectName(QStringLiteral("Btn_OfflineSkip"));
  skip_->setFocusPolicy(Qt::NoFocus);
  s.font(skip_, 42, true);
  v->addWidget(skip_, 0, Qt::AlignHCenter);
  s.on_scale([=, this](double k) {
    panel->setFixedWidth(int(760 * k));
    v->setContentsMargins(int(56 * k), int(40 * k), int(56 * k), int(40 * k));
    v->setSpacing(int(28 * k));
    bar_->setFixedHeight(int(36 * k));
    skip_->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgb(70,80,120); "
                                        "border-radius: %1px; min-height: %2px; padding: 0 %3px; }")
                             .arg(std::max(1, int(14 * k)))
                             .arg(int(90 * k))
                             .arg(int(60 * k)));
  });
  // on_skip is read at the press, so it can be set after construction; while empty, a press does
  // nothing.
  connect(skip_, &QPushButton::clicked, this, [this] {
    if (on_skip) on_skip();
  });
  // percent_ starts at -1, so this first 0 passes the unchanged check and writes the caption.
  set_progress(0.0);
  show();
  raise();
}

// Rounds down, so 0.999 shows 99 and 100 appears only at a full share. Calls within the same whole
// percent return early and leave the widgets alone.
void OfflineProgressView::set_progress(double share) {
  const int p = static_cast<int>(std::floor(std::clamp(share, 0.0, 1.0) * 100.0));
  if (p == percent_) return;
  percent_ = p;
  label_->setText(QStringLiteral("离线挂机中… %1%").arg(p));
  bar_->set_value(p);
}

}  // namespace idle::ui
