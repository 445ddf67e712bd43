// The dungeon run: entry, the eleven foes, each kill's rewards, completion, failure and
// the hand-back to the main stage. The sweep lives in DungeonScan.cpp.
#include "core/challenges/DungeonSystem.h"

#include <fmt/format.h>

#include <utility>

#include "core/Palette.h"
#include "core/battle/BattleManager.h"
#include "core/battle/FightState.h"
#include "core/feedback/DisplaySettings.h"
#include "core/feedback/MessageBar.h"
#include "core/feedback/ToastSystem.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"
#include "core/items/EquipmentData.h"
#include "core/items/EquipmentDrop.h"
#include "core/items/ItemStacks.h"
#include "core/items/Warehouse.h"
#include "core/stats/Statistics.h"
#include "platform/Numbers.h"

namespace idle {

namespace {

constexpr Color GREEN = palette::GREEN;
constexpr Color GOLD = palette::RUN_GOLD;
constexpr Color RED = palette::RED;
constexpr Color LIGHT_GREY = palette::LIGHT_GREY;
constexpr Color TEMPER_GREEN = palette::TEMPER_GREEN;
constexpr Color DIAMOND_BLUE = palette::DIAMOND_BLUE;

struct AttrPick {
  const char* text;
  std::int64_t per_point;
  Color color;
};
constexpr AttrPick ATTR_ATK{"攻击", 2, {1, 0.6, 0.4}};
constexpr AttrPick ATTR_HP{"血量", 5, {1, 0.2, 0.2}};
constexpr AttrPick ATTR_DEF{"防御", 1, {0.4, 0.8, 1}};

}  // namespace

DungeonSystem::DungeonSystem(const FightServices& services, LogFn log)
    : s_(services), log_(std::move(log)) {}

Warehouse* DungeonSystem::_warehouse() { return &s_.warehouse; }

bool DungeonSystem::is_in_dungeon() const { return s_.fight.phase() == FightPhase::dungeon; }

bool DungeonSystem::exit_pending() const { return s_.fight.phase() == FightPhase::dungeon_exit; }

DungeonFoeRecord DungeonSystem::make_foe(std::int64_t level, bool boss) {
  const double m = static_cast<double>(MonsterData::level_multiplier(level));
  const double steps = static_cast<double>(level - 1);
  // Whole-number bases; the defence grows without the level multiplier.
  const std::int64_t a = trunc_int(MonsterData::BASE_ATK + steps * MonsterData::ATK_PER_LEVEL * m);
  const std::int64_t d = trunc_int(MonsterData::BASE_DEF + steps * MonsterData::DEF_PER_LEVEL);
  const std::int64_t h = trunc_int(MonsterData::BASE_HP + steps * MonsterData::HP_PER_LEVEL * m);
  DungeonFoeRecord f;
  f.level = level;
  f.is_boss = boss;
  if (boss) {
    f.stats.atk = trunc_int(static_cast<double>(a) * 2.0);
    f.stats.def = trunc_int(static_cast<double>(d) * 1.5);
    f.stats.max_hp = trunc_int(static_cast<double>(h) * 3.0);
    f.stats.hit = 130, f.stats.dodge = 30, f.stats.crit = 25, f.stats.crit_dmg = 250,
    f.stats.reduce = 10, f.stats.vampire = 15;
  } else {
    f.stats.atk = trunc_int(static_cast<double>(a) * 1.5);
    f.stats.def = trunc_int(static_cast<double>(d) * 1.2);
    f.stats.max_hp = trunc_int(static_cast<double>(h) * 1.5);
    f.stats.hit = 120, f.stats.dodge = 10, f.stats.crit = 5, f.stats.crit_dmg = 120,
    f.stats.reduce = 0, f.stats.vampire = 2;
  }
  f.stats.hp = f.stats.max_hp;
  return f;
}

std::vector<DungeonFoeRecord> DungeonSystem::build_monsters(std::int64_t level) {
  std::vector<DungeonFoeRecord> list;
  list.reserve(TOTAL_MONSTERS);
  for (std::int64_t i = 0; i + 1 < TOTAL_MONSTERS; ++i) list.push_back(make_foe(level, false));
  list.push_back(make_foe(level, true));
  return list;
}

std::int64_t DungeonSystem::points_per_kill(std::int64_t rebirth_count, Rng& rng) {
  double c = static_cast<double>(rebirth_count) * 0.1;
  std::int64_t extra = 0;
  while (c >= 1.0) {
    ++extra;
    c -= 1.0;
  }
  if (rng.next_real() < c) ++extra;
  return 1 + extra;
}

// --- entry ----------------------------------------------------------------------------

bool DungeonSystem::enter_dungeon() {
  if (_is_entering) {
    log_("[DungeonSystem] 正在进入副本中，请勿重复操作");
    return false;
  }
  _is_entering = true;
  auto refuse = [this] {
    _is_entering = false;
    return false;
  };
  // Never inside a run (the two share the one foe record and battle) or a rebirth.
  if (!s_.fight.admit(FightEntry::enter_dungeon)) return refuse();
  Warehouse* wh = _warehouse();
  if (wh == nullptr) {
    s_.toasts.show_error("仓库未初始化");
    return refuse();
  }
  if (wh->get_item_count_by_name(SCROLL_NAME) < 1) {
    s_.toasts.show_error("没有副本卷轴");
    return refuse();
  }
  if (!wh->remove_item_by_name(SCROLL_NAME, 1)) {
    s_.toasts.show_error("没有副本卷轴");
    return refuse();
  }

  // The foes stand at the main stage's level, also when the run begins inside an earlier
  // run's hand-back (the foe record may still hold that run's foe). A stage-boss fight
  // or a pending revival under way is abandoned with the fight's state.
  monsters = build_monsters(s_.fight.stage_level());
  boss = monsters.back();
  s_.fight.enter(FightPhase::dungeon);
  is_fighting = true;
  current_index = 0;
  _refill_hero();
  _load_current_monster();
  dungeon_entered.emit();
  s_.toasts.show_info("进入副本", "击败所有怪物获得属性点");
  _enter_sequence(s_.fight.serial());
  return true;
}

Sequence DungeonSystem::_enter_sequence(std::uint64_t serial) {
  auto& bm = s_.battle_manager;
  bm.stop_battle();
  co_await s_.scheduler.next_frame();
  if (!s_.fight.is_current(serial)) {  // broken off (a rebirth) before the fight began
    _is_entering = false;
    co_return;
  }
  bm.force_idle();
  bm.start_battle(BattleManager::MODE_DUNGEON);
  co_await s_.scheduler.next_frame();
  _is_entering = false;
}

void DungeonSystem::_refill_hero() {
  auto& p = s_.hero;
  p.fill_hp();
  p.hp_changed.emit(p.hp(), p.max_hp());
}

void DungeonSystem::_load_current_monster() {
  if (current_index < 0 || current_index >= static_cast<std::int64_t>(monsters.size())) return;
  const DungeonFoeRecord& f = monsters[static_cast<std::size_t>(current_index)];
  auto& m = s_.foe;
  m.become(f.level, f.is_boss, f.stats);
  m.spawned.emit(m.level(), m.is_boss());
  m.hp_changed.emit(m.hp(), m.max_hp());
}

// --- a kill ---------------------------------------------------------------------------

void DungeonSystem::on_current_monster_died() {
  if (!is_in_dungeon()) return;
  auto& p = s_.hero;
  const std::int64_t level = s_.foe.level();
  const bool boss_foe = s_.foe.is_boss();

  ++current_index;
  dungeon_monster_died.emit(TOTAL_MONSTERS - current_index);

  const std::int64_t g = level * 10;
  p.gain_exp(g);
  const std::int64_t shown =
      trunc_int(static_cast<double>(g) * static_cast<double>(p.exp_rate()) / 100.0);
  s_.messages.add("获得经验 +" + s_.display.num(shown), GREEN);

  const std::int64_t points = points_per_kill(p.rebirth_count(), s_.rng);
  const double u = s_.rng.next_real();
  const AttrPick& pick = u < 0.4 ? ATTR_ATK : (u < 0.8 ? ATTR_HP : ATTR_DEF);
  const std::int64_t gain = pick.per_point * points;
  if (&pick == &ATTR_ATK) {
    p.add_dungeon_drops(gain, 0, 0);
  } else if (&pick == &ATTR_HP) {
    p.add_dungeon_drops(0, 0, gain);
  } else {
    p.add_dungeon_drops(0, gain, 0);
  }
  p.recalc_stats();
  s_.messages.add(fmt::format("获得 {} +{}", pick.text, gain), pick.color);
  s_.toasts.show_success(fmt::format("{} +{}", pick.text, gain));

  _roll_drop(boss_foe, level);

  if (current_index >= TOTAL_MONSTERS) {
    _complete();
  } else {
    _load_current_monster();
  }
}

void DungeonSystem::_roll_drop(bool boss_foe, std::int64_t level) {
  // Only equipment, temper stones and diamonds count: a dungeon kill never yields a
  // scroll, and enhancement stones only through automatic decomposition. A piece is built
  // only for a warehouse that takes it; into a full one every draw still happens.
  const DropRoll drop =
      EquipmentDrop::roll_drop(boss_foe ? "副本BOSS" : "副本小怪", level, s_.rng, s_.clock);
  Warehouse* wh = _warehouse();
  auto& p = s_.hero;
  if (const EquipmentRoll& piece = drop.equipment; piece.valid() && wh != nullptr) {
    const std::string_view q = piece.quality->name;
    const std::string_view type = piece.type->name;
    s_.statistics.count_drop(q);
    auto it = p.auto_decompose_qualities().find(q);
    if (it != p.auto_decompose_qualities().end() && it->second) {
      const std::int64_t n = piece.quality->stone;
      s_.statistics.count_decomposed();
      // Into a full warehouse the stones are lost, and the notices say so instead.
      if (wh->has_room_for({LostItem::Kind::decomposed_stones, stacks::ENHANCE_STONE, q, n}) &&
          wh->add_item(stacks::enhance_stones(n))) {
        s_.messages.add(fmt::format("自动分解 {}品 {}，获得 {}个强化石", q, type, n), LIGHT_GREY);
        s_.toasts.show_info(fmt::format("自动分解 {}品 {}", q, type));
      }
    } else if (wh->has_room_for({LostItem::Kind::piece, type, q, 1}) &&
               wh->add_item(EquipmentData::build_equipment(piece))) {
      s_.messages.add(fmt::format("获得 {}品 {}", q, type), EquipmentData::get_quality_color(q));
      s_.toasts.show_success(fmt::format("获得 {}品 {}", q, type));
    }
  }
  if (drop.temper_stone > 0 && wh != nullptr) {
    if (wh->add_item(stacks::temper_stones(drop.temper_stone))) {
      const std::string text = fmt::format("获得锻体石 x{}", drop.temper_stone);
      s_.messages.add(text, TEMPER_GREEN);
      s_.toasts.show_success(text);
    }
  }
  if (drop.diamond > 0) {
    p.add_diamond(drop.diamond);
    const std::string text = fmt::format("获得钻石 x{}", drop.diamond);
    s_.messages.add(text, DIAMOND_BLUE);
    s_.toasts.show_success(text);
  }
}

// --- the end of a run -----------------------------------------------------------------

void DungeonSystem::_complete() {
  is_fighting = false;
  s_.fight.enter(FightPhase::dungeon_exit);
  dungeon_completed.emit();
  s_.toasts.show_success("副本通关！");
  s_.messages.add("副本通关！", GOLD);
  _exit_sequence();
}

void DungeonSystem::_on_player_died() {
  if (!is_in_dungeon()) return;
  is_fighting = false;
  s_.fight.enter(FightPhase::dungeon_exit);
  dungeon_failed.emit();
  s_.toasts.show_error("副本失败", "已退出副本");
  s_.messages.add("副本失败", RED);
  _exit_sequence();
}

Sequence DungeonSystem::_exit_sequence() {
  // The run is over (the fight's state says so since completion or failure): a new run,
  // the tower or a rebirth may take the fight over during the hand-back, and then this
  // sequence gives way.
  is_fighting = false;
  dungeon_exited.emit();
  FightState& fight = s_.fight;
  const std::uint64_t serial = fight.serial();

  auto& bm = s_.battle_manager;
  bm.stop_battle();
  co_await s_.scheduler.seconds(EXIT_DELAY);
  if (!fight.is_current(serial)) co_return;
  bm.force_idle();
  auto& m = s_.foe;
  if (m.normal_level() > 0) m.spawn(m.normal_level(), false);
  _refill_hero();
  co_await s_.scheduler.next_frame();
  if (!fight.is_current(serial)) co_return;
  // Straight into the loop, not start_battle: the attack timers keep their values.
  bm.resume_main();
  co_await s_.scheduler.next_frame();
  if (is_in_dungeon() || fight.phase() == FightPhase::tower) co_return;
  log_(bm.fighting() ? "[DungeonSystem] ✅ 主战斗已启动" : "[DungeonSystem] ❌ 主战斗未启动");
}

// Rebirth ends a run on the spot, without the exit sequence and without reward.
void DungeonSystem::break_off_run() {
  // The rebirth has taken the fight over already; called on its own, the run leaves the
  // fight idle for whoever starts the next one.
  if (is_in_dungeon()) s_.fight.enter(FightPhase::idle);
  is_fighting = false;
  monsters.clear();
  current_index = 0;
  dungeon_exited.emit();
}

void DungeonSystem::return_to_battle() {
  BattleManager& bm = s_.battle_manager;
  s_.scheduler.start_timer(RETURN_DELAY, [&bm] { bm.start_battle(BattleManager::MODE_MAIN); });
}

void DungeonSystem::on_game_loaded() {
  s_.fight.on_game_loaded();
  is_fighting = false;
  current_index = 0;
}

}  // namespace idle
