// The settings screen's row for what the game tells the player: "消息栏:" with one toggle
// per filter (全部 / 隐藏经验, the chosen one on), and the "新手提示" switch.
#pragma once

#include <QWidget>

#include <array>

#include "core/feedback/MessageBar.h"
#include "ui/kit/UiKit.h"

namespace idle {
class SaveSystem;
class Tips;
}  // namespace idle

namespace idle::ui {

class ToggleButton;

class MessageTipsRow : public QWidget {
  Q_OBJECT
 public:
  // Each choice is saved at once through `save`.
  MessageTipsRow(MessageBar& messages, Tips& tips, SaveSystem& save, Scaler& scaler,
                 QWidget* parent);

  ToggleButton* filter_button(MessageFilter filter) const {
    return filters_[static_cast<std::size_t>(filter)];
  }
  ToggleButton* tips_toggle() const { return tips_; }
  // Shows the game's settings.
  void refresh();

 private:
  MessageBar& messages_;
  Tips& tips_model_;
  SaveSystem& save_;
  std::array<ToggleButton*, 2> filters_{};
  ToggleButton* tips_ = nullptr;
};

}  // namespace idle::ui
