// The message-bar queue.
#include "core/feedback/MessageBar.h"

#include <utility>

namespace idle {

void MessageBar::add(std::string text, Color color) {
  queue_.push_back({std::move(text), color});
  while (queue_.size() > MAX_COUNT) queue_.pop_front();
  changed.emit();
}

void MessageBar::clear() {
  queue_.clear();
  changed.emit();
}

}  // namespace idle
