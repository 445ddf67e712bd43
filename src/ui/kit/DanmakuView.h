// The message bar: five lines showing the five latest game messages from the core queue,
// the newest on the bottom line, each in its own colour; unused lines are hidden.
#pragma once

#include <QLabel>
#include <QWidget>

#include <array>

#include "platform/Signal.h"
#include "ui/kit/UiKit.h"

namespace idle {
class MessageBar;
}

namespace idle::ui {

class DanmakuView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int LINES = 5;

  DanmakuView(MessageBar& messages, Scaler& scaler, QWidget* parent);

  // Follows the queue from now on and draws it once.
  void setup();
  void redraw();

  // Line 0 is the bottom line (the newest message).
  QLabel* line(int i) const { return lines_[i]; }

 private:
  MessageBar& messages_;
  std::array<QLabel*, LINES> lines_{};
  ScopedConnection changed_conn_;
};

}  // namespace idle::ui
