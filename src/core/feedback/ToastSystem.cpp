// The toast model: a new toast replaces the current one at once; the fade timeline runs on
// the scheduler whether or not a view is attached.
#include "core/feedback/ToastSystem.h"

#include <cmath>
#include <numbers>

#include "platform/Scheduler.h"

namespace idle {

namespace {
// Sine ease-in-out over t in [0, 1].
double ease_sine(double t) { return -(std::cos(std::numbers::pi * t) - 1.0) / 2.0; }
}  // namespace

ToastSystem::ToastSystem(Scheduler& scheduler) : scheduler_(scheduler) {
  // Room for a toast's two lines in every record: the history never allocates as it fills.
  history_.prepare([](ToastRecord& r) { r.text.reserve(TEXT_ROOM); });
  main_text_.reserve(TEXT_ROOM);
  text_.reserve(TEXT_ROOM);
}

void ToastSystem::show(std::string_view main_text, std::string_view sub_text, Color color,
                       double duration) {
  if (quiet_) return;
  if (!(duration >= 0.0)) duration = 0.0;  // also NaN
  if (is_showing_) {
    // The old toast ends at once; its timeline must not cut the new one short.
    scheduler_.cancel(end_timer_);
    is_showing_ = false;
  }
  // Every text is written into a buffer kept from the toasts before, so a toast shown on
  // the frame path (a boss challenge, a defeat) allocates nothing once the game is warm.
  main_text_.assign(main_text);
  _compose(text_, main_text, sub_text);
  color_ = color;
  duration_ = duration;
  shown_at_ = scheduler_.now();
  is_showing_ = true;
  ++shown_count_;
  ToastRecord& record = history_.push();
  record.text.assign(text_);
  record.color = color_;
  record.time = shown_at_;
  end_timer_ = scheduler_.start_timer(FADE_IN + duration_ + FADE_OUT, [this] { _on_faded_out(); });
  toast_shown.emit(text_, color_);
}

void ToastSystem::show_collapsed(const std::string& main_text, const std::string& sub_text,
                                 Color color, double quiet) {
  if (is_showing_ && main_text_ == main_text && color_ == color) {
    _compose(text_, main_text, sub_text);
    history_.back().text.assign(text_);  // the showing toast is always the latest record
    toast_updated.emit(text_);
    return;
  }
  const double now = scheduler_.now();
  const auto last = collapsed_shown_at_.find(main_text);
  if (last != collapsed_shown_at_.end() && now - last->second < quiet) return;
  collapsed_shown_at_[main_text] = now;
  show(main_text, sub_text, color);
}

void ToastSystem::_compose(std::string& out, std::string_view main_text,
                           std::string_view sub_text) {
  out.assign(main_text);
  if (sub_text.empty()) return;
  out += '\n';
  out += sub_text;
}

void ToastSystem::_on_faded_out() {
  is_showing_ = false;
  end_timer_ = 0;
  toast_hidden.emit();
}

ToastPhase ToastSystem::phase() const {
  if (!is_showing_) return ToastPhase::hidden;
  const double t = scheduler_.now() - shown_at_;
  if (t < FADE_IN) return ToastPhase::fade_in;
  if (t < FADE_IN + duration_) return ToastPhase::hold;
  return ToastPhase::fade_out;
}

double ToastSystem::opacity() const {
  const double t = scheduler_.now() - shown_at_;
  switch (phase()) {
    case ToastPhase::hidden:
      return 0.0;
    case ToastPhase::fade_in:
      return ease_sine(t / FADE_IN);
    case ToastPhase::hold:
      return 1.0;
    case ToastPhase::fade_out: {
      const double u = (t - FADE_IN - duration_) / FADE_OUT;
      return u >= 1.0 ? 0.0 : 1.0 - ease_sine(u);
    }
  }
  return 0.0;
}

}  // namespace idle
