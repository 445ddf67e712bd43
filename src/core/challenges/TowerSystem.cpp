// The tower climb: entry, the floor bosses, each cleared floor's record and reward,
// failure and the hand-back to the main stage. The sweep and reset live in TowerScan.cpp.
#include "core/challenges/TowerSystem.h"

#include <fmt/format.h>

#include "core/items/EquipmentData.h"
#include "core/Game.h"
#include "core/items/ItemStacks.h"
#include "platform/Numbers.h"

namespace idle {

namespace {
constexpr Color GOLD{1, 0.8, 0};
constexpr Color GREEN{0, 1, 0};
constexpr Color WASH_PURPLE{0.7, 0.3, 1.0};
constexpr Color TEMPER_GREEN{0.3, 0.9, 0.5};
constexpr Color DIAMOND_BLUE{0.1, 0.8, 1.0};
}  // namespace

TowerSystem::TowerSystem(Game& game) : game_(game) {
  // The hero and the foe are built first: start from the hero's record.
  load_from_player();
  game_.monster.tower_level = game_.player.tower_level;
}

Warehouse* TowerSystem::_get_warehouse() { return &game_.warehouse; }

std::int64_t TowerSystem::get_next_floor() const {
  return highest_floor < MAX_FLOOR ? highest_floor + 1 : 0;
}

void TowerSystem::load_from_player() {
  const auto& p = game_.player;
  highest_floor = p.tower_highest_floor;
  today_scan_used = p.tower_today_scan_used;
  today_scan_used_count = p.tower_today_scan_used_count;
  last_scan_date = p.tower_last_scan_date;
  in_tower = false;
}

TowerFoeStats TowerSystem::floor_foe_stats(std::int64_t floor) {
  TowerFoeStats s;
  s.level = floor * LEVEL_PER_FLOOR;
  const double m = static_cast<double>(MonsterData::_get_level_multiplier(s.level));
  const double steps = static_cast<double>(s.level - 1);
  const std::int64_t a = trunc_int(MonsterData::BASE_ATK + steps * MonsterData::ATK_PER_LEVEL * m);
  // The defence grows without the level multiplier.
  const std::int64_t d = trunc_int(MonsterData::BASE_DEF + steps * MonsterData::DEF_PER_LEVEL);
  const std::int64_t h = trunc_int(MonsterData::BASE_HP + steps * MonsterData::HP_PER_LEVEL * m);
  s.max_hp = sat_mul(h, 15);
  s.atk = sat_mul(a, 3);
  s.def = trunc_int(static_cast<double>(d) * 2.7);
  return s;
}

void TowerSystem::_spawn_floor_monster(std::int64_t floor) {
  const TowerFoeStats s = floor_foe_stats(floor);
  auto& m = game_.monster;
  m.spawn(s.level, true);
  m.max_hp = s.max_hp;
  m.hp = s.max_hp;
  m.atk = s.atk;
  m.def = s.def;
  m.is_boss = true;
  m.hit = 140, m.dodge = 30, m.crit = 30, m.crit_dmg = 300, m.reduce = 10, m.vampire = 20;
  m.aspd = 1.0;
  m.spawned.emit(s.level, true);
  m.hp_changed.emit(m.hp, m.max_hp);
}

void TowerSystem::_refill_hero() {
  auto& p = game_.player;
  p.hp = p.max_hp;
  p.hp_changed.emit(p.hp, p.max_hp);
}

// --- entry ----------------------------------------------------------------------------

bool TowerSystem::enter_tower() {
  if (game_.player.rebirth_count < UNLOCK_REBIRTHS) {
    game_.toasts.show_error("未解锁", "需要10转后才能进入千层塔");
    return false;
  }
  if (in_tower) {
    game_.toasts.show_info("已在千层塔中");
    return false;
  }
  // The two runs share the one foe record and battle: never one inside the other.
  if (game_.dungeon.is_in_dungeon()) {
    game_.toasts.show_info("已在副本中");
    return false;
  }
  if (highest_floor >= MAX_FLOOR) {
    game_.toasts.show_info("🎉 已通关全部1000层！");
    return false;
  }
  // Begun while an earlier run's hand-back still waits: remember the main-stage level,
  // not the last run's foe.
  finish_pending_exit_foe();
  game_.dungeon.finish_pending_exit_foe();

  // A stage-boss fight under way is abandoned: it must not count as lost later.
  game_.battle.is_boss_battle_active = false;
  auto& m = game_.monster;
  m.save_normal_level();
  m.switch_to_tower_level();
  in_tower = true;
  current_floor = highest_floor + 1;
  _spawn_floor_monster(current_floor);
  tower_entered.emit();
  game_.toasts.show_info("进入千层塔", fmt::format("第 {} 层", current_floor));
  _enter_sequence();
  return true;
}

Sequence TowerSystem::_enter_sequence() {
  auto& bm = game_.battle_manager;
  bm.stop_battle();
  co_await game_.scheduler.next_frame();
  if (!in_tower) co_return;  // left or broken off before the fight began
  bm.force_idle();
  _refill_hero();
  co_await game_.scheduler.next_frame();
  if (!in_tower) co_return;
  bm.is_fighting = false;
  bm.current_mode = std::string(BattleManager::MODE_IDLE);
  bm.start_battle(std::string(BattleManager::MODE_TOWER));
}

// --- a floor cleared ------------------------------------------------------------------

void TowerSystem::_on_tower_monster_died() {
  if (!in_tower) return;
  auto& p = game_.player;
  if (current_floor > highest_floor) {
    highest_floor = current_floor;
    p.tower_highest_floor = highest_floor;
    game_.monster.save_tower_level();
    p.tower_level = game_.monster.tower_level;
    _save();  // a cleared floor is never lost, whatever happens next
  }
  floor_cleared.emit(current_floor);
  _give_floor_reward(current_floor);
  _refill_hero();
  if (current_floor >= MAX_FLOOR) {
    game_.toasts.show_success("🎉 通关千层塔！");
    tower_finished.emit();
    _exit_tower();
    return;
  }
  ++current_floor;
  _spawn_floor_monster(current_floor);
  game_.add_danmaku(fmt::format("进入第 {} 层", current_floor), GOLD);
}

void TowerSystem::_give_floor_reward(std::int64_t floor) {
  auto& p = game_.player;
  const std::int64_t g = floor_exp(floor);
  p.gain_exp(g);
  const std::int64_t shown =
      trunc_int(static_cast<double>(g) * static_cast<double>(p.exp_rate) / 100.0);
  game_.add_danmaku(fmt::format("第{}层通关！经验 +{}", floor, shown), GREEN);

  // Five draws, always all five and in this order, each stored as it succeeds.
  Rng& rng = game_.rng();
  Warehouse* wh = _get_warehouse();
  auto store = [this, wh](ItemRecord item, const std::string& text, Color c) {
    if (wh == nullptr || !wh->add_item(std::move(item))) return;  // lost without a word
    game_.add_danmaku(text, c);
    game_.toasts.show_success(text);
  };
  if (rng.next_real() < STONE_DROP_RATE) store(stacks::divine_stones(1), "获得神石 x1", GOLD);
  if (rng.next_real() < WASH_STONE_DROP_RATE)
    store(stacks::wash_stones(1), "获得洗练石 x1", WASH_PURPLE);
  if (rng.next_real() < DIVINE_DROP_RATE && wh != nullptr) {
    ItemRecord piece =
        EquipmentData::generate_divine_equipment(p.level, p.rebirth_count, rng, game_.clock());
    if (!piece.empty()) {
      const std::string name = piece.get_string("name", "神器");
      game_.statistics.count_drop(piece);
      store(std::move(piece), fmt::format("获得神器: {}", name), GOLD);
    }
  }
  if (rng.next_real() < TEMPER_STONE_DROP_RATE)
    store(stacks::temper_stones(1), "获得锻体石 x1", TEMPER_GREEN);
  if (rng.next_real() < DIAMOND_DROP_RATE && wh != nullptr) {
    p.add_diamond(1);
    game_.add_danmaku("获得钻石 x1", DIAMOND_BLUE);
    game_.toasts.show_success("获得钻石 x1");
  }
}

// --- failure and exit -----------------------------------------------------------------

void TowerSystem::_on_tower_player_died() {
  if (!in_tower) return;
  tower_failed.emit(current_floor);
  game_.toasts.show_error("千层塔失败", fmt::format("在第 {} 层败北", current_floor));
  _exit_tower();
}

void TowerSystem::_exit_tower() {
  if (!in_tower) {
    // A second press of the exit, or no climb at all: one exit per climb.
    game_.log("[TowerSystem] 不在千层塔中，忽略退出");
    return;
  }
  _exit_sequence();
}

bool TowerSystem::_superseded(std::int64_t expected_loop_id) const {
  // A newer run (either kind), a rebirth or any other start took the fight over.
  return in_tower || game_.dungeon.is_in_dungeon() ||
         game_.battle_manager._battle_loop_id != expected_loop_id;
}

void TowerSystem::finish_pending_exit_foe() {
  if (!exit_pending_) return;
  exit_pending_ = false;  // the waiting exit sees the new run and does nothing more
  game_.monster.restore_normal_level();
}

Sequence TowerSystem::_exit_sequence() {
  in_tower = false;
  const std::uint64_t serial = ++exit_serial_;
  exit_pending_ = true;
  auto abandoned = [this, serial](std::int64_t expected) {
    return !exit_pending_ || exit_serial_ != serial || _superseded(expected);
  };
  // When something newer took over, the exit stops; it still tells the views that the
  // climb is over unless a new climb is already under way.
  auto give_up = [this, serial] {
    if (exit_serial_ == serial) exit_pending_ = false;
    if (!in_tower) tower_exited.emit();
  };

  auto& bm = game_.battle_manager;
  bm.stop_battle();
  std::int64_t expected = bm._battle_loop_id;
  co_await game_.scheduler.seconds(EXIT_DELAY);
  if (abandoned(expected)) {
    give_up();
    co_return;
  }
  bm.force_idle();
  game_.monster.restore_normal_level();
  _refill_hero();
  expected = bm._battle_loop_id;
  co_await game_.scheduler.next_frame();
  if (abandoned(expected)) {
    give_up();
    co_return;
  }
  exit_pending_ = false;
  // Straight into the loop, not start_battle: the attack timers keep their values.
  bm.is_fighting = true;
  bm.current_mode = std::string(BattleManager::MODE_MAIN);
  ++bm._battle_loop_id;
  bm._battle_loop();
  co_await game_.scheduler.next_frame();
  if (in_tower) co_return;  // a new climb has begun: it owns the views now
  if (!game_.dungeon.is_in_dungeon())
    game_.log(bm.is_fighting ? "[TowerSystem] ✅ 主战斗已启动" : "[TowerSystem] ❌ 主战斗未启动");
  tower_exited.emit();
}

void TowerSystem::break_off_climb() {
  if (!in_tower) return;
  in_tower = false;
  exit_pending_ = false;
  tower_exited.emit();
}

void TowerSystem::_save() { game_.save.save_game(); }

}  // namespace idle
