// The settings screen's control for offline progress: "离线挂机上限:" and one toggle per
// cap (关闭 / 1小时 / 4小时 / 12小时 / 24小时), the chosen one on.
#pragma once

#include <QWidget>

#include <array>

#include "core/offline/OfflineProgress.h"
#include "ui/kit/UiKit.h"

namespace idle::ui {

class ToggleButton;

class OfflineCapRow : public QWidget {
  Q_OBJECT
 public:
  OfflineCapRow(OfflineProgress& offline, Scaler& scaler, QWidget* parent);

  // The toggle of CAP_CHOICES[i].
  ToggleButton* choice(std::size_t i) const { return choices_[i]; }
  // Shows the game's setting.
  void refresh();

 private:
  OfflineProgress& offline_;
  std::array<ToggleButton*, OfflineProgress::CAP_CHOICES.size()> choices_{};
};

}  // namespace idle::ui
