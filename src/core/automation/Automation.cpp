// The automation toggles' rules: the timed automatic challenge with its countdown on the
// scheduler and its wall-clock end time, the decompose switches, and automatic rebirth.
#include "core/automation/Automation.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Game.h"
#include "core/items/Quality.h"

namespace idle {

namespace {
bool has_quality_toggle(std::string_view q) {
  for (const QualityConfig& k : ORDINARY_QUALITIES)
    if (q == k.name) return true;
  return false;
}

std::string clock_caption(std::int64_t seconds) {
  return fmt::format("自动({}:{:02})", seconds / 60, seconds % 60);
}
}  // namespace

Automation::Automation(Game& game) : game_(game) {
  // Whoever switches the challenge on or off (a click, a rebirth, the three-loss rule),
  // the toggle follows.
  started_ = game_.auto_battle.auto_battle_started.connect([this] { changed.emit(); });
  stopped_ = game_.auto_battle.auto_battle_stopped.connect([this] { changed.emit(); });
}

void Automation::_save() { game_.save_game(); }

bool Automation::auto_toggle_on() const { return game_.auto_battle.is_active(); }

std::int64_t Automation::_stored_remaining() const {
  // A system clock set back would stretch the stored end time into hours of free
  // automatic challenges; one switch-on never holds more than ten minutes.
  return std::min(game_.player.get_auto_boss_remaining_time(), AUTO_BOSS_DURATION);
}

std::string Automation::auto_caption() const {
  return countdown_running() ? clock_caption(remaining_) : std::string("自动挑战");
}

bool Automation::decompose_toggle_on() const { return game_.player.btn_auto_decompose_pressed; }

bool Automation::quality_toggle_on(std::string_view quality) const {
  const auto& m = game_.player.auto_decompose_qualities;
  auto it = m.find(std::string(quality));
  return it != m.end() && it->second;
}

bool Automation::rebirth_toggle_on() const { return game_.player.btn_auto_rebirth_pressed; }

void Automation::_start_countdown(std::int64_t seconds) {
  _stop_countdown();
  remaining_ = seconds;
  countdown_timer_ = game_.scheduler.start_repeating(1.0, [this] { _on_auto_boss_timer_tick(); });
}

void Automation::_stop_countdown() {
  if (countdown_timer_ != 0) game_.scheduler.cancel(countdown_timer_);
  countdown_timer_ = 0;
}

void Automation::_on_auto_toggled(bool on) {
  PlayerData& hero = game_.player;
  if (!on) {
    game_.auto_battle.stop();
    game_.info.set_info("自动挑战已关闭");
    game_.toasts.show_info("自动战斗已关闭");
    _stop_countdown();
    if (hero.get_vip_level() < 1) hero.auto_boss_end_time = 0;
    hero.btn_auto_pressed = false;
    changed.emit();
    _save();
    return;
  }
  if (hero.get_vip_level() >= 1) {
    _stop_countdown();
    game_.auto_battle.start();
    game_.info.set_info("自动挑战已开启（VIP永久）");
    game_.toasts.show_info("自动战斗已开启（VIP永久）");
    hero.set_auto_boss_enabled(-1);
    hero.btn_auto_pressed = true;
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
  game_.auto_battle.start();
  game_.info.set_info(fmt::format("自动挑战已开启（剩余{}分钟）", remaining / 60));
  game_.toasts.show_info("自动战斗已开启（10分钟）");
  _start_countdown(remaining);
  hero.btn_auto_pressed = true;
  changed.emit();
  _save();
  if (game_.progress.is_boss_available) {
    game_.scheduler.start_timer(AUTO_CHALLENGE_DELAY,
                                [this] { game_.battle.auto_challenge_boss(); });
  }
}

void Automation::_on_auto_boss_timer_tick() {
  PlayerData& hero = game_.player;
  remaining_ -= 1;
  // While the game runs the ticks count; while it is closed the stored end time does.
  hero.auto_boss_end_time = game_.clock().now_seconds() + remaining_;
  if (remaining_ <= 0) {
    remaining_ = 0;
    _stop_countdown();
    game_.auto_battle.stop();
    game_.info.set_info("自动挑战已结束");
    game_.toasts.show_info("自动挑战时间到");
    hero.auto_boss_end_time = 0;
    hero.btn_auto_pressed = false;
    changed.emit();
    _save();
    return;
  }
  changed.emit();
}

void Automation::_on_auto_decompose_toggled(bool on) {
  PlayerData& hero = game_.player;
  hero.auto_decompose_enabled = on;
  hero.btn_auto_decompose_pressed = on;
  const char* text = on ? "自动分解已开启" : "自动分解已关闭";
  game_.info.set_info(text);
  game_.toasts.show_info(text);
  changed.emit();
  _save();
}

bool Automation::_on_decompose_quality_toggled(std::string_view quality, bool on) {
  if (!has_quality_toggle(quality)) return false;
  game_.player.auto_decompose_qualities[std::string(quality)] = on;
  changed.emit();
  _save();
  return true;
}

void Automation::_on_auto_rebirth_toggled(bool on) {
  game_.player.btn_auto_rebirth_pressed = on;
  if (on) {
    game_.info.set_info("自动转生已开启");
    game_.toasts.show_info("自动转生已开启", "满足条件时自动转生");
    changed.emit();
    _check_auto_rebirth();
  } else {
    game_.info.set_info("自动转生已关闭");
    game_.toasts.show_info("自动转生已关闭");
    changed.emit();
  }
  _save();
}

void Automation::_check_auto_rebirth() {
  if (!game_.player.btn_auto_rebirth_pressed) return;
  if (!game_.auto_battle.is_active()) return;
  // Not inside a run or its hand-back, nor over a fallen hero; a rebirth under way still
  // sees the old level until its second frame, so without this the completion line
  // would be announced twice for one rebirth.
  if (!game_.fight.allows(FightEntry::auto_rebirth)) return;
  if (!game_.rebirth.can_rebirth()) return;
  const std::int64_t n = game_.player.rebirth_count + 1;
  game_.rebirth.perform_rebirth();
  game_.player.btn_auto_rebirth_pressed = true;
  game_.add_danmaku("🔄 自动转生完成！", Color{1, 0.84, 0});
  game_.toasts.show_success("自动转生完成！", fmt::format("当前转生次数: {}", n));
}

void Automation::restore() {
  PlayerData& hero = game_.player;
  _stop_countdown();
  if (hero.btn_auto_pressed && hero.get_vip_level() < 1) {
    const std::int64_t remaining = _stored_remaining();
    if (remaining > 0) {
      _start_countdown(remaining);
    } else {
      game_.auto_battle.stop();
    }
  }
  // The decompose, quality and rebirth toggles read their flags from the hero directly.
  changed.emit();
}

}  // namespace idle
