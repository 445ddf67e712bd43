/*
 * Presents the tower's progress and offers climbing, sweeping and resetting, each allowed only
 * after enough rebirths. Signals from the tower, the rebirth system and the fight lead to refresh,
 * which recomputes every label and button from the current game state. The button handlers check
 * the rules again, call TowerSystem and report through toasts, popups or the main screen. The
 * popups are children of the main screen and are held by guarded pointers, so closing one leaves
 * no dangling reference here.
 */
#include "ui/screens/TowerScene.h"

#include <QVBoxLayout>

#include <algorithm>

#include "core/Game.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PhraseText.h"
#include "ui/popups/RunPopup.h"
#include "ui/screens/BattleScene.h"

namespace idle::ui {

namespace {

// The two-string arg call fills %1 and %2 in one pass, and the next call fills %3. The disabled
// rule needs its own colours, since refresh shows locked or used-up actions by disabling the
// buttons.
QString button_style(double s) {
  return QStringLiteral(
             "QPushButton { color: white; background: %1; border-radius: %3px; }"
             "QPushButton:disabled { color: rgb(170,170,180); background: %2; }")
      .arg(css_rgb(palette::BUTTON_BLUE), css_rgb(palette::BUTTON_GREY))
      .arg(std::max(1, int(18 * s)));
}
}  // namespace

TowerScene::TowerScene(Game& game, BattleScene& main, Scaler& scaler, QWidget* parent)
    : QWidget(parent), game_(game), main_(main), scaler_(scaler) {
  setObjectName(QStringLiteral("Scene_tower"));
  // Transparent beyond the panel: the battle view stays visible above it.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The stretch takes the spare height above the panel, which pushes the fixed-height panel to the
  // bottom edge.
  outer->addStretch(1);
  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("TowerPanel"));
  panel_->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(panel_);

  auto* v = new QVBoxLayout(panel_);
  // Returns the label it was given, so a label can be created, placed and stored in a member in
  // one expression. The layout order is the order of these calls.
  auto centred = [&](QLabel* l) {
    l->setAlignment(Qt::AlignHCenter);
    v->addWidget(l);
    return l;
  };
  centred(
      make_label(scaler_, panel_, QStringLiteral("🏰 千层塔"), SCREEN_TITLE_PX, {1, 0.84, 0}, true));
  progress_ = centred(make_label(scaler_, panel_, QString(), 44, {0.95, 0.95, 0.95}));
  floor_ = centred(make_label(scaler_, panel_, QString(), 44, palette::WHITE, true));
  foe_ = centred(make_label(scaler_, panel_, QString(), 40, {1, 0.55, 0.45}));

  auto make_button = [&](const char* name) {
    auto* b = new QPushButton(panel_);
    b->setObjectName(QString::fromUtf8(name));
    b->setFocusPolicy(Qt::NoFocus);
    scaler_.font(b, 44, true);
    scaler_.fixed(b, 760, 130);
    v->addWidget(b, 0, Qt::AlignHCenter);
    return b;
  };
  enter_ = make_button("Btn_TowerEnter");
  sweep_ = make_button("Btn_TowerSweep");
  reset_ = make_button("Btn_TowerReset");

  auto* tip = make_phrase_label(
      scaler_, panel_, QStringLiteral("💡 进入后自动战斗，直到失败或通关，关闭界面返回主游戏"), 32,
      {0.7, 0.7, 0.75});
  centred(tip);

  scaler_.on_scale([this, v](double s) {
    panel_->setStyleSheet(
        QStringLiteral("#TowerPanel { background: rgb(24, 28, 44); border-top: %1px "
                       "solid rgb(255,214,0); border-top-left-radius: %2px; "
                       "border-top-right-radius: %2px; }")
            .arg(std::max(1, int(4 * s)))
            .arg(int(30 * s)));
    panel_->setFixedHeight(int(1240 * s));
    v->setContentsMargins(int(60 * s), int(46 * s), int(60 * s), int(50 * s));
    v->setSpacing(int(26 * s));
    for (QPushButton* b : {enter_, sweep_, reset_}) b->setStyleSheet(button_style(s));
  });

  connect(enter_, &QPushButton::clicked, this, [this] { _on_enter_pressed(); });
  connect(sweep_, &QPushButton::clicked, this, [this] { _on_sweep_pressed(); });
  connect(reset_, &QPushButton::clicked, this, [this] { _on_reset_pressed(); });

