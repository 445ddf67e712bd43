// The rebirth screen ("转生"): counts and the permanent bonus, twelve allocation rows, the
// allocation summary, the rebirth button with its 10-second cooldown and the point reset.
// The rules live in RebirthSystem; this screen renders them and opens the two popups.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "platform/Signal.h"
#include "ui/kit/GrowthWidgets.h"
#include "ui/kit/UiKit.h"

namespace idle {
class Game;
}

namespace idle::ui {

class ConfirmOverlay;

class RebirthScene : public QWidget {
  Q_OBJECT
 public:
  // `popup_host` is the widget the popups dim (the whole main screen).
  RebirthScene(Game& game, Scaler& scaler, QWidget* popup_host, QWidget* parent);
  ~RebirthScene() override;

  void refresh();

  QPushButton* rebirth_button() const { return rebirth_button_; }
  QPushButton* reset_button() const { return reset_button_; }
  const AttrRow& row(const std::string& key) const { return rows_.at(key); }
  SummaryGrid* summary() const { return summary_; }
  QLabel* count_label() const { return count_; }
  QLabel* points_label() const { return points_; }
  QLabel* bonus_label(int i) const { return bonus_[i]; }
  // The popup that is open now, or null.
  ConfirmOverlay* popup() const { return popup_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void _on_add_pressed(const std::string& key);
  void _on_rebirth_pressed();
  void _on_reset_pressed();
  void _on_cooldown_finished();
  void refresh_rebirth_button();
  void open_popup(const std::vector<std::string>& lines, const QString& confirm);

  Game& game_;
  Scaler& scaler_;
  QWidget* popup_host_;
  QPointer<ConfirmOverlay> popup_;

  QLabel* count_ = nullptr;
  QLabel* points_ = nullptr;
  QLabel* bonus_[2] = {nullptr, nullptr};
  std::map<std::string, AttrRow> rows_;
  SummaryGrid* summary_ = nullptr;
  QPushButton* rebirth_button_ = nullptr;
  QPushButton* reset_button_ = nullptr;

  // Redraws the cooldown caption each second while the cooldown runs.
  TimerId countdown_timer_ = 0;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle::ui
