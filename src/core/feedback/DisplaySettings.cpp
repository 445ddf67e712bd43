/*
 * Stores the new style before emitting, so listeners already read it.
 */
#include "core/feedback/DisplaySettings.h"

namespace idle {

void DisplaySettings::set_number_style(NumberStyle style) {
  if (style == style_) return;
  style_ = style;
  changed.emit();
}

}  // namespace idle
