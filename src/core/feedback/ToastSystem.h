// The toast: one transient banner with a main line, an optional second line and a colour.
// The model runs its 0.3 s fade-in / hold / 0.5 s fade-out timeline on the scheduler and
// keeps a record of every toast, so headless runs read toasts here and a view only draws.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/Color.h"
#include "core/Palette.h"
#include "platform/RecentList.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class Scheduler;

enum class ToastPhase { hidden, fade_in, hold, fade_out };

struct ToastRecord {
  std::string text;  // main line, or main line + "\n" + second line
  Color color;
  double time = 0.0;  // scheduler time when shown
};

class ToastSystem {
 public:
  static constexpr double FADE_IN = 0.3;
  static constexpr double FADE_OUT = 0.5;
  static constexpr double DEFAULT_DURATION = 2.0;
  static constexpr Color SUCCESS = palette::GOLD;
  static constexpr Color ERROR = palette::RED;
  static constexpr Color INFO = palette::INFO_BLUE;
  static constexpr Color HEAL = palette::GREEN;
  // The record keeps this many of the latest toasts (shown_count() counts them all).
  static constexpr std::size_t HISTORY_LIMIT = 1000;
  // Bytes kept for each toast's text: the longest toasts of the game have about 60.
  static constexpr std::size_t TEXT_ROOM = 80;

  explicit ToastSystem(Scheduler& scheduler);

  void show(std::string_view main_text, std::string_view sub_text = {}, Color color = SUCCESS,
            double duration = DEFAULT_DURATION);
  void show_success(std::string_view text, std::string_view sub = {}) { show(text, sub, SUCCESS); }
  void show_error(std::string_view text, std::string_view sub = {}) { show(text, sub, ERROR); }
  void show_info(std::string_view text, std::string_view sub = {}) { show(text, sub, INFO); }
  void show_heal(std::string_view text, std::string_view sub = {}) { show(text, sub, HEAL); }
  // For news that comes in bursts (a pet levelling up kill after kill): while a toast with
  // the same main line shows, only its second line changes, in place and without restarting
  // its timeline; once it is gone, the next one waits until `quiet` seconds have passed
  // since it was shown, and what comes in between is dropped.
  void show_collapsed(const std::string& main_text, const std::string& sub_text, Color color,
                      double quiet);

  // The current toast, as a view draws it now.
  bool is_showing() const { return is_showing_; }
  const std::string& text() const { return text_; }
  Color color() const { return color_; }
  double hold_duration() const { return duration_; }
  ToastPhase phase() const;
  double opacity() const;

  // While quiet, show() does nothing at all: nobody would see the toast.
  void set_quiet(bool quiet) { quiet_ = quiet; }
  bool quiet() const { return quiet_; }

  const RecentList<ToastRecord>& history() const { return history_; }
  std::uint64_t shown_count() const { return shown_count_; }
  void clear_history() { history_.clear(); }

  Signal<const std::string&, Color> toast_shown;
  // The showing toast's text changed in place (show_collapsed).
  Signal<const std::string&> toast_updated;
  Signal<> toast_hidden;

 private:
  void _on_faded_out();
  // The toast's text: the main line, or the main line, a line break and the second line.
  static void _compose(std::string& out, std::string_view main_text, std::string_view sub_text);

  Scheduler& scheduler_;
  bool is_showing_ = false;
  std::string text_;
  Color color_;
  double duration_ = DEFAULT_DURATION;
  double shown_at_ = 0.0;
  TimerId end_timer_ = 0;
  std::string main_text_;  // the main line of the showing toast
  std::map<std::string, double, std::less<>> collapsed_shown_at_;
  RecentList<ToastRecord> history_{HISTORY_LIMIT};
  std::uint64_t shown_count_ = 0;
  bool quiet_ = false;
};

}  // namespace idle
