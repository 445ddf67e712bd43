// The detail popup of one warehouse entry: its texts, and the buttons that equip,
// enhance, decompose, refine or use it. It follows its entry by id (pieces) or name
// (stacks), because other rules may move entries while it is open; an entry that is gone
// closes the popup instead of acting on whatever took its slot.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "core/ActionResult.h"
#include "core/growth/PetEggs.h"
#include "ui/kit/UiKit.h"
#include "ui/popups/DimmingOverlay.h"

namespace idle {
class Game;
class Warehouse;
}  // namespace idle

namespace idle::ui {

class RefinePopup;

class ItemDetailPopup {
 public:
  using Callback = std::function<void(bool changed, std::int64_t index)>;

  // Popups cover `host` (the whole main screen).
  ItemDetailPopup(Game& game, QWidget* host);
  ~ItemDetailPopup();

  void setup(Warehouse& warehouse) { warehouse_data_ref_ = &warehouse; }
  // Closes any open popup and shows entry `index`.
  void show_popup(std::int64_t index, Callback callback);
  // Removes the popup and forgets the entry (the callback stays).
  void _close_popup();

  bool is_open() const { return current_popup_ != nullptr; }
  std::int64_t current_index() const { return current_index_; }
  DimmingOverlay* current_popup() const { return current_popup_; }
  RefinePopup* refine_popup() const;
  // The popup's button of that object name ("Btn_Equip", "Btn_Enhance", "Btn_Decompose",
  // "Btn_Refine", "Btn_Use", "Btn_Hatch", "Btn_HatchAll"), or null.
  QPushButton* button(const char* object_name) const;
  // Every text line of the popup, top to bottom, for tests.
  QStringList texts() const;

 private:
  void build(std::int64_t index);
  // The entry's index now, or -1 when it is gone.
  std::int64_t resolve() const;
  void finish(bool changed);

  void _on_equip_pressed();
  void _on_enhance_pressed();
  void _on_decompose_pressed();
  void _on_use_pressed();
  void _on_refine_pressed();
  void _on_hatch_pressed();
  void _on_hatch_all_pressed();
  // Hatches from the shown stack and opens again on what is left of it (closes when none).
  void hatch_and_follow(ActionResult (*hatch)(const PetEggs::Hatchery&, std::int64_t));

  Game& game_;
  QWidget* host_;
  Warehouse* warehouse_data_ref_ = nullptr;
  std::int64_t current_index_ = -1;
  std::string current_id_;    // pieces
  std::string current_name_;  // stacks
  Callback callback_func_;
  QPointer<DimmingOverlay> current_popup_;
  QPointer<RefinePopup> refine_;
};

}  // namespace idle::ui
