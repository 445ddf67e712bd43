// The settings screen's "连败后自动重试:" row: 开 / 关 from VIP 1 (the chosen one on), with
// a short note of what it does, or "VIP1开放" with both greyed out below that level.
#pragma once

#include <QLabel>
#include <QWidget>

#include "platform/Signal.h"
#include "ui/kit/UiKit.h"

namespace idle {
class Automation;
}

namespace idle::ui {

class ToggleButton;

class RetryRow : public QWidget {
  Q_OBJECT
 public:
  RetryRow(Automation& automation, Scaler& scaler, QWidget* parent);

  ToggleButton* on_button() const { return on_; }
  ToggleButton* off_button() const { return off_; }
  QLabel* note_label() const { return note_; }
  // Shows the game's setting and whether the VIP level opens it.
  void refresh();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Automation& automation_;
  ToggleButton* on_;
  ToggleButton* off_;
  QLabel* note_;
  ScopedConnection changed_;
};

}  // namespace idle::ui
