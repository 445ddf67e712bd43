// The automation toggles' rules: the timed automatic challenge with its countdown on the
// scheduler and its wall-clock end time, the decompose switches, and automatic rebirth.
#include "core/automation/Automation.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Palette.h"
#include "core/automation/AutoBattle.h"
#include "core/battle/BattleSystem.h"
#include "core/battle/FightState.h"
#include "core/battle/ProgressSystem.h"
#include "core/feedback/GlobalInfo.h"
#include "core/feedback/MessageBar.h"
#include "core/feedback/ToastSystem.h"
#include "core/growth/RebirthSystem.h"
#include "core/hero/PlayerData.h"
#include "core/items/Quality.h"
#include "core/save/SaveSystem.h"
#include "platform/Clock.h"

namespace idle {

namespace {
bool has_quality_toggle(std::string_view q) {
  for (const QualityConfig& k : ORDINARY_QUALITIES)
    if (q == k.name) return true;
  return false;
}

constexpr Color RETRY_COLOR = palette::INFO_BLUE;

std::string clock_caption(std::int64_t seconds) {
  return fmt::format("自动({}:{:02})", seconds / 60, seconds % 60);
}
}  // namespace

Automation::Automation(const Services& services) : s_(services) {
  // Whoever switches the challenge on or off (a click, a rebirth, the three-loss rule),
  // the toggle follows.
  started_ = s_.auto_battle.auto_battle_started.connect([this] {
    // Switched on by any path: a retry still waiting has nothing left to do.
    _cancel_retry();
    changed.emit();
  });
  stopped_ = s_.auto_battle.auto_battle_stopped.connect([this] { changed.emit(); });
  fail_limit_ =
      s_.battle.boss_fail_limit_reached.connect([this] { _on_boss_fail_limit_reached(); });
  rebirth_done_ = s_.rebirth.rebirth_completed.connect([this] { _on_rebirth_completed(); });
}

void Automation::_save() { s_.save.save_game(); }

bool Automation::auto_toggle_on() const { return s_.auto_battle.is_active(); }

std::int64_t Automation::_stored_remaining() const {
  // A system clock set back would stretch the stored end time into hours of free
  // automatic challenges; one switch-on never holds more than ten minutes.
  return std::min(s_.hero.get_auto_boss_remaining_time(), AUTO_BOSS_DURATION);
}

std::string Automation::auto_caption() const {
  return countdown_running() ? clock_caption(remaining_) : std::string("自动挑战");
}

bool Automation::decompose_toggle_on() const { return s_.hero.btn_auto_decompose_pressed(); }

bool Automation::quality_toggle_on(std::string_view quality) const {
  const auto& m = s_.hero.auto_decompose_qualities();
  auto it = m.find(std::string(quality));
  return it != m.end() && it->second;
}

bool Automation::rebirth_toggle_on() const { return s_.hero.btn_auto_rebirth_pressed(); }

void Automation::_start_countdown(std::int64_t seconds) {
  _stop_countdown();
  remaining_ = seconds;
  countdown_timer_ = s_.scheduler.start_repeating(1.0, [this] { _on_auto_boss_timer_tick(); });
}

void Automation::_stop_countdown() {
  if (countdown_timer_ != 0) s_.scheduler.cancel(countdown_timer_);
  countdown_timer_ = 0;
}

void Automation::set_auto_challenge(bool on) {
  PlayerData& hero = s_.hero;
  if (!on) {
    s_.auto_battle.stop();
    s_.info.set_info("自动挑战已关闭");
    s_.toasts.show_info("自动战斗已关闭");
    _drop_toggle_state();
    // The player's own "off" is not a lost streak: nothing comes back by itself.
    _cancel_retry();
    changed.emit();
    _save();
    return;
  }
  if (hero.get_vip_level() >= 1) {
    _stop_countdown();
    s_.auto_battle.start();
    s_.info.set_info("自动挑战已开启（VIP永久）");
    s_.toasts.show_info("自动战斗已开启（VIP永久）");
    hero.set_auto_boss_enabled(-1);
    hero.set_btn_auto_pressed(true);
    changed.emit();
    _save();
    return;
  }
  _stop_countdown();
  std::int64_t remaining = _stored_remaining();
  if (remaining <= 0) {
    remaining = AUTO_BOSS_DURATION;
    hero.set_auto_boss_enabled(AUTO_BOSS_DURATION);
  }
  s_.auto_battle.start();
  s_.info.set_info(fmt::format("自动挑战已开启（剩余{}分钟）", remaining / 60));
  s_.toasts.show_info("自动战斗已开启（10分钟）");
  _start_countdown(remaining);
  hero.set_btn_auto_pressed(true);
  changed.emit();
  _save();
  if (s_.progress.is_boss_available) {
    s_.scheduler.start_timer(AUTO_CHALLENGE_DELAY, [this] { s_.battle.auto_challenge_boss(); });
  }
}

void Automation::_on_auto_boss_timer_tick() {
  PlayerData& hero = s_.hero;
  remaining_ -= 1;
  // While the game runs the ticks count; while it is closed the stored end time does.
  hero.set_auto_boss_end_time(s_.clock.now_seconds() + remaining_);
  if (remaining_ <= 0) {
    remaining_ = 0;
    _stop_countdown();
    s_.auto_battle.stop();
    s_.info.set_info("自动挑战已结束");
    s_.toasts.show_info("自动挑战时间到");
    hero.set_auto_boss_end_time(0);
    hero.set_btn_auto_pressed(false);
    changed.emit();
    _save();
    countdown_ended.emit();
    return;
  }
  changed.emit();
}

void Automation::_drop_toggle_state() {
  _stop_countdown();
  if (s_.hero.get_vip_level() < 1) s_.hero.set_auto_boss_end_time(0);
  s_.hero.set_btn_auto_pressed(false);
}

void Automation::_on_boss_fail_limit_reached() {
  // The fight has switched the challenge off with its own toast and line; the toggle now
  // reads as a click "off" leaves it, so nothing counts down for a challenge that is off.
  _drop_toggle_state();
  changed.emit();
  if (auto_retry_on()) {
    s_.hero.set_auto_retry_pending(true);
    _schedule_retry();
    s_.messages.add(fmt::format("⏱️ {}分钟后自动重新开启自动挑战",
                                static_cast<std::int64_t>(AUTO_RETRY_DELAY) / 60),
                    RETRY_COLOR);
  }
  _save();
  stopped_after_losses.emit();
}

void Automation::_on_rebirth_completed() {
  // A rebirth ends with the challenge on: the toggle shows it and the save keeps it pressed.
  // A countdown already running goes on; below VIP 1 without one, the challenge has no end
  // until the next start-up, which finds no time left (as after any switch-on).
  PlayerData& hero = s_.hero;
  if (!s_.auto_battle.is_active() || hero.btn_auto_pressed()) return;
  if (hero.get_vip_level() >= 1) hero.set_auto_boss_enabled(-1);
  hero.set_btn_auto_pressed(true);
  changed.emit();
  _save();
}

bool Automation::auto_retry_available() const { return s_.hero.get_vip_level() >= AUTO_RETRY_VIP; }

bool Automation::auto_retry_on() const {
  return auto_retry_available() && s_.hero.auto_retry_enabled();
}

bool Automation::set_auto_retry(bool on) {
  if (!auto_retry_available()) return false;
  s_.hero.set_auto_retry_enabled(on);
  if (!on) _cancel_retry();
  const char* text = on ? "连败后自动重试已开启" : "连败后自动重试已关闭";
  s_.info.set_info(text);
  if (on) {
    s_.toasts.show_info(text, "连续3次挑战BOSS失败后，10分钟后自动重新开启自动挑战");
  } else {
    s_.toasts.show_info(text);
  }
  changed.emit();
  _save();
  return true;
}

void Automation::_schedule_retry() {
  if (retry_timer_ != 0) s_.scheduler.cancel(retry_timer_);
  retry_timer_ = s_.scheduler.start_timer(AUTO_RETRY_DELAY, [this] { _on_auto_retry_due(); });
}

void Automation::_cancel_retry() {
  if (retry_timer_ != 0) s_.scheduler.cancel(retry_timer_);
  retry_timer_ = 0;
  s_.hero.set_auto_retry_pending(false);
}

void Automation::_on_auto_retry_due() {
  retry_timer_ = 0;
  s_.hero.set_auto_retry_pending(false);
  if (s_.auto_battle.is_active() || !auto_retry_on()) return;
  s_.messages.add("🔁 连败后自动重试：自动挑战已重新开启", RETRY_COLOR);
  // The toggle's own switch-on: its line, its toast, its save.
  set_auto_challenge(true);
  retried.emit();
}

void Automation::set_auto_decompose(bool on) {
  PlayerData& hero = s_.hero;
  hero.set_auto_decompose(on);
  const char* text = on ? "自动分解已开启" : "自动分解已关闭";
  s_.info.set_info(text);
  s_.toasts.show_info(text);
  changed.emit();
  _save();
}

bool Automation::set_decompose_quality(std::string_view quality, bool on) {
  if (!has_quality_toggle(quality)) return false;
  s_.hero.set_auto_decompose_quality(quality, on);
  changed.emit();
  _save();
  return true;
}

void Automation::set_auto_rebirth(bool on) {
  s_.hero.set_btn_auto_rebirth_pressed(on);
  if (on) {
    s_.info.set_info("自动转生已开启");
    s_.toasts.show_info("自动转生已开启", "满足条件时自动转生");
    changed.emit();
    check_auto_rebirth();
  } else {
    s_.info.set_info("自动转生已关闭");
    s_.toasts.show_info("自动转生已关闭");
    changed.emit();
  }
  _save();
}

void Automation::check_auto_rebirth() {
  if (!s_.hero.btn_auto_rebirth_pressed()) return;
  if (!s_.auto_battle.is_active()) return;
  // Not inside a run or its hand-back, nor over a fallen hero; a rebirth under way still
  // sees the old level until its second frame, so without this the completion line
  // would be announced twice for one rebirth.
  if (!s_.fight.allows(FightEntry::auto_rebirth)) return;
  if (!s_.rebirth.can_rebirth()) return;
  const std::int64_t n = s_.hero.rebirth_count() + 1;
  s_.rebirth.perform_rebirth();
  s_.hero.set_btn_auto_rebirth_pressed(true);
  s_.messages.add("🔄 自动转生完成！", Color{1, 0.84, 0});
  s_.toasts.show_success("自动转生完成！", fmt::format("当前转生次数: {}", n));
}

void Automation::restore() {
  PlayerData& hero = s_.hero;
  _stop_countdown();
  if (retry_timer_ != 0) s_.scheduler.cancel(retry_timer_);
  retry_timer_ = 0;
  // Below VIP 1 a pressed toggle counts down from the stored end time, or, with no time
  // left, ends the challenge; a challenge that is not running counts nothing down.
  if (hero.btn_auto_pressed() && hero.get_vip_level() < 1) {
    const std::int64_t remaining = _stored_remaining();
    if (remaining > 0 && s_.auto_battle.is_active()) {
      _start_countdown(remaining);
    } else {
      s_.auto_battle.stop();
    }
  }
  // A file from before the toggle followed every switch (a pressed toggle over a challenge
  // three losses had stopped, or the reverse after a rebirth) reads as what runs.
  if (!s_.auto_battle.is_active()) {
    if (hero.get_vip_level() < 1) hero.set_auto_boss_end_time(0);
    hero.set_btn_auto_pressed(false);
  } else {
    hero.set_btn_auto_pressed(true);
  }
  // A retry that was waiting when the game closed waits again, from the start.
  if (hero.auto_retry_pending()) {
    if (!s_.auto_battle.is_active() && auto_retry_on()) {
      _schedule_retry();
    } else {
      hero.set_auto_retry_pending(false);
    }
  }
  // The decompose, quality and rebirth toggles read their flags from the hero directly.
  changed.emit();
}

}  // namespace idle
