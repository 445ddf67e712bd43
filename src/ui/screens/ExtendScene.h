// The extend menu ("📦 拓展"): ten buttons, of which "♻️ 回收" opens and closes the
// recycle screen inside the menu and the nine reserved ones only say they are coming.
#pragma once

#include <QPushButton>
#include <QWidget>

#include <vector>

#include "ui/kit/UiKit.h"

namespace idle {
class Game;
}

namespace idle::ui {

class RecycleScene;

class ExtendScene : public QWidget {
  Q_OBJECT
 public:
  ExtendScene(Game& game, Scaler& scaler, QWidget* parent);

  QPushButton* recycle_button() const { return buttons_.front(); }
  QPushButton* button(int i) const { return buttons_.at(static_cast<std::size_t>(i)); }
  // Null until "♻️ 回收" is first pressed.
  RecycleScene* recycle_scene() const { return recycle_; }

 private:
  void _on_recycle_pressed();
  void _on_reserved_pressed(const QString& caption);

  Game& game_;
  Scaler& scaler_;
  QWidget* recycle_area_ = nullptr;
  RecycleScene* recycle_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

}  // namespace idle::ui
