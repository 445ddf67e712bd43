// The tower climb: entry, the floor bosses, each cleared floor's record and reward,
// failure and the hand-back to the main stage. The sweep and reset live in TowerScan.cpp.
#include "core/challenges/TowerSystem.h"

#include <fmt/format.h>

#include <utility>

#include "core/Palette.h"
#include "core/battle/BattleManager.h"
#include "core/battle/FightState.h"
#include "core/feedback/MessageBar.h"
#include "core/feedback/ToastSystem.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"
#include "core/items/EquipmentData.h"
#include "core/items/ItemStacks.h"
#include "core/items/Warehouse.h"
#include "core/save/SaveSystem.h"
#include "core/stats/Statistics.h"
#include "platform/Numbers.h"

namespace idle {

TowerSystem::TowerSystem(const FightServices& services, SaveSystem& save, LogFn log)
    : s_(services), save_(save), log_(std::move(log)) {
  // The hero and the foe are built first: the foe starts from the hero's record.
  s_.foe.remember_tower_level(s_.hero.tower_level());
}

Warehouse* TowerSystem::_get_warehouse() { return &s_.warehouse; }

bool TowerSystem::is_in_tower() const { return s_.fight.phase() == FightPhase::tower; }

bool TowerSystem::exit_pending() const { return s_.fight.phase() == FightPhase::tower_exit; }

std::int64_t TowerSystem::highest_floor() const { return s_.hero.tower_highest_floor(); }

std::int64_t TowerSystem::get_next_floor() const {
  const std::int64_t h = highest_floor();
  return h < MAX_FLOOR ? h + 1 : 0;
}

TowerFoeStats TowerSystem::floor_foe_stats(std::int64_t floor) {
  TowerFoeStats s;
  s.level = floor * LEVEL_PER_FLOOR;
  const double m = static_cast<double>(MonsterData::level_multiplier(s.level));
  const double steps = static_cast<double>(s.level - 1);
  const std::int64_t a = trunc_int(MonsterData::BASE_ATK + steps * MonsterData::ATK_PER_LEVEL * m);
  // The defence grows without the level multiplier.
  const std::int64_t d = trunc_int(MonsterData::BASE_DEF + steps * MonsterData::DEF_PER_LEVEL);
  const std::int64_t h = trunc_int(MonsterData::BASE_HP + steps * MonsterData::HP_PER_LEVEL * m);
  CombatStats& c = s.stats;
  c.max_hp = sat_mul(h, 15);
  c.hp = c.max_hp;
  c.atk = sat_mul(a, 3);
  c.def = trunc_int(static_cast<double>(d) * 2.7);
  c.hit = 140, c.dodge = 30, c.crit = 30, c.crit_dmg = 300, c.reduce = 10, c.vampire = 20;
  c.aspd = 1.0;
  return s;
}

void TowerSystem::_spawn_floor_monster(std::int64_t floor) {
  const TowerFoeStats s = floor_foe_stats(floor);
  auto& m = s_.foe;
  m.spawn(s.level, true);
  m.become(s.level, true, s.stats);
  m.spawned.emit(s.level, true);
  m.hp_changed.emit(m.hp(), m.max_hp());
}

void TowerSystem::_refill_hero() {
  auto& p = s_.hero;
  p.fill_hp();
  p.hp_changed.emit(p.hp(), p.max_hp());
}

// --- entry ----------------------------------------------------------------------------

bool TowerSystem::enter_tower() {
  if (s_.hero.rebirth_count() < UNLOCK_REBIRTHS) {
    s_.toasts.show_error("未解锁", "需要10转后才能进入千层塔");
    return false;
  }
  // Never inside a run (the two share the one foe record and battle) or a rebirth.
  if (!s_.fight.admit(FightEntry::enter_tower)) return false;
  if (highest_floor() >= MAX_FLOOR) {
    s_.toasts.show_info("🎉 已通关全部1000层！");
    return false;
  }
  // Remember the main stage's level, also when the climb begins inside an earlier run's
  // hand-back (the foe record may still hold that run's foe). A stage-boss fight or a
  // pending revival under way is abandoned with the fight's state.
  auto& m = s_.foe;
  m.remember_normal_level(s_.fight.stage_level());
  m.switch_to_tower_level();
  s_.fight.enter(FightPhase::tower);
  current_floor = highest_floor() + 1;
  _spawn_floor_monster(current_floor);
  tower_entered.emit();
  s_.toasts.show_info("进入千层塔", fmt::format("第 {} 层", current_floor));
  _enter_sequence(s_.fight.serial());
  return true;
}

Sequence TowerSystem::_enter_sequence(std::uint64_t serial) {
  auto& bm = s_.battle_manager;
  bm.stop_battle();
  co_await s_.scheduler.next_frame();
  if (!s_.fight.is_current(serial)) co_return;  // left or broken off before the fight
  bm.force_idle();
  _refill_hero();
  co_await s_.scheduler.next_frame();
  if (!s_.fight.is_current(serial)) co_return;
  // Idle again: nothing may have started meanwhile.
  bm.force_idle();
  bm.start_battle(BattleManager::MODE_TOWER);
}

// --- a floor cleared ------------------------------------------------------------------

void TowerSystem::_on_tower_monster_died() {
  if (!is_in_tower()) return;
  auto& p = s_.hero;
  if (current_floor > highest_floor()) {
    s_.foe.save_tower_level();
    p.record_tower_floor(current_floor, s_.foe.tower_level());
    _save();  // a cleared floor is never lost, whatever happens next
  }
  floor_cleared.emit(current_floor);
  _give_floor_reward(current_floor);
  _refill_hero();
  if (current_floor >= MAX_FLOOR) {
    s_.toasts.show_success("🎉 通关千层塔！");
    tower_finished.emit();
    _exit_tower();
    return;
  }
  ++current_floor;
  _spawn_floor_monster(current_floor);
  s_.messages.add(fmt::format("进入第 {} 层", current_floor), palette::RUN_GOLD);
}

void TowerSystem::_give_floor_reward(std::int64_t floor) {
  auto& p = s_.hero;
  const std::int64_t g = floor_exp(floor);
  p.gain_exp(g);
  const std::int64_t shown =
      trunc_int(static_cast<double>(g) * static_cast<double>(p.exp_rate()) / 100.0);
  s_.messages.add(fmt::format("第{}层通关！经验 +{}", floor, shown), palette::GREEN);

  // Five draws, always all five and in this order, each stored as it succeeds.
  Rng& rng = s_.rng;
  Warehouse* wh = _get_warehouse();
  auto store = [this, wh](ItemRecord item, const std::string& text, Color c) {
    if (wh == nullptr || !wh->add_item(std::move(item))) return;  // lost without a word
    s_.messages.add(text, c);
    s_.toasts.show_success(text);
  };
  if (rng.next_real() < STONE_DROP_RATE)
    store(stacks::divine_stones(1), "获得神石 x1", palette::RUN_GOLD);
  if (rng.next_real() < WASH_STONE_DROP_RATE)
    store(stacks::wash_stones(1), "获得洗练石 x1", palette::WASH_PURPLE);
  if (rng.next_real() < DIVINE_DROP_RATE && wh != nullptr) {
    ItemRecord piece =
        EquipmentData::generate_divine_equipment(p.level(), p.rebirth_count(), rng, s_.clock);
    if (!piece.empty()) {
      const std::string name = piece.get_string("name", "神器");
      s_.statistics.count_drop(piece);
      store(std::move(piece), fmt::format("获得神器: {}", name), palette::RUN_GOLD);
    }
  }
  if (rng.next_real() < TEMPER_STONE_DROP_RATE)
    store(stacks::temper_stones(1), "获得锻体石 x1", palette::TEMPER_GREEN);
  if (rng.next_real() < DIAMOND_DROP_RATE && wh != nullptr) {
    p.add_diamond(1);
    s_.messages.add("获得钻石 x1", palette::DIAMOND_BLUE);
    s_.toasts.show_success("获得钻石 x1");
  }
}

// --- failure and exit -----------------------------------------------------------------

void TowerSystem::_on_tower_player_died() {
  if (!is_in_tower()) return;
  tower_failed.emit(current_floor);
  s_.toasts.show_error("千层塔失败", fmt::format("在第 {} 层败北", current_floor));
  _exit_tower();
}

void TowerSystem::_exit_tower() {
  if (!s_.fight.allows(FightEntry::exit_tower)) {
    // A second press of the exit, or no climb at all: one exit per climb.
    log_("[TowerSystem] 不在千层塔中，忽略退出");
    return;
  }
  _exit_sequence();
}

Sequence TowerSystem::_exit_sequence() {
  FightState& fight = s_.fight;
  fight.enter(FightPhase::tower_exit);
  const std::uint64_t serial = fight.serial();
  // When something newer takes the fight over during the hand-back (a new run, a
  // rebirth), the exit gives way; it still tells the views that the climb is over unless
  // a new climb is already under way.
  auto give_up = [this] {
    if (!is_in_tower()) tower_exited.emit();
  };

  auto& bm = s_.battle_manager;
  bm.stop_battle();
  co_await s_.scheduler.seconds(EXIT_DELAY);
  if (!fight.is_current(serial)) {
    give_up();
    co_return;
  }
  bm.force_idle();
  s_.foe.restore_normal_level();
  _refill_hero();
  co_await s_.scheduler.next_frame();
  if (!fight.is_current(serial)) {
    give_up();
    co_return;
  }
  // Straight into the loop, not start_battle: the attack timers keep their values.
  bm.resume_main();
  co_await s_.scheduler.next_frame();
  if (is_in_tower()) co_return;  // a new climb has begun: it owns the views now
  if (fight.phase() != FightPhase::dungeon)
    log_(bm.fighting() ? "[TowerSystem] ✅ 主战斗已启动" : "[TowerSystem] ❌ 主战斗未启动");
  tower_exited.emit();
}

void TowerSystem::break_off_climb() {
  // The rebirth has taken the fight over already; called on its own, the climb leaves the
  // fight idle for whoever starts the next one.
  if (is_in_tower()) s_.fight.enter(FightPhase::idle);
  tower_exited.emit();
}

void TowerSystem::_save() { save_.save_game(); }

}  // namespace idle
