// "洗炼" of a divine piece, on top of its detail popup: one row per affix with a lock
// check box, the costs, "确认洗炼" and "取消". The lock flags are kept by position while
// the popup stays open; after each refine the rows are rebuilt from the new affixes.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/kit/TintedGlyph.h"
#include "ui/popups/DimmingOverlay.h"

namespace idle {
class Game;
}

namespace idle::ui {

class RefinePopup : public DimmingOverlay {
  Q_OBJECT
 public:
  // The piece is found by `id` (taking stones may move it), `index` being where it is now.
  RefinePopup(Game& game, std::string id, std::int64_t index, QWidget* host);

  const std::vector<bool>& locks() const { return locks_; }
  QCheckBox* lock_box(int i) const { return boxes_.at(static_cast<std::size_t>(i)); }
  TintedGlyph* lock_mark(int i) const { return marks_.at(static_cast<std::size_t>(i)); }
  int row_count() const { return static_cast<int>(boxes_.size()); }
  QPushButton* confirm_button() const { return confirm_; }
  QPushButton* cancel_button() const { return cancel_; }

 private:
  void rebuild_rows();
  std::int64_t resolve() const;
  void close_popup();
  void _on_lock_toggled(int i, bool on);
  void _on_confirm_pressed();

  Game& game_;
  std::string id_;
  std::int64_t index_;
  std::vector<bool> locks_;
  QWidget* panel_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  std::vector<QCheckBox*> boxes_;
  std::vector<TintedGlyph*> marks_;
  std::vector<QWidget*> row_widgets_;
  QPushButton* confirm_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace idle::ui
