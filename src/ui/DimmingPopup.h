// A popup over a full-screen dimming layer: a panel in the middle of its host, removed when
// the dimmed area outside the panel is pressed with the left button. Popups are short-lived,
// so each one keeps its own scaler rather than registering with the long-lived screen's.
#pragma once

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

#include "ui/UiKit.h"

namespace idle::ui {

class DimmingPopup : public QWidget {
  Q_OBJECT
 public:
  // `panel_width` is logical; the panel grows downwards with its contents.
  DimmingPopup(QWidget* host, double scale, int panel_width);

  // Hides the popup at once and deletes it later, so a button of the popup may close it.
  void close_popup();
  bool is_closing() const { return closing_; }

  QFrame* panel() const { return panel_; }
  QVBoxLayout* panel_layout() const { return layout_; }
  Scaler& scaler() { return scaler_; }
  void set_scale(double scale) { scaler_.apply(scale); }

  // Runs once when the popup closes, however it closes.
  std::function<void()> on_closed;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  Scaler scaler_;
  QFrame* panel_;
  QVBoxLayout* layout_;
  bool closing_ = false;
};

}  // namespace idle::ui
