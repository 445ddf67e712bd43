// The VIP overview: the hero's VIP level and recharge total, the next level, and what each
// of the five levels grants. Opened from the settings screen over a dimming layer.
#pragma once

#include <QLabel>

#include "ui/popups/DimmingPopup.h"

namespace idle {
class Game;
}

namespace idle::ui {

class VipOverviewPopup : public DimmingPopup {
  Q_OBJECT
 public:
  VipOverviewPopup(Game& game, QWidget* host, double scale);

  QLabel* title_label() const { return title_; }
  // Level 1-5: the current label and the recharge total; level 0: the one grey line.
  QLabel* current_label() const { return current_; }
  QLabel* recharge_label() const { return recharge_; }  // null at level 0
  QLabel* next_label() const { return next_; }          // null at level 0
  QLabel* benefit_list() const { return benefits_; }
  QLabel* hint_label() const { return hint_; }

 private:
  QLabel* title_;
  QLabel* current_ = nullptr;
  QLabel* recharge_ = nullptr;
  QLabel* next_ = nullptr;
  QLabel* benefits_;
  QLabel* hint_;
};

}  // namespace idle::ui