  auto& t = game_.tower;
  connections_.emplace_back(t.tower_entered.connect([this] { refresh(); }));
  // Leaving the tower also changes what the main screen shows, so that is redrawn too, after this
  // panel.
  connections_.emplace_back(t.tower_exited.connect([this] {
    refresh();
    main_.force_refresh_ui();
  }));
  // The generic parameters accept whatever values the signal carries; they are ignored because
  // refresh reads the state afresh.
  connections_.emplace_back(t.tower_failed.connect([this](auto&&...) { refresh(); }));
  connections_.emplace_back(t.floor_cleared.connect([this](auto&&...) { refresh(); }));
  connections_.emplace_back(t.tower_finished.connect([this] {
    refresh();
    game_.toasts.show_success("🎉 千层塔全部通关！");
  }));
  // A tenth rebirth renews the allowance, even while this screen is hidden.
  connections_.emplace_back(game_.rebirth.tower_data_refreshed.connect([this] { refresh(); }));
  // A dungeon run or a rebirth darkens the buttons while it lasts.
  connections_.emplace_back(game_.fight.changed.connect([this] { refresh(); }));
  refresh();
}

TowerScene::~TowerScene() = default;

// Asked anew on each use instead of being stored, so a rebirth takes effect at the next refresh or
// press.
bool TowerScene::_unlocked() const {
  return game_.player.rebirth_count() >= TowerSystem::UNLOCK_REBIRTHS;
}

// refresh runs on many signals, so the button is touched only when its text or state really
// differs, which avoids needless repaints.
void TowerScene::_set_button(QPushButton* b, const QString& text, bool enabled) {
  if (b->text() != text) b->setText(text);
  if (b->isEnabled() != enabled) b->setEnabled(enabled);
}

void TowerScene::refresh() {
  const auto& t = game_.tower;
  const std::int64_t h = t.highest_floor();
  const std::int64_t m = TowerSystem::MAX_FLOOR;
  // Uses >= so that a record beyond the last floor also counts as finished and no floor past the
  // maximum is offered.
  const bool done = h >= m;
  set_text(progress_, QStringLiteral("通关进度: %1 / %2 层").arg(h).arg(m));
  if (done) {
    set_text(floor_, QStringLiteral("🎉 已通关全部 %1 层！").arg(m));
    set_label_color(floor_, palette::RUN_GOLD);
    set_text(foe_, QStringLiteral("恭喜通关！"));
  } else {
    // With a record of 12 the next floor is 13, and the monster level shown is 13 ×
    // LEVEL_PER_FLOOR. A record of 0 gives floor 1.
    const std::int64_t n = h + 1;
    set_text(floor_, QStringLiteral("下一层: 第 %1 层").arg(n));
    set_label_color(floor_, palette::WHITE);
    set_text(foe_, QStringLiteral("怪物等级: Lv.%1 (BOSS)").arg(n * TowerSystem::LEVEL_PER_FLOOR));
  }

  const QString locked = QStringLiteral("🔒 10转解锁");
  // The lock comes before the other button rules and returns early, so none of them can enable a
  // button again. The progress labels above are already up to date at this point.
  if (!_unlocked()) {
    for (QPushButton* b : {enter_, sweep_, reset_}) _set_button(b, locked, false);
    return;
  }
  const auto& fight = game_.fight;
  // The fight check comes first: during another run even a finished tower shows the waiting text,
  // not the trophy.
  if (!fight.allows(FightEntry::enter_tower))
    _set_button(enter_, QStringLiteral("⏳ 战斗中..."), false);
  else if (done)
    _set_button(enter_, QStringLiteral("🏆 已通关"), false);
  else
    _set_button(enter_, QStringLiteral("⚔️ 进入挑战"), true);

  const std::int64_t sweeps_left = t.get_scans_left();
  // No cleared floor means nothing to sweep, and this is tested before the allowance so the player
  // sees the real reason. With sweeps left the count stays visible even when the fight forbids
  // sweeping; only the enabled state changes.
  if (h == 0)
    _set_button(sweep_, QStringLiteral("📦 扫荡 (未通关)"), false);
  else if (sweeps_left > 0)
    _set_button(sweep_, QStringLiteral("📦 扫荡 (%1 次)").arg(sweeps_left),
                fight.allows(FightEntry::tower_scan));
  else
    _set_button(sweep_, QStringLiteral("📦 已用完"), false);

  const std::int64_t resets_left = t.get_resets_left();
  const std::int64_t resets = t.get_resets_allowed();
  // A reset is offered only once the sweeps are used up, while resets remain and the fight allows
  // it. The count is held at zero for display: -1 left of 3 reads 0/3, and the test on resets_left
  // keeps the button disabled.
  _set_button(
      reset_,
      QStringLiteral("🔄 重置 (%1/%2)").arg(std::max<std::int64_t>(resets_left, 0)).arg(resets),
      sweeps_left <= 0 && resets_left > 0 && fight.allows(FightEntry::tower_reset));
}

