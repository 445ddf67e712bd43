#include "core/feedback/Notices.h"

#include <fmt/format.h>

#include <array>

#include "core/Game.h"

namespace idle {

Notices::Notices(Game& game) : game_(game) {
  lost_ = game_.warehouse.item_lost.connect([this](const LostItem& what) { _on_item_lost(what); });
  died_ = game_.battle.player_died.connect([this] { _on_player_died(); });
  boss_killed_ = game_.progress.boss_killed.connect([this](std::int64_t level) {
    last_beaten_ = level;
    _reset_streak();
  });
  rebirth_ = game_.rebirth.rebirth_completed.connect([this] {
    last_beaten_ = 0;
    _reset_streak();
  });
}

void Notices::_on_item_lost(const LostItem& what) {
  // A save holding more entries than slots is not a drop: the loader logs what it refused.
  if (!game_.save.pending_warehouse_items.empty()) return;
  const bool stones = what.kind == LostItem::Kind::decomposed_stones;
  double& last = stones ? last_stones_line_ : last_full_line_;
  const double now = game_.scheduler.now();
  if (last >= 0.0 && now - last < WAREHOUSE_FULL_INTERVAL) return;
  last = now;
  game_.add_danmaku(stones ? STONES_LOST : WAREHOUSE_FULL, WAREHOUSE_FULL_COLOR);
  warehouse_full_reported.emit();
}

std::int64_t Notices::wall_start(std::int64_t level) {
  // The multiplier never falls as the level rises: search for where this one begins.
  const std::int64_t m = MonsterData::level_multiplier(level);
  std::int64_t lo = 1, hi = level < 1 ? 1 : level;
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    if (MonsterData::level_multiplier(mid) >= m) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

std::string Notices::wall_text(std::int64_t level) {
  const std::int64_t m = MonsterData::level_multiplier(level);
  static constexpr std::array<const char*, 11> NUMERALS{"",   "",   "",   "三", "四", "五",
                                                        "六", "七", "八", "九", "十"};
  const std::string growth = m == 2              ? std::string("翻倍")
                             : m >= 3 && m <= 10 ? fmt::format("变为{}倍", NUMERALS[m])
                                                 : fmt::format("变为{}倍", m);
  return fmt::format("第{}关起敌人属性{}，提升等级或转生后再来", wall_start(level), growth);
}

void Notices::_reset_streak() {
  losses_ = 0;
  loss_level_ = 0;
}

void Notices::_on_player_died() {
  // Sent before the death is handled: the fight is still in its boss phase.
  if (game_.fight.phase() != FightPhase::boss) return;
  const std::int64_t level = game_.monster.level();
  if (level != loss_level_) {
    loss_level_ = level;
    losses_ = 0;
  }
  if (++losses_ != WALL_LOSSES) return;
  // A wall: this boss's multiplier is above that of the last boss beaten (or, before one
  // was beaten this run, of the stage below).
  const std::int64_t before = last_beaten_ > 0 ? last_beaten_ : level - 1;
  if (before < 1 || MonsterData::level_multiplier(level) <= MonsterData::level_multiplier(before))
    return;
  // After the loss's own lines (the automatic challenge switching off) in this frame.
  game_.scheduler.start_timer(0.0,
                              [this, level] { game_.add_danmaku(wall_text(level), WALL_COLOR); });
}

}  // namespace idle
