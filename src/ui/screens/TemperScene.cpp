/*
 * Shows the temper attributes as rows with an amount field and an add button, plus a stone count,
 * a summary and a one-press button. The presses go to TemperSystem, and refresh then rereads the
 * displayed state from it, so this widget keeps no levels or prices of its own. The same refresh
 * runs when the player's stats change and when the screen is shown.
 */
#include "ui/screens/TemperScene.h"

#include <QVBoxLayout>

#include "core/Game.h"
#include "ui/kit/Palette.h"

namespace idle::ui {

namespace {}  // namespace

TemperScene::TemperScene(Game& game, Scaler& scaler, QWidget* parent)
    : QWidget(parent), game_(game) {
  setObjectName(QStringLiteral("TemperScene"));
  style_growth_screen(this, scaler);

  auto* v = new QVBoxLayout(this);
  auto* title =
      make_label(scaler, this, QStringLiteral("锻体"), SCREEN_TITLE_PX, palette::GOLD, true);
  title->setAlignment(Qt::AlignCenter);
  v->addWidget(title);
  stones_ = make_label(scaler, this, QString(), 42, palette::STONE_PURPLE, true);
  stones_->setAlignment(Qt::AlignCenter);
  v->addWidget(stones_);

  auto* grid = new QGridLayout;
  for (const auto& cfg : TemperSystem::TEMPER_CONFIG) {
    // The handler below captures this copy of the key by value, so it stays valid after the loop
    // and finds the row again in rows_. The map sorts by key, but the grid keeps the order of
    // TEMPER_CONFIG because rows are added in that order.
    const std::string key = cfg.key;
    rows_[key] = add_attr_row(scaler, this, grid, qs(key), qs(cfg.row_name), cfg.color,
                              qs(cfg.unit), [this, key] { _on_add_pressed(key); });
  }
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(5, 3);
  v->addLayout(grid);

  // By the rule shown, level 3 gives 5 + 3 × 5 = 20 stones, and level 19 gives 5 + 95 = 100, where
  // the cap begins. The text is fixed, so a change to the price rule must be made here as well.
  auto* price =
      make_label(scaler, this, QStringLiteral("消耗: 5+(等级×5) (最高100)"), 34, {0.8, 0.8, 0.8});
  price->setAlignment(Qt::AlignCenter);
  v->addWidget(price);
  v->addWidget(make_label(scaler, this, QStringLiteral("加点属性:"), 38, palette::GOLD, true));
  summary_ = new SummaryGrid(scaler, static_cast<int>(TemperSystem::TEMPER_CONFIG.size()), this);
  v->addWidget(summary_);

  one_press_ = new QPushButton(QStringLiteral("一键锻体"), this);
  one_press_->setObjectName(QStringLiteral("Temper_OnePress"));
  one_press_->setFocusPolicy(Qt::NoFocus);
  scaler.font(one_press_, 42, true);
  scaler.fixed(one_press_, 480, 110);
  v->addWidget(one_press_, 0, Qt::AlignHCenter);
  v->addStretch(1);
  connect(one_press_, &QPushButton::clicked, this, [this] { _on_one_press_pressed(); });

  scaler.on_scale([v, grid](double s) {
    v->setContentsMargins(int(40 * s), int(24 * s), int(40 * s), int(24 * s));
    v->setSpacing(int(18 * s));
    grid->setHorizontalSpacing(int(16 * s));
    grid->setVerticalSpacing(int(12 * s));
  });

  // Warehouse changes announce themselves as stats_changed too, so the stone count follows.
  connections_.emplace_back(game_.player.stats_changed.connect([this] { refresh(); }));
  // Runs last because refresh uses the rows, the summary and the one-press button, which must all
  // exist by then.
  refresh();
}

void TemperScene::showEvent(QShowEvent* e) {
  refresh();
  QWidget::showEvent(e);
}

void TemperScene::refresh() {
  const TemperSystem& t = game_.temper;
  set_text(stones_, QStringLiteral("锻体石: %1").arg(qs(game_.num(t.stone_count()))));
  // The label text and the buyable flag both come from TemperSystem for the same key, so a row
  // can't show one level and be judged by another.
  for (const auto& [key, row] : rows_)
    set_level_label(row, t.row_level_label(key), t.row_buyable(key));
  summary_->set_entries(t.summary());
  if (one_press_->isEnabled() != t.one_press_enabled())
    one_press_->setEnabled(t.one_press_enabled());
}

void TemperScene::_on_add_pressed(const std::string& key) {
  const AttrRow& row = rows_.at(key);
  // The raw field text is passed on; reading it as a number is left to press_row.
  const auto result = game_.temper.press_row(key, row.input->text().toStdString());
  // Too few stones: the field now holds what they buy, for a second press.
  if (result.suggested) row.input->setText(QString::number(*result.suggested));
  refresh();
}

void TemperScene::_on_one_press_pressed() {
  game_.temper.one_press();
  refresh();
}

}  // namespace idle::ui
