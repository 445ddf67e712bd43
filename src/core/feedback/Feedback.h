// What a service uses to tell the player something: toasts, message-bar lines, and the
// request to redraw every view (Game::force_refresh_ui, which also runs the automatic
// rebirth check at that moment). Handed to the services that tell, instead of the game.
#pragma once

#include <functional>
#include <string_view>

#include "core/feedback/MessageBar.h"
#include "core/feedback/ToastSystem.h"

namespace idle {

struct Feedback {
  ToastSystem& toasts;
  MessageBar& messages;
  std::function<void()> refresh_ui;

  // A message-bar line.
  void add_danmaku(std::string_view text, Color color = MessageBar::DEFAULT_COLOR) const {
    messages.add(text, color);
  }
  void force_refresh_ui() const { refresh_ui(); }
};

}  // namespace idle
