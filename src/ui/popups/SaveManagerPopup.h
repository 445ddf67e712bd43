// The save-management popup of the settings screen: export to a file or the clipboard,
// import from a file or the clipboard, and the snapshots newest first, each with what it
// holds and "恢复" (a damaged one is marked and cannot be chosen). Every action is a core
// operation of SaveManager; this popup asks for confirmation and shows the outcome.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/save/SaveManager.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/popups/DimmingPopup.h"

namespace idle {
class Game;
}

namespace idle::ui {

class SaveManagerPopup : public DimmingPopup {
  Q_OBJECT
 public:
  SaveManagerPopup(Game& game, QWidget* host, double scale);

  // Asks for a file: `save` true for the export (with `suggested` as the default name),
  // false for the import. Empty: cancelled. A standard Qt file dialog unless replaced.
  std::function<QString(bool save, const QString& suggested)> pick_file;

  QLabel* title_label() const { return title_; }
  QLabel* status_label() const { return status_; }
  QLabel* hint_label() const { return hint_; }
  QPushButton* export_button() const { return export_; }
  QPushButton* copy_button() const { return copy_; }
  QPushButton* import_button() const { return import_; }
  QPushButton* paste_button() const { return paste_; }
  // One row per snapshot, newest first: its text and its "恢复" button.
  struct Row {
    QLabel* text;
    QPushButton* restore;
  };
  const std::vector<Row>& rows() const { return rows_; }
  QLabel* empty_label() const { return empty_; }
  ConfirmOverlay* confirmation() const { return confirm_; }

  ~SaveManagerPopup() override;

  // Lists the snapshot folder again. The rows fill in a few at a time, each file read as
  // its row is made, within FILL_BUDGET_SECONDS per frame, and a page of PAGE_ROWS at a
  // time: "显示更多" below the last one adds the next page. Thousands of snapshots never
  // hold up a frame, nor make a list whose every frame lays out thousands of rows.
  void rebuild_list();
  static constexpr double FILL_BUDGET_SECONDS = 0.002;
  static constexpr std::size_t PAGE_ROWS = 50;
  // True once every row of the pages shown is in.
  bool list_complete() const { return next_row_ >= std::min(shown_, entries_.size()); }
  // "显示更多（还有 N 个）" below the rows while more entries wait; null when none do.
  QPushButton* more_button() const { return more_; }
  void _on_more_pressed();

  // The buttons.
  void _on_export_pressed();
  void _on_copy_pressed();
  void _on_import_pressed();
  void _on_paste_pressed();
  void _on_restore_pressed(std::size_t row);

 private:
  void _ask_import(const ImportCheck& check);
  void _confirm(const QString& title, const std::vector<std::string>& lines,
                const QString& confirm_text, std::function<void()> on_confirm);
  void _show_outcome(const SaveOutcome& outcome);
  QPushButton* _button(const QString& text, const char* name);
  // Reads and adds rows until the budget is spent; the frame timer stops once all are in.
  void _fill_rows(double budget_seconds);
  void _add_row(std::size_t i);
  void _start_filling();
  void _update_more_button();

  Game& game_;
  QLabel* title_;
  QLabel* status_;
  QLabel* hint_;
  QPushButton* export_;
  QPushButton* copy_;
  QPushButton* import_;
  QPushButton* paste_;
  QScrollArea* scroll_;
  QWidget* list_ = nullptr;
  QLabel* empty_ = nullptr;
  std::vector<SaveManager::Entry> entries_;
  std::vector<Row> rows_;
  QVBoxLayout* list_layout_ = nullptr;
  std::size_t next_row_ = 0;
  std::size_t shown_ = PAGE_ROWS;
  QPushButton* more_ = nullptr;
  TimerId fill_timer_ = 0;
  std::uint64_t filled_frame_ = ~std::uint64_t{0};
  QPointer<ConfirmOverlay> confirm_;
};

}  // namespace idle::ui
