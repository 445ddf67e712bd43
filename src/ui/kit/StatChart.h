// The statistics chart: the hero's level (gold, left axis) and the stage (cyan, right
// axis) over play time, drawn with QPainter from the thinned history of the statistics.
// It repaints only when it is given a history that differs from the one it shows.
#pragma once

#include <QWidget>

#include <vector>

#include "core/feedback/NumberFormat.h"
#include "core/stats/Statistics.h"

namespace idle::ui {

class StatChart : public QWidget {
  Q_OBJECT
 public:
  explicit StatChart(QWidget* parent);

  void set_history(const std::vector<Statistics::Sample>& history, NumberStyle style);
  void set_scale(double scale);
  const std::vector<Statistics::Sample>& history() const { return history_; }

  // The smallest round axis top at or above `v` (1, 2 or 5 times a power of ten).
  static std::int64_t nice_ceiling(std::int64_t v);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::vector<Statistics::Sample> history_;
  NumberStyle style_ = NumberStyle::full;
  double scale_ = 1.0;
};

}  // namespace idle::ui
