#include "ui/screens/DungeonScene.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Game.h"
#include "ui/kit/Palette.h"
#include "ui/popups/RunPopup.h"
#include "ui/screens/BattleScene.h"

namespace idle::ui {

namespace {

QString button_style(const Color& bg, double s) {
  return QStringLiteral(
             "QPushButton { color: white; background: %1; border-radius: %2px; }"
             "QPushButton:disabled { color: rgb(190,170,170); }")
      .arg(css_rgb(bg))
      .arg(std::max(1, int(18 * s)));
}
}  // namespace

DungeonScene::DungeonScene(Game& game, BattleScene& main, Scaler& scaler, QWidget* parent)
    : QWidget(parent), game_(game), main_(main), scaler_(scaler) {
  setObjectName(QStringLiteral("Scene_dungeon"));
  // Transparent beyond the panel: the battle view stays visible above it.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addStretch(1);
  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("DungeonPanel"));
  panel_->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(panel_);

  auto* v = new QVBoxLayout(panel_);
  auto* title =
      make_label(scaler_, panel_, QStringLiteral("选择副本"), SCREEN_TITLE_PX, {1, 0.84, 0}, true);
  title->setAlignment(Qt::AlignHCenter);
  v->addWidget(title);
  scrolls_ = make_label(scaler_, panel_, QString(), 44, {0.95, 0.95, 0.95});
  scrolls_->setObjectName(QStringLiteral("DungeonScrolls"));
  scrolls_->setAlignment(Qt::AlignHCenter);
  v->addWidget(scrolls_);

  auto make_button = [&](const QString& text, const char* name) {
    auto* b = new QPushButton(text, panel_);
    b->setObjectName(QString::fromUtf8(name));
    b->setFocusPolicy(Qt::NoFocus);
    scaler_.font(b, 46, true);
    scaler_.fixed(b, 760, 140);
    v->addWidget(b, 0, Qt::AlignHCenter);
    return b;
  };
  attr_ = make_button(QStringLiteral("属性副本"), "Btn_AttrDungeon");
  material_ = make_button(QStringLiteral("材料副本"), "Btn_MaterialDungeon");
  sweep_ = make_button(QString(), "Btn_DungeonSweep");
  _set_button(material_, QStringLiteral("材料副本"), false, palette::BUTTON_DARK_GREEN);
  material_->setToolTip(QStringLiteral("即将开放"));

  scaler_.on_scale([this, v](double s) {
    panel_->setStyleSheet(
        QStringLiteral("#DungeonPanel { background: rgb(24, 28, 44); border-top: %1px "
                       "solid rgb(255,214,0); border-top-left-radius: %2px; "
                       "border-top-right-radius: %2px; }")
            .arg(std::max(1, int(4 * s)))
            .arg(int(30 * s)));
    panel_->setFixedHeight(int(1040 * s));
    v->setContentsMargins(int(60 * s), int(50 * s), int(60 * s), int(60 * s));
    v->setSpacing(int(36 * s));
  });

  connect(attr_, &QPushButton::clicked, this, [this] { _on_attr_pressed(); });
  connect(sweep_, &QPushButton::clicked, this, [this] { _on_sweep_pressed(); });
  _connect_services();
  refresh();
}

DungeonScene::~DungeonScene() = default;

void DungeonScene::_connect_services() {
  // The warehouse is the core's own and lives for the whole run, so one connection at
  // build time is all it takes (clearing first keeps each notice to one refresh).
  connections_.clear();
  auto& wh = game_.get_warehouse();
  connections_.emplace_back(wh.data_changed.connect([this] { refresh(); }));
  connections_.emplace_back(wh.warehouse_refresh_needed.connect([this] { refresh(); }));
  auto& d = game_.dungeon;
  connections_.emplace_back(d.dungeon_entered.connect([this] { refresh(); }));
  connections_.emplace_back(d.dungeon_exited.connect([this] {
    refresh();
    _return_to_battle();
  }));
  connections_.emplace_back(game_.player.stats_changed.connect([this] { refresh(); }));
  // A climb, a rebirth or a hand-back changes what the buttons may do.
  connections_.emplace_back(game_.fight.changed.connect([this] { refresh(); }));
}

