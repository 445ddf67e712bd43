// The pet screen: the collection as a grid of 60 slots, the equipped pet, and a detail
// popup from which a pet is equipped, taken off or released (after a confirmation). Built on first
// use, it follows the pet service's notifications from then on, also while hidden.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/feedback/NumberFormat.h"
#include "platform/Signal.h"
#include "ui/kit/UiKit.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/popups/PetDetailPopup.h"

namespace idle {
class Game;
struct PetRecord;
}  // namespace idle

namespace idle::ui {

// One square of the grid: a quality bar and square, the picture, the level and the
// equipped mark; blank without a pet. A left press on a slot with a pet reports it.
class PetSlot : public QFrame {
  Q_OBJECT
 public:
  PetSlot(Scaler& scaler, QWidget* parent);
  // nullptr blanks the slot.
  // The level is written in `style`.
  void show_pet(const PetRecord* pet, NumberStyle style = NumberStyle::full);

  const std::string& pet_id() const { return pet_id_; }
  QLabel* level_label() const { return level_; }
  QLabel* equipped_label() const { return equipped_; }
  QLabel* picture_label() const { return picture_; }
  bool has_picture() const { return !picture_path_.isEmpty() && picture_->isVisibleTo(this); }

  std::function<void(const std::string& pet_id)> on_pressed;

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  std::string pet_id_;
  QWidget* bar_;
  QWidget* square_;
  QLabel* picture_;
  QString picture_path_;
  QLabel* level_;
  QLabel* equipped_;
  Color color_{-1, -1, -1};
};

class PetScene : public QWidget {
  Q_OBJECT
 public:
  static constexpr int SLOT_COUNT = 60;
  static constexpr int COLUMNS = 6;

  // `popup_host` is the whole main screen: the detail popup's dimming layer covers it.
  PetScene(Game& game, Scaler& scaler, QWidget* popup_host, QWidget* parent);
  ~PetScene() override;

  QLabel* title_label() const { return title_; }
  QLabel* equipped_label() const { return equipped_; }
  // Shown only while more pets are held than the grid has slots.
  QLabel* overflow_label() const { return overflow_; }
  PetSlot* pet_slot(int i) const { return slots_[static_cast<std::size_t>(i)]; }
  // The open detail popup, or null.
  PetDetailPopup* detail_popup() const { return popup_; }
  // The open release confirmation, or null.
  ConfirmOverlay* release_confirm() const { return confirm_; }
  const std::string& last_opened_pet_id() const { return shown_pet_id_; }

  // The title, the equipped line and every slot from the pet service.
  void refresh();
  // Opens the popup of a pet in the collection (closing any open one).
  void open_detail(const std::string& pet_id);
  void close_detail();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void subscribe();
  void rebuild_detail_if(const std::string& pet_id);
  void _on_detail_action_pressed();
  void _on_release_pressed();

  Game& game_;
  Scaler& scaler_;
  QWidget* popup_host_;
  QLabel* title_;
  QLabel* equipped_;
  QLabel* overflow_;
  std::array<PetSlot*, SLOT_COUNT> slots_{};
  QPointer<PetDetailPopup> popup_;
  QPointer<ConfirmOverlay> confirm_;
  std::string shown_pet_id_;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle::ui
