// The main screen: status bar, message bar, the fight, the attribute block and the
// function bar that opens every other screen. It is the only screen that is ever current;
// the others are its children, created on first use and shown one at a time above the
// function bar. It follows the game through notifications, never by polling.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "platform/Signal.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UiKit.h"

class QStackedLayout;

namespace idle {
class Game;
class Warehouse;
}  // namespace idle

namespace idle::ui {

class AttributeDisplay;
class AutoToggles;
class ConfirmOverlay;
class DanmakuView;
class DungeonUI;
class FloatingText;
class FoePanel;
class HeroPanel;
class HpBar;
class PetPanel;

// The fight area's background: the battle picture stretched over the area, or a plain dark
// fill when it is missing. The scaled picture is kept until the size changes.
class FightArea : public QWidget {
  Q_OBJECT
 public:
  explicit FightArea(QWidget* parent);
  bool has_picture() const { return !source_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QPixmap source_;
  QPixmap scaled_;
};

class BattleScene : public QWidget {
  Q_OBJECT
 public:
  // `floating` is the rising-numbers layer above every screen (owned by the window).
  BattleScene(Game& game, FloatingText& floating, QWidget* parent);
  ~BattleScene() override;

  // The window's scale (window height / 2340): every font and fixed size follows it.
  void set_scale(double scale);
  double scale() const { return scaler_.scale(); }
  // After every frame: deferred steps that wait one frame.
  void on_frame();

  // The operations other screens and services use. The warehouse is the core's, which
  // always exists; the warehouse screen is its view.
  Warehouse& get_warehouse();
  void add_danmaku(const std::string& text, Color color = palette::MESSAGE_GREEN);
  void force_refresh_ui();
  // Shows the named screen ("battle" closes the others); a name that is no screen of the
  // game does nothing.
  void switch_to_scene(const std::string& name);

  const std::string& current_scene_name() const { return current_scene_name_; }
  // A child screen, or null before its first use.
  QWidget* scene(const std::string& name) const;
  // The label of the dungeon progress box ("副本: 0/11"), for the dungeon progress display;
  // show or hide the box with `dungeon_box()`.
  QLabel* dungeon_progress_label() const { return dungeon_label_; }
  QWidget* dungeon_box() const { return dungeon_box_; }

  // Views, for tests and the screens that follow.
  HeroPanel* hero_panel() const { return hero_; }
  FoePanel* foe_panel() const { return foe_; }
  PetPanel* pet_panel() const { return pet_; }
  AttributeDisplay* attributes() const { return attributes_; }
  DanmakuView* message_bar() const { return danmaku_; }
  AutoToggles* toggles() const { return toggles_; }
  FightArea* fight_area() const { return fight_area_; }
  QLabel* power_label() const { return power_; }
  QLabel* info_label() const { return info_; }
  QLabel* kill_label() const { return kill_text_; }
  HpBar* kill_bar() const { return kill_bar_; }
  QPushButton* boss_button() const { return boss_button_; }
  QLabel* diamond_label() const { return diamonds_; }
  QLabel* player_id_label() const { return player_id_; }
  QPushButton* tower_exit_button() const { return tower_exit_; }
  QPushButton* setting_button() const { return setting_button_; }
  QPushButton* function_button(const QString& object_name) const;
  // The function bar's buttons in their order (仓库 … 拓展, 成就): the keys 1 to 9, then 0.
  const std::vector<QPushButton*>& function_buttons_in_order() const { return function_order_; }
  QWidget* function_bar() const { return function_bar_; }
  // What covers the area above the function bar now: the battle view or the open screen
  // (null in the frame between a switch and its screen's showing).
  QWidget* current_view() const;
  ConfirmOverlay* tower_confirmation() const { return tower_confirm_; }

  // Top-left corners of the fighters' panels in logical canvas units.
  QPointF hero_anchor() const;
  QPointF foe_anchor() const;

  // The player number, whichever comes first: the save's arrival or this screen.
  void _on_data_loaded();

 private:
  // Start-up, in order.
  void build_status_bar(QWidget* region);
  void build_message_bar(QWidget* region);
  void build_fight_area(QWidget* region);
  void build_attribute_block(QWidget* region);
  void build_dungeon_box(QWidget* region);
  void build_function_bar(QWidget* region);
  void subscribe();
  void restore_toggles();
  void refresh_toggles();

  // Refreshes.
  void refresh_hero();
  void refresh_foe();
  void refresh_status();
  void refresh_boss_button();
  void refresh_pet();
  void refresh_info_line();
  void refresh_player_id();

  // Function bar and status bar controls.
  void _on_function_pressed(const std::string& name);
  void _on_boss_pressed();
  void _on_setting_pressed();
  void _on_tower_exit_pressed();
  void _on_auto_toggled(bool on);
  void _on_auto_decompose_toggled(bool on);
  void _on_decompose_quality_toggled(const std::string& quality, QWidget* toggle);
  void _on_auto_rebirth_toggled(bool on);

  // Switching: the screen is made on first use; it shows a frame after the others hide.
  QWidget* ensure_scene(const std::string& name);

  // Battle notifications as rising numbers.
  void _on_hit(bool on_foe, std::int64_t damage, bool critical);
  void _on_heal(bool on_foe, std::int64_t amount);

  Game& game_;
  FloatingText& floating_;
  Scaler scaler_;

  QStackedLayout* upper_stack_ = nullptr;
  QWidget* battle_view_ = nullptr;
  QLabel* power_ = nullptr;
  QLabel* info_ = nullptr;
  QLabel* kill_text_ = nullptr;
  HpBar* kill_bar_ = nullptr;
  QPushButton* boss_button_ = nullptr;
  QLabel* diamonds_ = nullptr;
  QLabel* player_id_ = nullptr;
  QPushButton* setting_button_ = nullptr;
  AutoToggles* toggles_ = nullptr;
  DanmakuView* danmaku_ = nullptr;
  FightArea* fight_area_ = nullptr;
  HeroPanel* hero_ = nullptr;
  FoePanel* foe_ = nullptr;
  PetPanel* pet_ = nullptr;
  QPushButton* tower_exit_ = nullptr;
  ConfirmOverlay* tower_confirm_ = nullptr;
  AttributeDisplay* attributes_ = nullptr;
  QWidget* dungeon_box_ = nullptr;
  QLabel* dungeon_label_ = nullptr;
  std::unique_ptr<DungeonUI> dungeon_ui_;
  std::map<QString, QPushButton*> function_buttons_;
  std::vector<QPushButton*> function_order_;
  QWidget* function_bar_ = nullptr;

  std::string current_scene_name_ = "battle";
  std::map<std::string, QWidget*> scenes_;
  // A switch waiting for the next frame to show its screen.
  std::string pending_show_;
  std::uint64_t pending_frame_ = 0;
  // Deferred start-up steps (pet panel, player number) one frame after start-up.
  std::uint64_t startup_frame_ = 0;
  bool startup_pending_ = true;

  std::vector<ScopedConnection> connections_;
};

}  // namespace idle::ui
