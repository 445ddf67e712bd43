// The main screen's behaviour: reacting to the services' notifications, the refreshes, the
// function bar and its switching rule, the toggles and the tower exit.
#include "ui/screens/BattleScene.h"

#include <QStackedLayout>

#include "core/Game.h"
#include "core/items/Quality.h"
#include "ui/kit/AttributeDisplay.h"
#include "ui/kit/AutoToggles.h"
#include "ui/kit/DanmakuView.h"
#include "ui/kit/DungeonUI.h"
#include "ui/kit/FighterPanels.h"
#include "ui/kit/FloatingText.h"
#include "ui/kit/Palette.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/screens/AchievementScene.h"
#include "ui/screens/DungeonScene.h"
#include "ui/screens/ExtendScene.h"
#include "ui/screens/PetScene.h"
#include "ui/screens/RebirthScene.h"
#include "ui/screens/SettingScene.h"
#include "ui/screens/ShopPanel.h"
#include "ui/screens/TemperScene.h"
#include "ui/screens/TowerScene.h"
#include "ui/screens/WarehouseScene.h"

namespace idle::ui {

// Defined here, where DungeonUI.h is included, because the class header only forward-declares
// DungeonUI and destroying the unique_ptr to it needs the complete type.
BattleScene::~BattleScene() = default;

namespace {}  // namespace

// No widget is resized here by name. The build methods registered each font, fixed size, placement
// and scale-dependent style with scaler_, so a new widget must be registered there too or it will
// not follow the window.
void BattleScene::set_scale(double scale) { scaler_.apply(scale); }

// Called once by the constructor. Handlers that end in auto&&... ignore the arguments they don't
// need and read the current state from game_ instead, so they depend only on the moment of a
// notification and not on its payload. The connections are kept in connections_, and the handlers
// capture this, so they must not outlive the screen.
void BattleScene::subscribe() {
  auto& pl = game_.player;
  connections_.emplace_back(pl.hp_changed.connect([this](auto&&...) { refresh_hero(); }));
  connections_.emplace_back(pl.level_up.connect([this](auto new_level, auto&&...) {
    refresh_hero();
    refresh_status();
    add_danmaku("升级！当前等级: " + game_.num(new_level), {1, 0.8, 0});
  }));
  connections_.emplace_back(pl.stats_changed.connect([this](auto&&...) { refresh_hero(); }));
  connections_.emplace_back(game_.monster.spawned.connect([this](auto&&...) { refresh_foe(); }));
  connections_.emplace_back(game_.monster.hp_changed.connect([this](auto&&...) { refresh_foe(); }));
  connections_.emplace_back(
      game_.progress.kill_count_changed.connect([this](auto&&...) { refresh_status(); }));
  connections_.emplace_back(game_.progress.boss_unlocked.connect([this](auto&&...) {
    refresh_boss_button();
    game_.info.set_info("挑战BOSS！");
  }));
  // A run, its hand-back, a fallen hero or a rebirth darkens the boss button.
  connections_.emplace_back(game_.fight.changed.connect([this] { refresh_boss_button(); }));
  auto& b = game_.battle;
  // The first argument of _on_hit and _on_heal names the side where the number rises, not the side
  // that acted. The player's attack therefore passes true (over the foe), while the player's
  // healing passes false (over the hero).
  connections_.emplace_back(b.player_attacked.connect(
      [this](std::int64_t damage, bool crit, auto&&...) { _on_hit(true, damage, crit); }));
  connections_.emplace_back(b.monster_attacked.connect(
      [this](std::int64_t damage, bool crit, auto&&...) { _on_hit(false, damage, crit); }));
  connections_.emplace_back(
      b.player_healed.connect([this](std::int64_t n, auto&&...) { _on_heal(false, n); }));
  connections_.emplace_back(
      b.monster_healed.connect([this](std::int64_t n, auto&&...) { _on_heal(true, n); }));
  connections_.emplace_back(game_.info.changed.connect([this](auto&&...) { refresh_info_line(); }));
  connections_.emplace_back(game_.ui_refresh_requested.connect([this](auto&&...) {
    refresh_hero();
    refresh_foe();
    refresh_status();
    attributes_->_refresh_all();
  }));
  auto& d = game_.dungeon;
  connections_.emplace_back(
      d.dungeon_entered.connect([this] { add_danmaku("进入副本！", palette::CYAN); }));
  connections_.emplace_back(
      d.dungeon_exited.connect([this] { add_danmaku("退出副本", palette::CYAN); }));
  // "副本通关！" and "副本失败" are posted by the run itself, once.
  connections_.emplace_back(d.dungeon_monster_died.connect([this](std::int64_t remaining) {
    add_danmaku("副本剩余: " + std::to_string(remaining) + " 只怪物", {0.5, 0.8, 1});
  }));
  auto& t = game_.tower;
  connections_.emplace_back(t.tower_entered.connect([this] {
    add_danmaku("进入千层塔！", palette::RUN_GOLD);
    tower_exit_->show();
    refresh_hero();
    refresh_foe();
    refresh_status();
  }));
  // Leaving, failing and finishing are separate notifications, and each handler hides the exit
  // button that tower_entered showed. A new way for a run to end would have to do the same.
  connections_.emplace_back(t.tower_exited.connect([this] {
    add_danmaku("退出千层塔", palette::RUN_GOLD);
    tower_exit_->hide();
    force_refresh_ui();
  }));
  connections_.emplace_back(t.tower_failed.connect([this](std::int64_t floor) {
    add_danmaku("千层塔失败：第" + std::to_string(floor) + "层", palette::RED);
    tower_exit_->hide();
    force_refresh_ui();
  }));
  connections_.emplace_back(t.tower_finished.connect([this] {
    add_danmaku("🎉 千层塔全部通关！", palette::RUN_GOLD);
    tower_exit_->hide();
    force_refresh_ui();
  }));
  auto& p = game_.pets;
  connections_.emplace_back(p.pet_leveled_up.connect([this](auto&&...) { refresh_pet(); }));
  connections_.emplace_back(p.pet_exp_changed.connect([this](auto&&...) { refresh_pet(); }));
  connections_.emplace_back(p.pet_equipped.connect([this](auto&&...) { refresh_pet(); }));
  connections_.emplace_back(p.pet_unequipped.connect([this](auto&&...) { refresh_pet(); }));
  connections_.emplace_back(p.pet_obtained.connect([this](auto&&...) { refresh_pet(); }));
  connections_.emplace_back(game_.automation.changed.connect([this] { refresh_toggles(); }));
  // A new way of writing figures: everything that shows one redraws.
  connections_.emplace_back(game_.display.changed.connect([this] {
    refresh_hero();
    refresh_foe();
    refresh_status();
    refresh_pet();
    attributes_->_refresh_all();
    // This class holds its child screens as plain QWidget pointers, so the warehouse is told
    // through its own signal that figures must be redrawn.
    game_.warehouse.warehouse_refresh_needed.emit();
  }));
  // A restored or imported save replaced everything at once, the player number included.
  connections_.emplace_back(game_.save_manager.game_restored.connect([this] {
    refresh_pet();
    refresh_player_id();
    refresh_toggles();
    tower_exit_->hide();
  }));
}

// ---- refreshes ----

void BattleScene::refresh_hero() { hero_->refresh(); }
void BattleScene::refresh_foe() { foe_->refresh(); }

void BattleScene::refresh_status() {
  auto& pl = game_.player;
  auto& pr = game_.progress;
  set_text(power_, QStringLiteral("战力 ") + qs(game_.num(pl.get_power())));
  set_text(kill_text_,
           QStringLiteral("击杀进度: %1/%2").arg(pr.current_kills).arg(pr.needed_kills));
  // The kill bar takes a percentage: 3 kills of 10 gives 30.0. The test for a positive target
  // prevents a division by zero and shows an empty bar instead.
  kill_bar_->set_value(
      pr.needed_kills > 0 ? 100.0 * double(pr.current_kills) / double(pr.needed_kills) : 0.0);
  // The button depends on progress as well as on the fight, so each status refresh re-evaluates
  // it.
  refresh_boss_button();
  set_text(diamonds_, QStringLiteral("钻石: ") + qs(game_.num(pl.get_diamond())));
}

void BattleScene::refresh_boss_button() {
  // Lit while the boss is unlocked and the fight would take the challenge now.
  const bool on =
      game_.progress.is_boss_available && game_.fight.allows(FightEntry::challenge_boss);
  // Touches the widget only when the state really changes, because this runs on every kill count
  // change and every fight change.
  if (boss_button_->isEnabled() != on) boss_button_->setEnabled(on);
}

// Without an equipped pet the panel gets a null pointer. Otherwise the record is condensed into a
// PetLine that lives on this stack frame, so the pointer given to the panel is valid only during
// the call.
void BattleScene::refresh_pet() {
  const PetRecord* pet = game_.pets.get_equipped_pet();
  if (!pet) {
    pet_->refresh(nullptr);
    return;
  }
  const std::int64_t needed = PetSystem::get_pet_exp_needed(pet->level);
  PetLine line;
  line.name = pet->name;
  line.level = pet->level;
  // A fraction from 0 to 1, unlike the kill bar's percentage: 50 experience of 200 needed gives
  // 0.25. A needed amount of zero or less counts as no progress.
  line.progress = needed > 0 ? double(pet->exp) / double(needed) : 0.0;
  // The quality "神" has its own pink here, and the other qualities take their colour from
  // PetSystem.
  line.color = pet->quality == "神" ? Color{1.0, 0.4, 0.8} : PetSystem::get_pet_color(pet->quality);
  line.style = game_.display.number_style();
  pet_->refresh(&line);
}

void BattleScene::refresh_info_line() {
  const QString text = qs(game_.info.text());
  set_text(info_, text);
  // An empty message hides the label, but its size policy keeps its place, so the rest of the row
  // does not move.
  info_->setVisible(!text.isEmpty());
}

void BattleScene::refresh_player_id() {
  // Written with QString::number and not game_.num, so the number appears in full digits whatever
  // number style the display uses.
  set_text(player_id_, QStringLiteral("ID: #") + QString::number(game_.player.player_id()));
}

void BattleScene::_on_data_loaded() { refresh_player_id(); }

void BattleScene::force_refresh_ui() { game_.force_refresh_ui(); }

Warehouse& BattleScene::get_warehouse() { return game_.get_warehouse(); }

void BattleScene::add_danmaku(const std::string& text, Color color) {
  game_.add_danmaku(text, color);
}

// ---- rising numbers ----

QPointF BattleScene::hero_anchor() const {
  // mapTo yields pixels within this screen, and dividing by the scale turns them into canvas
  // units, which the floating layer expects. At scale 0.5 a panel whose left edge is at pixel 25
  // gives x = 50.
  return QPointF(hero_->mapTo(this, QPoint(0, 0))) / scaler_.scale();
}
QPointF BattleScene::foe_anchor() const {
  return QPointF(foe_->mapTo(this, QPoint(0, 0))) / scaler_.scale();
}

void BattleScene::_on_hit(bool on_foe, std::int64_t damage, bool critical) {
  // While another screen is open the layer is switched off by switch_to_scene, so the hit is
  // dropped here before any position or text is worked out.
  if (!floating_.is_enabled()) return;
  const QPointF at = on_foe ? foe_anchor() : hero_anchor();
  // Tested before the critical flag, so a hit of zero or less shows as a dodge even when it is
  // marked critical.
  if (damage <= 0) {
    floating_.show_dodge(at);
  } else if (critical) {
    floating_.show_damage(QStringLiteral("暴击! ") + qs(game_.num(damage)), at, true);
  } else {
    floating_.show_damage(qs(game_.num(damage)), at, false);
  }
}

void BattleScene::_on_heal(bool on_foe, std::int64_t amount) {
  if (!floating_.is_enabled()) return;
  floating_.show_heal(QStringLiteral("+") + qs(game_.num(amount)),
                      on_foe ? foe_anchor() : hero_anchor());
}

// ---- frames ----

void BattleScene::on_frame() {
  // Both deferred steps compare frame numbers with a strict "greater than", so neither can run in
  // the frame that requested it. A switch made at frame 120 is left alone at 120 and shown at 121.
  const std::uint64_t frame = game_.scheduler.frame_count();
  if (startup_pending_ && frame > startup_frame_) {
    startup_pending_ = false;
    refresh_pet();
    refresh_player_id();
  }
  if (!pending_show_.empty() && frame > pending_frame_) {
    // The exchange empties pending_show_ before the screen is shown, so the step runs once and a
    // switch requested while showing is not wiped out afterwards.
    const std::string name = std::exchange(pending_show_, {});
    if (name != "battle" && name == current_scene_name_) {
      if (QWidget* s = scene(name)) {
        s->show();
        // All screens share the same area in a stack that can show several at once, so the opened
        // one must be lifted above the battle view.
        s->raise();
      }
    }
  }
}

// ---- switching ----

QWidget* BattleScene::scene(const std::string& name) const {
  const auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second;
}

QWidget* BattleScene::current_view() const {
  QWidget* view = current_scene_name_ == "battle" ? battle_view_ : scene(current_scene_name_);
  // isVisible also requires every ancestor to be visible, so this is null as well while the window
  // itself is not shown.
  return view && view->isVisible() ? view : nullptr;
}

// Returns the existing screen if there is one; otherwise it builds the screen under the battle
// view's parent, so it covers the upper regions and leaves the function bar free. That parent owns
// the widget, and scenes_ only refers to it. A new screen needs a line here and, to be reachable
// by button, an entry in the function bar's table.
QWidget* BattleScene::ensure_scene(const std::string& name) {
  if (QWidget* s = scene(name)) return s;
  QWidget* host = battle_view_->parentWidget();
  QWidget* s = nullptr;
  if (name == "warehouse") s = new WarehouseScene(game_, scaler_, this, host);
  if (name == "shop") {
    auto* shop = new ShopPanel(game_, scaler_, host);
    shop->on_close = [this] { switch_to_scene("battle"); };
    s = shop;
  }
  if (name == "dungeon") s = new DungeonScene(game_, *this, scaler_, host);
  if (name == "tower") s = new TowerScene(game_, *this, scaler_, host);
  if (name == "pet") s = new PetScene(game_, scaler_, this, host);
  if (name == "setting") s = new SettingScene(game_, scaler_, this, host);
  if (name == "rebirth") s = new RebirthScene(game_, scaler_, this, host);
  if (name == "temper") s = new TemperScene(game_, scaler_, host);
  if (name == "extend") s = new ExtendScene(game_, scaler_, host);
  if (name == "achievement") s = new AchievementScene(game_, scaler_, host);
  if (s == nullptr) return nullptr;  // not a screen of this game
  upper_stack_->addWidget(s);
  s->hide();  // created hidden, then shown by the switch
  scenes_[name] = s;
  return s;
}

void BattleScene::switch_to_scene(const std::string& name) {
  if (name == current_scene_name_) return;
  // Made before anything is hidden, so an unknown name leaves the open screen and the floating
  // numbers as they were.
  if (name != "battle" && !ensure_scene(name)) return;  // not a screen of this game
  floating_.set_enabled(name == "battle");
  for (auto& [n, s] : scenes_) s->hide();
  current_scene_name_ = name;
  // The battle view is the main screen itself: it shows once the others are hidden.
  pending_show_ = name;
  // A second switch before the next frame overwrites both pending values, so only the last
  // requested screen appears.
  pending_frame_ = game_.scheduler.frame_count();
}

void BattleScene::_on_function_pressed(const std::string& name) {
  if (name != "battle") floating_.clear_all();
  // Neither run screen opens while a run is going on. The tower is checked first, and the toast
  // names the run that blocks the press.
  if (name == "dungeon" || name == "tower") {
    if (game_.tower.is_in_tower()) {
      game_.toasts.show_info("已在千层塔中");
      return;
    }
    if (game_.dungeon.is_in_dungeon()) {
      game_.toasts.show_info("已在副本中");
      return;
    }
  }
  if (name == "battle" && current_scene_name_ == "battle") return;
  switch_to_scene(name);
}

void BattleScene::_on_setting_pressed() { switch_to_scene("setting"); }

// Nothing is checked here, because refresh_boss_button keeps the button disabled while the
// challenge would not be accepted.
void BattleScene::_on_boss_pressed() { game_.battle.challenge_boss(); }

// ---- tower exit ----

void BattleScene::_on_tower_exit_pressed() {
  // A non-null tower_confirm_ means the question is already open, so repeated presses cannot stack
  // a second overlay.
  if (!game_.tower.is_in_tower() || tower_confirm_) return;
  tower_confirm_ = new ConfirmOverlay(
      QStringLiteral("⚠️ 确认退出"),
      {QStringLiteral("退出千层塔将回到主游戏"), QStringLiteral("当前层进度将丢失，确定退出吗？")},
      QStringLiteral("确认退出"), QStringLiteral("取消"), this);
  tower_confirm_->on_confirm = [this] {
    // Both answers must clear the pointer. If it stayed set, the guard above would ignore every
    // later press, and tower_confirmation() would still hand out the answered overlay.
    tower_confirm_ = nullptr;
    game_.tower.leave_tower();
    tower_exit_->hide();
    game_.toasts.show_info("已退出千层塔");
  };
  tower_confirm_->on_cancel = [this] { tower_confirm_ = nullptr; };
}

// ---- toggles ----
// The rules live in the automation service; the toggles show what it holds.

void BattleScene::_on_auto_toggled(bool on) { game_.automation.set_auto_challenge(on); }

void BattleScene::_on_auto_decompose_toggled(bool on) { game_.automation.set_auto_decompose(on); }

void BattleScene::_on_decompose_quality_toggled(const std::string& quality, QWidget* toggle) {
  // The cast is unchecked: the widget must be a ToggleButton, which holds for the single caller,
  // the on_quality callback in build_status_bar.
  game_.automation.set_decompose_quality(quality, static_cast<ToggleButton*>(toggle)->is_on());
  // Redraws from the service, so the toggles show what it actually holds and not merely what was
  // pressed.
  refresh_toggles();
}

void BattleScene::_on_auto_rebirth_toggled(bool on) { game_.automation.set_auto_rebirth(on); }

void BattleScene::restore_toggles() {
  // game_.start() has had the automation service take the saved states; show them.
  refresh_toggles();
}

// Data flows one way here, from the automation service to the widgets, while presses go to the
// service through the setters above.
void BattleScene::refresh_toggles() {
  const auto& a = game_.automation;
  ToggleButton* auto_toggle = toggles_->auto_toggle();
  auto_toggle->set_on(a.auto_toggle_on());
  const QString caption = qs(a.auto_caption());
  if (auto_toggle->text() != caption) auto_toggle->setText(caption);
  toggles_->decompose_toggle()->set_on(a.decompose_toggle_on());
  toggles_->rebirth_toggle()->set_on(a.rebirth_toggle_on());
  // The toggle index is the position in ORDINARY_QUALITIES, so the quality toggles must be built
  // in that same order.
  for (std::size_t i = 0; i < ORDINARY_QUALITIES.size(); ++i)
    toggles_->quality_toggle(int(i))->set_on(a.quality_toggle_on(ORDINARY_QUALITIES[i].name));
}

}  // namespace idle::ui
