// The message-bar queue.
#include "core/feedback/MessageBar.h"

namespace idle {

void MessageBar::add(std::string_view text, Color color) {
  // Written into the oldest line's buffer, which soon fits any message: no allocation.
  MessageLine& line = queue_.push();
  line.text.assign(text);
  line.color = color;
  if (quiet_) {
    changed_while_quiet_ = true;
    return;
  }
  changed.emit();
}

void MessageBar::set_quiet(bool quiet) {
  quiet_ = quiet;
  if (quiet_ || !changed_while_quiet_) return;
  changed_while_quiet_ = false;
  changed.emit();
}

void MessageBar::clear() {
  queue_.clear();
  changed.emit();
}

}  // namespace idle
