/*
 * Draws two series over one time axis, each against its own value axis, so both can use the plot's
 * full height though their ranges differ. The setters store their input and ask for a repaint only
 * on a change; paintEvent works out the rest anew each time: axis tops, margins from the label
 * widths, grid, time labels, then the lines. The history must be in order of play time, because
 * the time axis runs from its first sample to its last.
 */
#include "ui/kit/StatChart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/kit/UiKit.h"

namespace idle::ui {

namespace {
const QColor LEVEL_COLOR(255, 214, 0);
const QColor STAGE_COLOR(0, 220, 255);
const QColor GRID_COLOR(90, 96, 120);
const QColor TEXT_COLOR(200, 200, 210);
constexpr int GRID_LINES = 4;

// Play time on the time axis: whole minutes below two hours, else hours with one decimal.
QString time_label(std::int64_t seconds) {
  // 7199 seconds read as 119分, 7200 as 2.0小时.
  if (seconds < 7200) return QStringLiteral("%1分").arg(seconds / 60);
  return QStringLiteral("%1小时").arg(double(seconds) / 3600.0, 0, 'f', 1);
}
}  // namespace

StatChart::StatChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StatChart"));
  // Qt then clears nothing behind the widget, so paintEvent has to fill the whole rectangle before
  // it can return early.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatChart::set_history(const std::vector<Statistics::Sample>& history, NumberStyle style) {
  if (history == history_ && style == style_) return;
  history_ = history;
  style_ = style;
  update();
}

void StatChart::set_scale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  update();
}

std::int64_t StatChart::nice_ceiling(std::int64_t v) {
  if (v <= 1) return 1;
  if (v > 1'000'000'000'000'000'000) return v;  // no rounder top fits in 64 bits
  // p ends as the largest power of ten not above v; comparing with v / 10 avoids overflow in the
  // loop. For 37, p is 10 and the factor 5 gives 50; for 730, p is 100 and only the factor 10
  // reaches it, giving 1000.
  std::int64_t p = 1;
  while (p <= v / 10) p *= 10;
  for (std::int64_t m : {1, 2, 5, 10})
    if (p * m >= v) return p * m;
  return p * 10;
}

void StatChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(20, 22, 34));
  QFont f = font();
  f.setPixelSize(std::max(8, int(26 * scale_)));
  p.setFont(f);
  const QFontMetrics fm(f);

  // Starting at 1 keeps the divisor in draw_series above zero, even when the history is empty or
  // holds only zeros.
  std::int64_t top_level = 1, top_stage = 1;
  for (const auto& s : history_) {
    top_level = std::max(top_level, s.level);
    top_stage = std::max(top_stage, s.stage);
  }
  top_level = nice_ceiling(top_level);
  top_stage = nice_ceiling(top_stage);
  const QString level_top = qs(format_number(top_level, style_));
  const QString stage_top = qs(format_number(top_stage, style_));
  const int margin = int(14 * scale_);
  const int left = margin + fm.horizontalAdvance(level_top) + int(8 * scale_);
  const int right = width() - margin - fm.horizontalAdvance(stage_top) - int(8 * scale_);
  // Half a text line stays free above the plot, as the top labels are centred on the highest grid
  // line.
  const int top = margin + fm.height() / 2;
  const int bottom = height() - margin - fm.height() - int(6 * scale_);
  // In a widget too small for its labels only the background is drawn.
  if (right <= left || bottom <= top) return;
  const QRect plot(QPoint(left, top), QPoint(right, bottom));

  // Grid and the two value axes.
  for (int i = 0; i <= GRID_LINES; ++i) {
    const int y = plot.bottom() - plot.height() * i / GRID_LINES;
    p.setPen(QPen(GRID_COLOR, 1));
    p.drawLine(plot.left(), y, plot.right(), y);
    const QRect band(0, y - fm.height() / 2, width(), fm.height());
    p.setPen(LEVEL_COLOR);
    p.drawText(band.adjusted(margin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               qs(format_number(top_level * i / GRID_LINES, style_)));
    p.setPen(STAGE_COLOR);
    p.drawText(band.adjusted(0, 0, -margin, 0), Qt::AlignRight | Qt::AlignVCenter,
               qs(format_number(top_stage * i / GRID_LINES, style_)));
  }

  // The time axis: play time from the first point to the last.
  const std::int64_t t0 = history_.empty() ? 0 : history_.front().seconds;
  // At least one second after t0, so x_of never divides by zero when all samples share one time.
  const std::int64_t t1 = history_.empty() ? 0 : std::max(history_.back().seconds, t0 + 1);
  p.setPen(TEXT_COLOR);
  const QRect axis(plot.left(), plot.bottom() + int(6 * scale_), plot.width(), fm.height());
  p.drawText(axis, Qt::AlignLeft | Qt::AlignTop, time_label(t0));
  p.drawText(axis, Qt::AlignRight | Qt::AlignTop, time_label(t1));
  // A line needs two points; with fewer, the grid and labels still stand.
  if (history_.size() < 2) return;

  auto x_of = [&](std::int64_t t) {
    return plot.left() + double(plot.width()) * double(t - t0) / double(t1 - t0);
  };
  auto draw_series = [&](auto value, std::int64_t top_value, const QColor& c) {
    QPainterPath path;
    for (std::size_t i = 0; i < history_.size(); ++i) {
      const double y =
          plot.bottom() - double(plot.height()) * double(value(history_[i])) / double(top_value);
      const QPointF pt(x_of(history_[i].seconds), y);
      if (i == 0) {
        path.moveTo(pt);
      } else {
        path.lineTo(pt);
      }
    }
    p.setPen(QPen(c, std::max(1.5, 4.0 * scale_)));
    p.drawPath(path);
  };
  // The stage goes first, so the level's line lies on top where they cross.
  draw_series([](const Statistics::Sample& s) { return s.stage; }, top_stage, STAGE_COLOR);
  draw_series([](const Statistics::Sample& s) { return s.level; }, top_level, LEVEL_COLOR);
}

}  // namespace idle::ui
