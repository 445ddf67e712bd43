#include "core/feedback/Notices.h"

#include <fmt/format.h>

#include <array>

#include "core/battle/BattleSystem.h"
#include "core/battle/FightState.h"
#include "core/battle/ProgressSystem.h"
#include "core/feedback/MessageBar.h"
#include "core/growth/RebirthSystem.h"
#include "core/hero/MonsterData.h"
#include "core/items/Warehouse.h"
#include "core/save/SaveSystem.h"
#include "platform/Scheduler.h"

namespace idle {

Notices::Notices(const Sources& sources) : from_(sources) {
  lost_ = from_.warehouse.item_lost.connect([this](const LostItem& what) { _on_item_lost(what); });
  died_ = from_.battle.player_died.connect([this] { _on_player_died(); });
  boss_killed_ = from_.progress.boss_killed.connect([this](std::int64_t level) {
    last_beaten_ = level;
    _reset_streak();
  });
  rebirth_ = from_.rebirth.rebirth_completed.connect([this] {
    last_beaten_ = 0;
    _reset_streak();
  });
}

void Notices::_on_item_lost(const LostItem& what) {
  // A save holding more entries than slots is not a drop: the loader logs what it refused.
  if (!from_.save.pending_warehouse_items.empty()) return;
  const bool stones = what.kind == LostItem::Kind::decomposed_stones;
  double& last = stones ? last_stones_line_ : last_full_line_;
  const double now = from_.scheduler.now();
  if (last >= 0.0 && now - last < WAREHOUSE_FULL_INTERVAL) return;
  last = now;
  from_.messages.add(stones ? STONES_LOST : WAREHOUSE_FULL, WAREHOUSE_FULL_COLOR);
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
  if (from_.fight.phase() != FightPhase::boss) return;
  const std::int64_t level = from_.monster.level();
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
  from_.scheduler.start_timer(0.0,
                              [this, level] { from_.messages.add(wall_text(level), WALL_COLOR); });
}

}  // namespace idle
