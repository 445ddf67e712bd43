// A popup over a full-screen dimming layer: a panel in the middle of its host, removed when
// the dimmed area outside the panel is pressed with the left button. Like every overlay it
// scales with its own scaler, never the long-lived screen's.
#pragma once

#include <QFrame>
#include <QVBoxLayout>

#include <functional>

#include "ui/popups/DimmingOverlay.h"

namespace idle::ui {

class DimmingPopup : public DimmingOverlay {
  Q_OBJECT
 public:
  // `panel_width` is logical; the panel grows downwards with its contents.
  DimmingPopup(QWidget* host, double scale, int panel_width);

  // Hides the popup at once and deletes it later, so a button of the popup may close it.
  void close_popup();
  bool is_closing() const { return closing_; }

  QFrame* panel() const { return panel_; }
  QVBoxLayout* panel_layout() const { return layout_; }
  void set_scale(double scale) { scaler().apply(scale); }

  // Runs once when the popup closes, however it closes.
  std::function<void()> on_closed;

 private:
  QFrame* panel_;
  QVBoxLayout* layout_;
  bool closing_ = false;
};

}  // namespace idle::ui
