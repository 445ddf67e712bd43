/*
 * Shows the recycle points and one buying row per entry of the recycle table, with a summary
 * below. A press on a row goes to the recycle system with the typed text, and the screen then
 * redraws from the game's state. The same refresh() runs when the player's stats change and on
 * each showing. Closing only hides the widget, so its rows and handlers stay in place.
 */
#include "ui/screens/RecycleScene.h"

#include <QVBoxLayout>

#include "core/Game.h"
#include "ui/kit/Palette.h"

namespace idle::ui {

namespace {}  // namespace

RecycleScene::RecycleScene(Game& game, Scaler& scaler, QWidget* parent)
    : QWidget(parent), game_(game) {
  setObjectName(QStringLiteral("RecycleScene"));
  style_growth_screen(this, scaler);

  auto* v = new QVBoxLayout(this);
  auto* title = make_label(scaler, this, QStringLiteral("♻️ 回收"), SCREEN_TITLE_PX,
                           palette::MARK_GREEN, true);
  title->setAlignment(Qt::AlignCenter);
  v->addWidget(title);
  points_ = make_label(scaler, this, QString(), 40, palette::GOLD, true);
  points_->setAlignment(Qt::AlignCenter);
  v->addWidget(points_);

  auto* grid = new QGridLayout;
  for (const auto& cfg : RecycleSystem::RECYCLE_CONFIG) {
    // A copy of the key goes into the handler, which runs after this loop has ended.
    const std::string key = cfg.key;
    rows_[key] = add_attr_row(scaler, this, grid, qs(key), qs(cfg.display), cfg.color, qs(cfg.unit),
                              [this, key] { _on_add_pressed(key); });
  }
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(5, 3);
  v->addLayout(grid);

  // Fixed text, not worked out from the rule: it gives 1000 at level 0, 4000 at level 3 and 5000
  // from level 4 on. A changed price rule needs this line changed too.
  auto* heading = make_label(
      scaler, this,
      QStringLiteral("加点属性:         消耗: 1000+(等级×1000) (最高5000)（每个技能独立计算）"), 26,
      palette::GOLD, true);
  v->addWidget(heading);
  summary_ = new SummaryGrid(scaler, static_cast<int>(RecycleSystem::RECYCLE_CONFIG.size()), this);
  v->addWidget(summary_);

  close_ = new QPushButton(QStringLiteral("关闭"), this);
  close_->setObjectName(QStringLiteral("Recycle_Close"));
  close_->setFocusPolicy(Qt::NoFocus);
  scaler.font(close_, 40, true);
  scaler.fixed(close_, 300, 96);
  v->addWidget(close_, 0, Qt::AlignHCenter);
  v->addStretch(1);
  connect(close_, &QPushButton::clicked, this, [this] { hide(); });

  scaler.on_scale([v, grid](double s) {
    v->setContentsMargins(int(10 * s), int(16 * s), int(10 * s), int(16 * s));
    v->setSpacing(int(12 * s));
    grid->setHorizontalSpacing(int(16 * s));
    grid->setVerticalSpacing(int(6 * s));
  });

  connections_.emplace_back(game_.player.stats_changed.connect([this] { refresh(); }));
  refresh();
}

void RecycleScene::showEvent(QShowEvent* e) {
  refresh();
  QWidget::showEvent(e);
}

void RecycleScene::refresh() {
  const RecycleSystem& r = game_.recycle;
  set_text(points_, QStringLiteral("回收点: %1").arg(qs(game_.num(game_.player.recycle_points()))));
  for (const auto& [key, row] : rows_)
    set_level_label(row, r.row_level_label(key), r.row_buyable(key));
  summary_->set_entries(r.summary());
}

// rows_.at() throws for an unknown key; the keys used here come from the table that filled rows_.
void RecycleScene::_on_add_pressed(const std::string& key) {
  // The rule toasts and refreshes the main screen itself.
  game_.recycle.press_row(key, rows_.at(key).input->text().toStdString());
  refresh();
}

}  // namespace idle::ui