std::int64_t DungeonScene::_scrolls_held() const {
  return game_.warehouse.get_item_count_by_name(DungeonSystem::SCROLL_NAME);
}

void DungeonScene::_set_button(QPushButton* b, const QString& text, bool enabled, const Color& on) {
  if (b->text() != text) b->setText(text);
  // The style sheet carries the colour: rewrite it only when the state flips.
  const bool first = b->property("styled").isNull();
  if (first || b->isEnabled() != enabled) {
    b->setEnabled(enabled);
    b->setProperty("styled", true);
    const Color bg = enabled ? on : palette::BUTTON_DARK_RED;
    b->setStyleSheet(button_style(bg, scaler_.scale()));
    if (first)
      scaler_.on_scale([b, this, on](double s) {
        b->setStyleSheet(button_style(b->isEnabled() ? on : palette::BUTTON_DARK_RED, s));
      });
  }
}

void DungeonScene::refresh() {
  const std::int64_t n = _scrolls_held();
  const auto& fight = game_.fight;
  set_text(scrolls_, QStringLiteral("副本卷轴: %1").arg(n));
  _set_button(attr_, QStringLiteral("属性副本"), n > 0 && fight.allows(FightEntry::enter_dungeon),
              palette::BUTTON_DARK_GREEN);

  if (game_.player.get_vip_level() <= 0) {
    _set_button(sweep_, QStringLiteral("扫荡 (VIP1解锁)"), false, palette::BUTTON_BLUE);
  } else if (!fight.allows(FightEntry::dungeon_scan)) {
    _set_button(sweep_, QStringLiteral("战斗中..."), false, palette::BUTTON_BLUE);
  } else if (n <= 0) {
    _set_button(sweep_, QStringLiteral("扫荡 (无卷轴)"), false, palette::BUTTON_BLUE);
  } else {
    const std::int64_t k = std::min(game_.dungeon.get_scan_count(), n);
    _set_button(sweep_, QStringLiteral("扫荡 (%1次)").arg(k), true, palette::BUTTON_BLUE);
  }
}

void DungeonScene::_return_to_battle() {
  main_.switch_to_scene("battle");
  game_.dungeon.return_to_battle();
}

void DungeonScene::_on_attr_pressed() {
  if (_scrolls_held() < 1) {
    game_.toasts.show_error("没有副本卷轴");
    return;
  }
  _return_to_battle();
  game_.dungeon.enter_dungeon();
}

void DungeonScene::_on_sweep_pressed() {
  // A run under way is refused before the VIP check; the sweep itself decides the rest
  // and shows its own toasts.
  if (!game_.fight.admit(FightEntry::dungeon_scan)) return;
  const bool done = game_.dungeon.perform_scan();
  refresh();
  if (done) _show_result();
}

void DungeonScene::_show_result() {
  if (RunPopup* old = result_popup()) old->close_popup();
  const auto lines = DungeonSystem::scan_result_lines(
      game_.dungeon.last_scan(), game_.player.exp_rate(), game_.display.number_style());
  // On the main screen, so it stays in front of whichever screen is shown.
  popup_ = new RunPopup(lines, /*dim_click_closes=*/true, &main_);
  popup_->setObjectName(QStringLiteral("DungeonSweepPopup"));
  popup_->add_button(QStringLiteral("确定"), palette::BUTTON_OK_BLUE);
}

// A left click beside the panel goes back to the battle; the panel keeps its own clicks.
void DungeonScene::mousePressEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton && !panel_->geometry().contains(e->position().toPoint()))
    _return_to_battle();
}

}  // namespace idle::ui
