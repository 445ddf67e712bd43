// The message-bar queue.
#include "core/feedback/MessageBar.h"

#include <utility>

namespace idle {

void MessageBar::add(std::string text, Color color) {
  queue_.push_back({std::move(text), color});
  while (queue_.size() > MAX_COUNT) queue_.pop_front();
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
