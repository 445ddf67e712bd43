// The recycle screen ("♻️ 回收"), part of the extend menu: the recycle points, ten rows that
// buy recycle levels, the price line, the summary and "关闭". Rules in RecycleSystem.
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

class RecycleScene : public QWidget {
  Q_OBJECT
 public:
  RecycleScene(Game& game, Scaler& scaler, QWidget* parent);

  void refresh();

  QLabel* points_label() const { return points_; }
  const AttrRow& row(const std::string& key) const { return rows_.at(key); }
  SummaryGrid* summary() const { return summary_; }
  QPushButton* close_button() const { return close_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void _on_add_pressed(const std::string& key);

  Game& game_;
  QLabel* points_ = nullptr;
  std::map<std::string, AttrRow> rows_;
  SummaryGrid* summary_ = nullptr;
  QPushButton* close_ = nullptr;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle::ui
