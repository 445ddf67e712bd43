// A full-screen dimming layer for popups: it darkens what lies below, follows its parent's
// size and swallows every click on the dimmed area. A left-button press outside the panel
// runs `on_outside_press` (popups that close that way set it; the others leave it empty).
// A popup's widgets register with the overlay's own scaler, which dies with it: the main
// screen's scaler outlives every popup and must not keep pointers to their widgets.
#pragma once

#include <QPointer>
#include <QPushButton>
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
  // Makes that panel: centred in the layer, in the gold frame of the game's popups on the
  // background `bg`, and registered with set_panel. Its contents are the caller's.
  QWidget* make_centered_panel(const QString& object_name, const Color& bg);
  QWidget* panel_widget() const { return panel_; }
  std::function<void()> on_outside_press;
  Scaler& scaler() { return scaler_; }

  // The keyboard's buttons: Enter presses `main`, Esc presses `cancel` (without one, Esc
  // does what a press on the dimmed area does).
  void set_key_buttons(QPushButton* main, QPushButton* cancel) {
    main_button_ = main;
    cancel_button_ = cancel;
  }
  QPushButton* main_button() const { return main_button_; }
  QPushButton* cancel_button() const { return cancel_button_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  Scaler scaler_;
  double opacity_;
  QWidget* panel_ = nullptr;
  QPointer<QPushButton> main_button_;
  QPointer<QPushButton> cancel_button_;
};

}  // namespace idle::ui
