// Showing an action's toast.
#include "core/ActionResult.h"

#include "core/feedback/ToastSystem.h"

namespace idle {

// The toast kind alone picks the call; `ok` is not consulted, so a refusal of kind info shows as
// info, not as an error.
ActionResult show_toast(ToastSystem& toasts, ActionResult r) {
  switch (r.toast) {
    case ToastKind::success:
      toasts.show_success(r.toast_text, r.toast_sub);
      break;
    case ToastKind::error:
      toasts.show_error(r.toast_text, r.toast_sub);
      break;
    case ToastKind::info:
      toasts.show_info(r.toast_text, r.toast_sub);
      break;
    case ToastKind::heal:
      toasts.show_heal(r.toast_text, r.toast_sub);
      break;
    // Any toast text set with this kind is never shown.
    case ToastKind::none:
      break;
  }
  return r;
}

}  // namespace idle
