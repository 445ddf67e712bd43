// The pet detail popup: the pet's name, quality, level, experience and ten attributes, and
// two buttons: one equips the pet or takes it off, the other releases it ("放生"). The pet
// screen owns the actions.
#pragma once

#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

#include "core/feedback/NumberFormat.h"
#include "ui/popups/DimmingPopup.h"

namespace idle {
struct PetRecord;
}

namespace idle::ui {

class PetDetailPopup : public DimmingPopup {
  Q_OBJECT
 public:
  // Figures are written in `style`.
  PetDetailPopup(QWidget* host, double scale, const PetRecord& pet,
                 NumberStyle style = NumberStyle::full);

  // Shows the pet's current values (labels are only written when they change).
  void rebuild(const PetRecord& pet);

  const std::string& pet_id() const { return pet_id_; }
  QLabel* title_label() const { return title_; }
  // The lines below the title, top to bottom (the empty separator line included).
  const std::vector<QLabel*>& lines() const { return lines_; }
  QPushButton* action_button() const { return button_; }
  QPushButton* release_button() const { return release_; }

 private:
  std::string pet_id_;
  NumberStyle style_;
  QLabel* title_;
  std::vector<QLabel*> lines_;
  QPushButton* button_;
  QPushButton* release_;
};

}  // namespace idle::ui
