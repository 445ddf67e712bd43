// The dungeon progress box of the main screen: shown with "副本进行中..." when a run begins,
// "副本进度: {k}/11" after each kill, gone when the run is over. Box and text as one.
#pragma once

#include <QLabel>
#include <QWidget>

#include <vector>

#include "platform/Signal.h"

namespace idle {
class DungeonSystem;
}

namespace idle::ui {

class DungeonUI {
 public:
  static constexpr int RUN_LENGTH = 11;

  explicit DungeonUI(DungeonSystem& dungeon) : dungeon_(dungeon) {}
  // The box's text and the box itself (its frame), shown and hidden together.
  void setup(QLabel* label, QWidget* box);

 private:
  DungeonSystem& dungeon_;
  QLabel* label_ = nullptr;
  QWidget* box_ = nullptr;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle::ui
