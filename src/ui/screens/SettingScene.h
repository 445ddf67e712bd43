// The settings screen: renaming the hero (free the first time, then for diamonds) and the
// VIP overview. The rename rules and the button's state come from the core.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "core/Color.h"
#include "core/feedback/NumberFormat.h"
#include "platform/Signal.h"
#include "ui/kit/UiKit.h"
#include "ui/popups/SaveManagerPopup.h"
#include "ui/popups/StatisticsPopup.h"
#include "ui/popups/VipOverviewPopup.h"

namespace idle {
class Game;
}

namespace idle::ui {

class SettingScene : public QWidget {
  Q_OBJECT
 public:
  // `popup_host` is the whole main screen: the VIP overview's dimming layer covers it.
  SettingScene(Game& game, Scaler& scaler, QWidget* popup_host, QWidget* parent);
  ~SettingScene() override;

  QLabel* title_label() const { return title_; }
  QLineEdit* name_input() const { return input_; }
  QPushButton* rename_button() const { return rename_; }
  QLabel* status_label() const { return status_; }
  QPushButton* vip_button() const { return vip_; }
  QLabel* tip_label() const { return tip_; }
  VipOverviewPopup* vip_overview() const { return overview_; }
  // "数字显示:" with "完整" and "万/亿"; the one in use has a gold frame.
  QPushButton* number_button(NumberStyle style) const {
    return style == NumberStyle::wan_yi ? number_wan_yi_ : number_full_;
  }
  QPushButton* statistics_button() const { return statistics_; }
  StatisticsPopup* statistics_popup() const { return stats_popup_; }
  QPushButton* save_manager_button() const { return saves_; }
  SaveManagerPopup* save_manager() const { return save_popup_; }
  Color rename_text_color() const { return rename_color_; }

  void open_vip_overview();
  void open_statistics();
  void open_save_manager();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // The rename button and input from the rename cost and diamonds; empties the input.
  void reset_rename();
  void set_vip_button();
  void apply_button_styles(double s);
  void style_number_buttons(double s);
  void _on_number_style_pressed(NumberStyle style);
  void _on_rename_pressed();
  void _on_input_edited(const QString& text);

  Game& game_;
  Scaler& scaler_;
  QWidget* popup_host_;
  QLabel* title_;
  QLineEdit* input_;
  QPushButton* rename_;
  QLabel* status_;
  QPushButton* vip_;
  QPushButton* saves_;
  QLabel* tip_;
  QPushButton* number_full_;
  QPushButton* number_wan_yi_;
  QPushButton* statistics_;
  Color rename_color_;
  Color vip_color_;
  QPointer<VipOverviewPopup> overview_;
  QPointer<StatisticsPopup> stats_popup_;
  QPointer<SaveManagerPopup> save_popup_;
  ScopedConnection restored_conn_;
  ScopedConnection stats_conn_;
};

}  // namespace idle::ui
