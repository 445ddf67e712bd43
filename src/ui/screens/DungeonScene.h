// The dungeon selection screen: the scrolls held, the run button and the VIP sweep with its
// result popup. A panel over the lower part of the battle view; a click beside the panel
// goes back to the battle. It shows the game's state and calls DungeonSystem for the rest.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "platform/Signal.h"
#include "ui/kit/UiKit.h"
#include "ui/popups/RunPopup.h"

namespace idle {
class Game;
}

namespace idle::ui {

class BattleScene;

class DungeonScene : public QWidget {
  Q_OBJECT
 public:
  DungeonScene(Game& game, BattleScene& main, Scaler& scaler, QWidget* parent);
  ~DungeonScene() override;

  QLabel* scroll_label() const { return scrolls_; }
  QPushButton* attr_button() const { return attr_; }
  QPushButton* material_button() const { return material_; }
  QPushButton* sweep_button() const { return sweep_; }
  QWidget* panel() const { return panel_; }
  // The sweep result popup while it is open.
  RunPopup* result_popup() const { return open_or_null(popup_); }

  void refresh();

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void _connect_services();
  std::int64_t _scrolls_held() const;
  void _set_button(QPushButton* b, const QString& text, bool enabled, const Color& on);
  void _return_to_battle();
  void _on_attr_pressed();
  void _on_sweep_pressed();
  void _show_result();

  Game& game_;
  BattleScene& main_;
  Scaler& scaler_;
  QWidget* panel_ = nullptr;
  QLabel* scrolls_ = nullptr;
  QPushButton* attr_ = nullptr;
  QPushButton* material_ = nullptr;
  QPushButton* sweep_ = nullptr;
  QPointer<RunPopup> popup_;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle::ui
