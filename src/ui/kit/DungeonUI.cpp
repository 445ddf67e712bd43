/*
 * Drives a label and a box passed in by the caller from three dungeon signals, keeping the box
 * hidden until a run is entered.
 */
#include "ui/kit/DungeonUI.h"

#include "core/challenges/DungeonSystem.h"
#include "ui/kit/UiKit.h"

namespace idle::ui {

void DungeonUI::setup(QLabel* label, QWidget* box) {
  label_ = label;
  box_ = box;
  box_->hide();
  auto& d = dungeon_;
  connections_.emplace_back(d.dungeon_entered.connect([this] {
    set_text(label_, QStringLiteral("副本进行中..."));
    box_->show();
    box_->raise();
  }));
  connections_.emplace_back(d.dungeon_monster_died.connect([this](std::int64_t remaining) {
    // The signal counts down and the text counts up: 8 remaining reads 3/11.
    set_text(label_, QStringLiteral("副本进度: %1/%2").arg(RUN_LENGTH - remaining).arg(RUN_LENGTH));
  }));
  connections_.emplace_back(d.dungeon_exited.connect([this] { box_->hide(); }));
}

}  // namespace idle::ui
