// The tower screen: the record, the next floor and its boss, and three actions (climb,
// sweep, reset) with the 10-rebirth unlock applied to all three. It shows the tower's
// state, calls TowerSystem for every change, and owns the sweep result and reset popups.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <vector>

#include "platform/Signal.h"
#include "ui/popups/RunPopup.h"
#include "ui/kit/UiKit.h"

namespace idle {
class Game;
}

namespace idle::ui {

class BattleScene;

class TowerScene : public QWidget {
  Q_OBJECT
 public:
  TowerScene(Game& game, BattleScene& main, Scaler& scaler, QWidget* parent);
  ~TowerScene() override;

  QLabel* progress_label() const { return progress_; }
  QLabel* floor_label() const { return floor_; }
  QLabel* foe_label() const { return foe_; }
  QPushButton* enter_button() const { return enter_; }
  QPushButton* sweep_button() const { return sweep_; }
  QPushButton* reset_button() const { return reset_; }
  // The open popups (null when closed).
  RunPopup* result_popup() const { return open_or_null(result_); }
  RunPopup* reset_popup() const { return open_or_null(confirm_); }

  void refresh();

  // The button handlers; a disabled button never calls them, the rules still refuse.
  void _on_enter_pressed();
  void _on_sweep_pressed();
  void _on_reset_pressed();

 private:
  bool _unlocked() const;
  void _set_button(QPushButton* b, const QString& text, bool enabled);
  void _open_reset_confirmation();

  Game& game_;
  BattleScene& main_;
  Scaler& scaler_;
  QWidget* panel_ = nullptr;
  QLabel* progress_ = nullptr;
  QLabel* floor_ = nullptr;
  QLabel* foe_ = nullptr;
  QPushButton* enter_ = nullptr;
  QPushButton* sweep_ = nullptr;
  QPushButton* reset_ = nullptr;
  QPointer<RunPopup> result_;
  QPointer<RunPopup> confirm_;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle::ui