void TowerScene::_on_enter_pressed() {
  // The handlers are public and can be called without a click, so they can't rely on the button
  // being disabled.
  if (!_unlocked()) {
    game_.toasts.show_error("未解锁", "需要10转后才能进入千层塔");
    return;
  }
  // A climb already under way is left alone, with no message and no change of screen.
  if (game_.tower.is_in_tower()) return;
  game_.tower.enter_tower();
  main_.switch_to_scene("battle");
}

void TowerScene::_on_sweep_pressed() {
  if (!_unlocked()) {
    game_.toasts.show_error("未解锁", "需要10转后才能扫荡");
    return;
  }
  // The sweep happens in this call; everything after it only reports the result. On failure the
  // reason from TowerSystem is shown and no popup opens.
  const TowerScanResult r = game_.tower.scan_tower();
  if (!r.success) {
    game_.toasts.show_error("扫荡失败", r.reason);
    return;
  }
  // An earlier result is closed first, so sweeping twice doesn't stack popups and result_ refers
  // to the latest one.
  if (RunPopup* old = result_popup()) old->close_popup();
  // On the main screen, so it stays in front of whichever screen is shown; only its
  // button closes it.
  result_ = new RunPopup(TowerSystem::scan_result_lines(r), /*dim_click_closes=*/false, &main_);
  result_->setObjectName(QStringLiteral("TowerSweepPopup"));
  result_->add_button(QStringLiteral("确定"), palette::BUTTON_BLUE);
  refresh();
  main_.add_danmaku(TowerSystem::scan_message(r), palette::RUN_GOLD);
}

void TowerScene::_on_reset_pressed() {
  if (!_unlocked()) {
    game_.toasts.show_error("未解锁", "需要10转后才能使用");
    return;
  }
  const auto& t = game_.tower;
  const std::int64_t sweeps_left = t.get_scans_left();
  // Remaining sweeps are checked before the reset limit, so a player with both sweeps left and no
  // resets is told about the sweeps.
  if (sweeps_left > 0) {
    game_.toasts.show_info(QStringLiteral("还有 %1 次扫荡次数").arg(sweeps_left).toStdString());
    return;
  }
  const std::int64_t resets = t.get_resets_allowed();
  if (game_.player.get_tower_reset_count() >= resets) {
    game_.toasts.show_error("重置次数已达上限",
                            QStringLiteral("当前上限: %1 次").arg(resets).toStdString());
    return;
  }
  _open_reset_confirmation();
}

void TowerScene::_open_reset_confirmation() {
  // A second press while the question is open does nothing, which keeps confirm_ pointing at the
  // one on screen.
  if (reset_popup() != nullptr) return;
  const auto& t = game_.tower;
  const std::int64_t scrolls =
      game_.warehouse.get_item_count_by_name(TowerSystem::RESET_SCROLL_NAME);
  // These lines are built once, when the popup opens, and the counts in them don't follow later
  // changes.
  const std::vector<ResultLine> lines = {
      {"🔄 重置扫荡", {1, 0.84, 0}},
      {"消耗 塔重置卷 × 1 增加 1 次扫荡", {0.95, 0.95, 0.95}},
      {QStringLiteral("塔重置卷: %1 个  |  剩余重置: %2/%3 次")
           .arg(scrolls)
           .arg(t.get_resets_left())
           .arg(t.get_resets_allowed())
           .toStdString(),
       {0.7, 0.85, 1}},
  };
  confirm_ = new RunPopup(lines, /*dim_click_closes=*/true, &main_);
  confirm_->setObjectName(QStringLiteral("TowerResetPopup"));
  // The reset is requested only from this button, and reset_scan_count works on the state at that
  // moment, not on the numbers shown in the text. Having no scrolls doesn't stop the popup from
  // opening.
  confirm_->add_button(QStringLiteral("确认重置"), palette::BUTTON_GREEN, [this] {
    game_.tower.reset_scan_count();
    refresh();
  });
  confirm_->add_button(QStringLiteral("取消"), palette::BUTTON_SLATE);
}

}  // namespace idle::ui
