// The message bar's queue: the five latest game messages, each with its colour.
#pragma once

#include <string>
#include <string_view>

#include "core/Color.h"
#include "core/Palette.h"
#include "platform/RecentList.h"
#include "platform/Signal.h"

namespace idle {

struct MessageLine {
  std::string text;
  Color color;
};

class MessageBar {
 public:
  static constexpr std::size_t MAX_COUNT = 5;
  static constexpr Color DEFAULT_COLOR = palette::MESSAGE_GREEN;

  // Appends the line and drops the oldest beyond five.
  void add(std::string_view text, Color color = DEFAULT_COLOR);
  // Oldest first; a view shows the last one on its bottom line.
  const RecentList<MessageLine>& lines() const { return queue_; }
  void clear();
  // While quiet the lines are kept without a notification each; leaving quiet notifies
  // once, so a view shows the last lines as after any long play.
  void set_quiet(bool quiet);

  Signal<> changed;

 private:
  RecentList<MessageLine> queue_{MAX_COUNT};
  bool quiet_ = false;
  bool changed_while_quiet_ = false;
};

}  // namespace idle
