// The info line of the status bar: a short text that clears 2.0 s after the last set_info.
#pragma once

#include <string>

#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class GlobalInfo {
 public:
  static constexpr double CLEAR_AFTER = 2.0;

  explicit GlobalInfo(Scheduler& scheduler);

  // Shows the text and restarts the 2.0 s count.
  void set_info(const std::string& text);
  const std::string& text() const { return text_; }
  bool is_visible() const { return visible_; }

  // While quiet, set_info does nothing: nobody would see the line.
  void set_quiet(bool quiet) { quiet_ = quiet; }

  Signal<> changed;

 private:
  void _on_timeout();

  Scheduler& scheduler_;
  std::string text_;
  bool visible_ = false;
  TimerId timer_ = 0;
  bool quiet_ = false;
};

}  // namespace idle
