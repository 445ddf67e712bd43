// The info line model.
#include "core/feedback/GlobalInfo.h"

namespace idle {

GlobalInfo::GlobalInfo(Scheduler& scheduler) : scheduler_(scheduler) {}

void GlobalInfo::set_info(const std::string& text) {
  if (quiet_) return;
  // Without this, the previous text's timer would clear the new text too early.
  if (timer_ != 0) scheduler_.cancel(timer_);
  text_ = text;
  visible_ = true;
  timer_ = scheduler_.start_timer(CLEAR_AFTER, [this] { _on_timeout(); });
  changed.emit();
}

void GlobalInfo::_on_timeout() {
  // Zero means no timer is pending, so the next set_info skips the cancel.
  timer_ = 0;
  text_.clear();
  visible_ = false;
  changed.emit();
}

}  // namespace idle
