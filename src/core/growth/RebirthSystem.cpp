// Rebirth itself: the requirement, the points, the three-frame rebirth and the clearing
// of the warehouse, and spending points on the twelve rebirth attributes.
#include "core/growth/RebirthSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/automation/AutoBattle.h"
#include "core/battle/BattleManager.h"
#include "core/battle/ProgressSystem.h"
#include "core/challenges/DungeonSystem.h"
#include "core/challenges/TowerSystem.h"
#include "core/feedback/Feedback.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"
#include "core/hero/VIPSystem.h"
#include "core/items/Warehouse.h"
#include "platform/Numbers.h"

namespace idle {

using namespace AttrColors;

// The screen's row order.
const std::array<RebirthLimit, 12> RebirthSystem::REBIRTH_LIMITS{{
    {"atk", -1, 200, "攻击", "+200", "攻击", ATK},
    {"def", -1, 50, "防御", "+50", "防御", DEF},
    {"hp", -1, 1000, "血量", "+1000", "血量", HP},
    {"hit", 10, 1, "命中", "+1%", "命中", GREEN},
    {"dodge", 10, 1, "闪避", "+1%", "闪避", GREEN},
    {"crit", 20, 1, "暴击率", "+1%", "暴击率", GOLD},
    {"crit_dmg", -1, 1, "暴击伤害", "+1%", "暴击伤害", GOLD},
    {"reduce", 10, 1, "减免伤害", "+1%", "减免伤害", GREEN},
    {"boss_reduce", 9, 1, "杀怪数量", "-1", "杀怪数量", ORANGE},
    {"exp_rate", 20, 5, "经验倍率", "+5%", "经验倍率", PURPLE},
    {"aspd", 10, 5, "攻击速度", "+5%", "攻击速度", PURPLE},
    {"jump_chance", 100, 1, "跳关概率", "+10%", "跳关概率", GOLD},
}};

const RebirthLimit* RebirthSystem::find_limit(std::string_view key) {
  for (const auto& row : REBIRTH_LIMITS)
    if (key == row.key) return &row;
  return nullptr;
}

std::int64_t RebirthSystem::get_required_level() const {
  return sat_add(REBIRTH_REQUIRED_LEVEL, sat_mul(100, from_.player.rebirth_count()));
}

bool RebirthSystem::can_rebirth() const { return from_.player.level() >= get_required_level(); }

std::int64_t RebirthSystem::calculate_rebirth_points(std::int64_t rebirth_count) const {
  const std::int64_t extra =
      VIPSystem::get_vip_config(from_.player.get_vip_level()).rebirth_extra_points;
  return sat_add(1 + std::max<std::int64_t>(rebirth_count, 0) / 10, extra);
}

bool RebirthSystem::in_progress() const { return from_.fight.phase() == FightPhase::rebirth; }

void RebirthSystem::perform_rebirth() {
  // The level is tested only on entry and stays the old one until the second frame; the
  // fight's rebirth phase keeps a second request (the tower exit's refresh runs the
  // auto-rebirth check) from starting another rebirth on top of this one.
  if (!can_rebirth() || !from_.fight.allows(FightEntry::confirm_rebirth)) return;
  rebirth_started.emit();  // the restore point: the game just before it starts over
  const FightPhase from = from_.fight.phase();
  from_.fight.enter(FightPhase::rebirth);
  _leave_runs(from);
  _rebirth_sequence();
}

Sequence RebirthSystem::_rebirth_sequence() {
  const Sources& g = from_;
  PlayerData& hero = g.player;
  // Frame 1: stop the fight (any run has been left).
  g.battle_manager.stop_battle();
  co_await g.scheduler.next_frame();

  // Frame 2: the rebirth proper.
  g.battle_manager.force_idle();
  const std::int64_t points = calculate_rebirth_points(hero.rebirth_count());
  hero.apply_rebirth(points);
  _clear_warehouse();
  g.monster.spawn(1, false);
  g.monster.reset_normal_level();
  g.progress.reset();
  hero.recalc_stats();
  if (hero.rebirth_count() % 10 == 0) {
    const std::int64_t n = hero.rebirth_count();
    hero.renew_tower_allowance();
    g.feedback.add_danmaku(fmt::format("🎉 {}转达成！千层塔已刷新+额外扫荡", n));
    g.feedback.toasts.show_success(fmt::format("🎉 {}转达成！", n),
                                   "千层塔重置次数和扫荡次数已刷新，额外+1次扫荡");
    tower_data_refreshed.emit();
    g.feedback.force_refresh_ui();
  }
  co_await g.scheduler.next_frame();

  // Frame 3: back to the main stage, always with auto battle on.
  g.fight.enter(FightPhase::main);
  g.battle_manager.start_battle(BattleManager::MODE_MAIN);
  if (!g.auto_battle.is_active()) g.auto_battle.start();
  rebirth_completed.emit();
}

void RebirthSystem::_leave_runs(FightPhase from) {
  // A run under way ends on the spot, without reward or refund; the tower keeps its
  // floor and foe-level memory. A hand-back under way gives way by itself.
  if (from == FightPhase::dungeon) from_.dungeon.break_off_run();
  if (from == FightPhase::tower) from_.tower.break_off_climb();
}

bool RebirthSystem::add_rebirth_attr(std::string_view key, std::int64_t amount) {
  const RebirthLimit* row = find_limit(key);
  if (row == nullptr) return false;
  // Zero or negative amounts would hand points back without a reset.
  if (amount < 1) return false;
  PlayerData& hero = from_.player;
  if (hero.rebirth_points() < amount) return false;
  const std::int64_t level = get_attr_level(key);
  if (row->max >= 0 && level > row->max - amount) return false;
  hero.raise_rebirth_attr(row->key, amount);
  hero.recalc_stats();
  rebirth_attrs_changed.emit();
  return true;
}

std::int64_t RebirthSystem::get_max_addable(std::string_view key) const {
  const RebirthLimit* row = find_limit(key);
  if (row == nullptr) return 0;
  const std::int64_t points = std::max<std::int64_t>(from_.player.rebirth_points(), 0);
  if (row->max < 0) return points;
  return std::max<std::int64_t>(0, std::min(points, row->max - get_attr_level(key)));
}

std::int64_t RebirthSystem::get_attr_level(std::string_view key) const {
  return PlayerData::level_of(from_.player.rebirth_attrs(), key);
}

std::int64_t RebirthSystem::get_attr_max(std::string_view key) const {
  const RebirthLimit* row = find_limit(key);
  return row ? row->max : 0;
}

std::int64_t RebirthSystem::get_attr_per_level(std::string_view key) const {
  const RebirthLimit* row = find_limit(key);
  return row ? row->per_level : 0;
}

std::string RebirthSystem::get_attr_display(std::string_view key) const {
  const RebirthLimit* row = find_limit(key);
  return row ? row->display : std::string(key);
}

std::string RebirthSystem::get_attr_unit(std::string_view key) const {
  const RebirthLimit* row = find_limit(key);
  return row ? row->unit : std::string();
}

RebirthBonus RebirthSystem::get_rebirth_bonus() const {
  const PlayerData& h = from_.player;
  return {h.rebirth_bonus_atk(), h.rebirth_bonus_def(), h.rebirth_bonus_hp(),
          h.rebirth_bonus_crit(), h.rebirth_bonus_crit_dmg()};
}

std::int64_t RebirthSystem::get_reset_free_count() const {
  return from_.player.get_reset_free_count();
}

std::int64_t RebirthSystem::get_reset_cost() const { return from_.player.get_reset_cost(); }

std::int64_t RebirthSystem::get_reset_used_count() const {
  return from_.player.get_reset_used_count();
}

void RebirthSystem::set_reset_used_count(std::int64_t value) {
  from_.player.set_reset_used_count(value);
}

}  // namespace idle
