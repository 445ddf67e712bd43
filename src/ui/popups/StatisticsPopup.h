// "📊 统计": the lifetime statistics in two columns, the drops by quality in their colours,
// and the chart of level and stage over play time. Opened from the settings screen over a
// dimming layer; it follows the statistics while it is open.
#pragma once

#include <QLabel>

#include <vector>

#include "platform/Signal.h"
#include "ui/popups/DimmingPopup.h"

namespace idle {
class Game;
}

namespace idle::ui {

class StatChart;

class StatisticsPopup : public DimmingPopup {
  Q_OBJECT
 public:
  StatisticsPopup(Game& game, QWidget* host, double scale);

  // "{name}" and "{value}" labels of every line, top to bottom.
  const std::vector<QLabel*>& names() const { return names_; }
  const std::vector<QLabel*>& values() const { return values_; }
  // One label per quality ("白 12"), in the order of QUALITY_TABLE.
  const std::vector<QLabel*>& drop_labels() const { return drops_; }
  StatChart* chart() const { return chart_; }

  void refresh();

 private:
  Game& game_;
  std::vector<QLabel*> names_;
  std::vector<QLabel*> values_;
  std::vector<QLabel*> drops_;
  StatChart* chart_;
  ScopedConnection stats_conn_;
};

}  // namespace idle::ui
