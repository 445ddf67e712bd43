/*
 * Shows the lifetime counters, the drops by quality and a history chart in one panel. The
 * constructor lays out the labels once, leaving the values empty, and refresh fills them in and
 * hands the chart its data. Each change signal of the statistics runs refresh again, so the layout
 * stays put while the numbers move.
 */
#include "ui/popups/StatisticsPopup.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <fmt/format.h>

#include "core/Game.h"
#include "core/items/EquipmentData.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StatChart.h"

namespace idle::ui {

namespace {
constexpr int PANEL_WIDTH = 980;

// The lifetime counters, then how many achievements are reached.
std::vector<StatLine> popup_lines(const Game& game) {
  // The achievement count goes last, after the lines of the core. The constructor and refresh both
  // take their lines from here, which keeps the value labels and the values in the same order.
  auto lines = statistics_lines(game.statistics, game.display.number_style());
  lines.push_back({"达成成就", fmt::format("{}/{}", game.achievements.reached_count(),
                                           achievement_catalogue::all().size())});
  return lines;
}
}  // namespace

StatisticsPopup::StatisticsPopup(Game& game, QWidget* host, double scale)
    : DimmingPopup(host, scale, PANEL_WIDTH), game_(game) {
  setObjectName(QStringLiteral("StatisticsPopup"));
  Scaler& sc = scaler();
  QVBoxLayout* v = panel_layout();
  auto* title = make_label(sc, panel(), QStringLiteral("📊 统计"), 54, palette::GOLD, true);
  title->setAlignment(Qt::AlignHCenter);
  v->addWidget(title);

  // Two name-value pairs to a row.
  auto* grid = new QGridLayout;
  const auto lines = popup_lines(game_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = int(i / 2), col = int(i % 2) * 2;
    QLabel* name = make_label(sc, panel(), qs(lines[i].label), 32, palette::STAT_GREY);
    QLabel* value = make_label(sc, panel(), QString(), 32, palette::WHITE, true);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(name, row, col);
    grid->addWidget(value, row, col + 1);
    names_.push_back(name);
    values_.push_back(value);
  }
  sc.on_scale([grid](double s) {
    grid->setHorizontalSpacing(int(24 * s));
    grid->setVerticalSpacing(int(6 * s));
  });
  // Only the value columns stretch, so names keep their natural width and the values line up at
  // the right edge of each half.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  v->addLayout(grid);

  // The drops by quality, four to a line after their name.
  auto* drops = new QGridLayout;
  drops->addWidget(make_label(sc, panel(), QStringLiteral("掉落装备"), 32, palette::STAT_GREY), 0,
                   0);
  for (std::size_t i = 0; i < QUALITY_TABLE.size(); ++i) {
    const std::string_view q = QUALITY_TABLE[i].name;
    QLabel* l = make_label(sc, panel(), QString(), 30, EquipmentData::get_quality_color(q), true);
    // Column 0 belongs to the heading, so qualities use columns 1 to 4. Quality 5, counted from 0,
    // lands in row 1, column 2, and the space below the heading stays empty.
    drops->addWidget(l, int(i / 4), 1 + int(i % 4));
    drops_.push_back(l);
  }
  for (int c = 1; c <= 4; ++c) drops->setColumnStretch(c, 1);
  sc.on_scale([drops](double s) {
    drops->setHorizontalSpacing(int(16 * s));
    drops->setVerticalSpacing(int(4 * s));
  });
  v->addLayout(drops);

  auto* heading = new QHBoxLayout;
  heading->addWidget(
      make_label(sc, panel(), QStringLiteral("📈 等级与关卡"), 38, palette::GOLD, true));
  heading->addStretch(1);
  heading->addWidget(make_label(sc, panel(), QStringLiteral("— 等级"), 30, {1, 0.84, 0}, true));
  heading->addWidget(make_label(sc, panel(), QStringLiteral("— 关卡"), 30, {0, 0.86, 1}, true));
  v->addSpacing(sc.px(8));
  v->addLayout(heading);
  chart_ = new StatChart(panel());
  sc.on_scale([this](double s) {
    chart_->setFixedHeight(int(520 * s));
    chart_->set_scale(s);
  });
  v->addWidget(chart_);

  // Connected once the labels and the chart exist, as refresh touches them all. The scoped
  // connection is a member and ends with the popup, so the captured this is not called afterwards.
  stats_conn_ = game_.statistics.changed.connect([this] { refresh(); });
  refresh();
  show();
  raise();
}

// Rewrites the values but not the names. The number style is read each time, so a changed style
// shows at the next refresh. Lines beyond the labels made at construction are left out, while
// drops_, QUALITY_TABLE and the drop counters share one index.
void StatisticsPopup::refresh() {
  const NumberStyle style = game_.display.number_style();
  const auto lines = popup_lines(game_);
  for (std::size_t i = 0; i < lines.size() && i < values_.size(); ++i)
    set_text(values_[i], qs(lines[i].value));
  for (std::size_t i = 0; i < drops_.size(); ++i)
    set_text(drops_[i], qs(std::string(QUALITY_TABLE[i].name) + " " +
                           format_number(game_.statistics.drops[i], style)));
  chart_->set_history(game_.statistics.history(), style);
}

}  // namespace idle::ui
