// The small view shown while a long replay of the time away runs at start-up: how far it
// has come ("离线挂机中… 37%") and a "跳过" button that stops it where it is.
#pragma once

#include <QLabel>
#include <QPushButton>

#include <functional>

#include "ui/popups/DimmingOverlay.h"

namespace idle::ui {

class HpBar;

class OfflineProgressView : public DimmingOverlay {
  Q_OBJECT
 public:
  explicit OfflineProgressView(QWidget* parent);

  // Share of the replay done, 0 to 1.
  void set_progress(double share);
  std::function<void()> on_skip;

  QLabel* label() const { return label_; }
  QPushButton* skip_button() const { return skip_; }

 private:
  QLabel* label_;
  HpBar* bar_;
  QPushButton* skip_;
  int percent_ = -1;
};

}  // namespace idle::ui
