// The temper screen ("锻体"): the stone count, seven rows that buy temper levels, the price
// rule, the summary and the one-press temper. The rules live in TemperSystem.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "platform/Signal.h"
#include "ui/kit/GrowthWidgets.h"
#include "ui/kit/UiKit.h"

namespace idle {
class Game;
}

namespace idle::ui {

class TemperScene : public QWidget {
  Q_OBJECT
 public:
  TemperScene(Game& game, Scaler& scaler, QWidget* parent);

  void refresh();

  QLabel* stone_label() const { return stones_; }
  const AttrRow& row(const std::string& key) const { return rows_.at(key); }
  SummaryGrid* summary() const { return summary_; }
  QPushButton* one_press_button() const { return one_press_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void _on_add_pressed(const std::string& key);
  void _on_one_press_pressed();

  Game& game_;
  QLabel* stones_ = nullptr;
  std::map<std::string, AttrRow> rows_;
  SummaryGrid* summary_ = nullptr;
  QPushButton* one_press_ = nullptr;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle::ui
