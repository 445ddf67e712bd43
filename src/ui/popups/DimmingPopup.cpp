/*
 * Sets up a popup whose panel has a fixed logical width and which closes on a left press outside
 * it. The scale passed in replaces the one the base derived, until the host's next resize.
 */
#include "ui/popups/DimmingPopup.h"

namespace idle::ui {

DimmingPopup::DimmingPopup(QWidget* host, double scale, int panel_width)
    : DimmingOverlay(160 / 255.0, host) {
  scaler().apply(scale);

  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("PopupPanel"));
  panel_->setAttribute(Qt::WA_StyledBackground);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addStretch(1);
  outer->addWidget(panel_, 0, Qt::AlignHCenter);
  outer->addStretch(1);
  layout_ = new QVBoxLayout(panel_);
  // The base tests presses against this panel; without it, a press inside would also close the
  // popup.
  set_panel(panel_);
  on_outside_press = [this] { close_popup(); };
  scaler().on_scale([this, panel_width](double s) {
    panel_->setStyleSheet(
        QStringLiteral("#PopupPanel { background: rgb(30, 34, 52); border: %1px solid "
                       "rgb(255,214,0); border-radius: %2px; }")
            .arg(std::max(1, int(4 * s)))
            .arg(int(24 * s)));
    panel_->setFixedWidth(int(panel_width * s));
    layout_->setContentsMargins(int(44 * s), int(36 * s), int(44 * s), int(40 * s));
    layout_->setSpacing(int(14 * s));
  });
}

// The flag makes on_closed run at most once, even if that callback calls back in here. Deletion is
// deferred because the call may come from this widget's own mouse handler.
void DimmingPopup::close_popup() {
  if (closing_) return;
  closing_ = true;
  hide();
  if (on_closed) on_closed();
  deleteLater();
}

}  // namespace idle::ui
