// The player's display choices, kept in the save file: how large figures are written.
// Every view and every text that shows a figure asks `num` here, so one switch on the
// settings screen changes them all.
#pragma once

#include <cstdint>
#include <string>

#include "core/feedback/NumberFormat.h"
#include "platform/Signal.h"

namespace idle {

class DisplaySettings {
 public:
  NumberStyle number_style() const { return style_; }
  // Takes the style; announces it (views redraw) only when it changes.
  void set_number_style(NumberStyle style);
  // The figure as the player chose to see it.
  std::string num(std::int64_t n) const { return format_number(n, style_); }

  Signal<> changed;

 private:
  NumberStyle style_ = NumberStyle::full;
};

}  // namespace idle
