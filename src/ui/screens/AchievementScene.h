// The achievements screen ("成就"): a header with "已达成 n/N" and "全部领取", and a
// scrollable list by category, each row with its name, goal, progress, reward and "领取"
// or the day it was reached. Also the function-bar button's mark while a reward waits.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <vector>

#include "platform/Signal.h"
#include "ui/kit/UiKit.h"

namespace idle {
class Game;
}

namespace idle::ui {

class ProgressStrip;

class AchievementScene : public QWidget {
  Q_OBJECT
 public:
  AchievementScene(Game& game, Scaler& scaler, QWidget* parent);

  QLabel* header() const { return header_; }
  QPushButton* claim_all_button() const { return claim_all_; }
  QScrollArea* scroll_area() const { return scroll_; }
  // The row's "领取" button (hidden unless its reward waits), by catalogue index.
  QPushButton* claim_button(std::size_t index) const { return rows_.at(index).claim; }
  QLabel* status_label(std::size_t index) const { return rows_.at(index).status; }
  QString progress_text(std::size_t index) const;

  void refresh();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  struct Row {
    QLabel* name = nullptr;
    ProgressStrip* bar = nullptr;
    QPushButton* claim = nullptr;
    QLabel* status = nullptr;
  };
  void _on_claim(std::size_t index);
  void _on_claim_all();

  Game& game_;
  QLabel* header_ = nullptr;
  QPushButton* claim_all_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  std::vector<Row> rows_;
  std::vector<ScopedConnection> connections_;
};

// Puts a red mark with the number of waiting rewards on the function bar's "成就" button.
void attach_achievement_mark(QPushButton* button, Game& game, Scaler& scaler);

}  // namespace idle::ui
