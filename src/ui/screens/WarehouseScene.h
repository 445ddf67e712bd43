// The warehouse screen: its fill in the title, a 6 × 10 grid that shows every entry in
// list order, and "一键分解". It is a view of the core warehouse, redrawn whenever the
// warehouse asks, visible or not; a press on an occupied slot opens the detail popup.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/items/WarehouseSlot.h"
#include "platform/Signal.h"
#include "ui/kit/UiKit.h"

namespace idle {
class Game;
}

namespace idle::ui {

class ItemDetailPopup;

// One square of the grid, painted from what the core says the slot shows.
class WarehouseSlotView : public QWidget {
  Q_OBJECT
 public:
  WarehouseSlotView(int index, Scaler& scaler, QWidget* parent);

  // nullptr: an empty slot. `picture` is the entry's picture path (empty: none). Repaints
  // only when what it shows changes.
  void show_entry(const WarehouseSlot* slot, const std::string& picture = {});
  bool is_empty() const { return empty_; }
  const WarehouseSlot& shown() const { return slot_; }
  const std::string& picture_path() const { return picture_path_; }
  // True when the slot's picture loaded and is drawn.
  bool has_picture() const { return !empty_ && !picture_.isNull(); }

  std::function<void(int)> on_pressed;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  int index_;
  Scaler& scaler_;
  bool empty_ = true;
  WarehouseSlot slot_;
  std::string picture_path_;
  QPixmap picture_;
  QPixmap scaled_;
  QSize scaled_for_;
};

class WarehouseScene : public QWidget {
  Q_OBJECT
 public:
  static constexpr int COLUMNS = 6;
  static constexpr int ROWS = 10;

  // Popups cover `popup_host` (the whole main screen).
  WarehouseScene(Game& game, Scaler& scaler, QWidget* popup_host, QWidget* parent);
  ~WarehouseScene() override;

  // Redraws the title and all 60 slots from the warehouse.
  void _refresh();

  QLabel* title_label() const { return title_; }
  QPushButton* decompose_button() const { return decompose_; }
  WarehouseSlotView* slot_view(int i) const { return slots_.at(static_cast<std::size_t>(i)); }
  ItemDetailPopup& detail_popup() const { return *popup_; }

 private:
  void _on_slot_pressed(int index);
  void _on_decompose_all_pressed();
  void _on_popup_closed(bool changed, std::int64_t index);

  Game& game_;
  Scaler& scaler_;
  QLabel* title_ = nullptr;
  QPushButton* decompose_ = nullptr;
  std::vector<WarehouseSlotView*> slots_;
  std::unique_ptr<ItemDetailPopup> popup_;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle::ui
