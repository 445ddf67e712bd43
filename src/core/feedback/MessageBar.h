// The message bar's queue: the five latest game messages, each with its colour, and the
// player's filter, which may leave the experience lines out of what the bar shows.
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

// "消息栏:" on the settings screen: every line, or all but the experience lines.
enum class MessageFilter { all, hide_exp };
std::string_view message_filter_key(MessageFilter filter);    // "all", "hide_exp"
MessageFilter message_filter_from_key(std::string_view key);  // unknown: all
std::string_view message_filter_label(MessageFilter filter);  // "全部", "隐藏经验"

class MessageBar {
 public:
  static constexpr std::size_t MAX_COUNT = 5;
  static constexpr Color DEFAULT_COLOR = palette::MESSAGE_GREEN;

  // Appends the line and drops the oldest beyond five.
  void add(std::string_view text, Color color = DEFAULT_COLOR);
  // Every line, oldest first.
  const RecentList<MessageLine>& lines() const { return queue_; }
  // The lines the bar shows under the filter, oldest first; a view shows the last one on
  // its bottom line. Hidden lines are kept (switching back shows them) and push none of
  // the shown ones out.
  const RecentList<MessageLine>& shown_lines() const {
    return filter_ == MessageFilter::hide_exp ? useful_ : queue_;
  }
  // "获得经验 +N", the line of every kill.
  static bool is_exp_line(std::string_view text);
  MessageFilter filter() const { return filter_; }
  // Announces the change (views redraw) only when the filter changes.
  void set_filter(MessageFilter filter);
  void clear();
  // While quiet the lines are kept without a notification each; leaving quiet notifies
  // once, so a view shows the last lines as after any long play.
  void set_quiet(bool quiet);

  Signal<> changed;

 private:
  RecentList<MessageLine> queue_{MAX_COUNT};
  RecentList<MessageLine> useful_{MAX_COUNT};  // the latest lines but experience lines
  MessageFilter filter_ = MessageFilter::all;
  bool quiet_ = false;
  bool changed_while_quiet_ = false;
};

}  // namespace idle
