// What an item, shop or refining action tells the player. A performed action has
// already shown its toast (the toast model is core); a check only describes what would
// happen, so a screen can grey out a button or show a reason without changing anything.
#pragma once

#include <string>

#include "core/Color.h"

namespace idle {

class ToastSystem;

enum class ToastKind { none, success, error, info, heal };

struct ActionResult {
  bool ok = false;
  ToastKind toast = ToastKind::none;
  std::string toast_text;
  std::string toast_sub;
  std::string status;  // a screen's status line (the shop); empty elsewhere
  Color status_color;
  bool changed = false;  // the detail popup closes and reports a change
  bool reopen = false;   // the detail popup opens again on the same entry (enhancing)

  static ActionResult refuse(ToastKind kind, std::string text, std::string sub = {}) {
    ActionResult r;
    r.toast = kind;
    r.toast_text = std::move(text);
    r.toast_sub = std::move(sub);
    return r;
  }
  static ActionResult success(ToastKind kind, std::string text, std::string sub = {}) {
    ActionResult r = refuse(kind, std::move(text), std::move(sub));
    r.ok = true;
    return r;
  }
};

// Shows the result's toast, if any, and hands the result back.
ActionResult show_toast(ToastSystem& toasts, ActionResult r);

}  // namespace idle
