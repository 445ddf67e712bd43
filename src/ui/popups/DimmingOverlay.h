// A full-screen dimming layer for popups: it darkens what lies below, follows its parent's
// size and swallows every click on the dimmed area. A left-button press outside the panel
// runs `on_outside_press` (popups that close that way set it; the others leave it empty).
// A popup's widgets register with the overlay's own scaler, which dies with it: the main
// screen's scaler outlives every popup and must not keep pointers to their widgets.
#pragma once

#include <QWidget>

#include <functional>

#include "ui/kit/UiKit.h"

namespace idle::ui {

class DimmingOverlay : public QWidget {
  Q_OBJECT
 public:
  // `opacity` of the black layer, 0..1.
  DimmingOverlay(double opacity, QWidget* parent);

  // The panel in the middle; a press inside it is the panel's own.
  void set_panel(QWidget* panel) { panel_ = panel; }
  QWidget* panel_widget() const { return panel_; }
  std::function<void()> on_outside_press;
  Scaler& scaler() { return scaler_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  Scaler scaler_;
  double opacity_;
  QWidget* panel_ = nullptr;
};

}  // namespace idle::ui
