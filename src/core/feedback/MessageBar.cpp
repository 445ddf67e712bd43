// The message-bar queue.
#include "core/feedback/MessageBar.h"

namespace idle {

void MessageBar::add(std::string_view text, Color color) {
  // Written into the oldest line's buffer, which soon fits any message: no allocation.
  MessageLine& line = queue_.push();
  line.text.assign(text);
  line.color = color;
  // After one drop line and six experience lines, queue_ has lost the drop line but useful_ still
  // holds it.
  if (!is_exp_line(text)) {
    MessageLine& kept = useful_.push();
    kept.text.assign(text);
    kept.color = color;
  }
  // The line is already stored; only the signal waits for set_quiet(false).
  if (quiet_) {
    changed_while_quiet_ = true;
    return;
  }
  changed.emit();
}

std::string_view message_filter_key(MessageFilter filter) {
  return filter == MessageFilter::hide_exp ? "hide_exp" : "all";
}

MessageFilter message_filter_from_key(std::string_view key) {
  return key == "hide_exp" ? MessageFilter::hide_exp : MessageFilter::all;
}

std::string_view message_filter_label(MessageFilter filter) {
  return filter == MessageFilter::hide_exp ? "隐藏经验" : "全部";
}

// Matches the prefix only, whatever the amount; a sender that words it differently gets past
// hide_exp.
bool MessageBar::is_exp_line(std::string_view text) { return text.starts_with("获得经验 +"); }

void MessageBar::set_filter(MessageFilter filter) {
  if (filter == filter_) return;
  filter_ = filter;
  changed.emit();
}

void MessageBar::set_quiet(bool quiet) {
  quiet_ = quiet;
  // Going quiet, or leaving it with nothing added meanwhile, sends no signal.
  if (quiet_ || !changed_while_quiet_) return;
  changed_while_quiet_ = false;
  changed.emit();
}

// Signals at once even while quiet, unlike add, and leaves the filter as chosen.
void MessageBar::clear() {
  queue_.clear();
  useful_.clear();
  changed.emit();
}

}  // namespace idle
