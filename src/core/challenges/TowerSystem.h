// The tower ("千层塔"): a climb of 1000 floors, one boss each at ten times the floor
// number, open from ten rebirths; every cleared floor raises the saved record at once.
// Also the tower sweep over the cleared floors and its reset with a "塔重置卷".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/battle/FightServices.h"
#include "core/challenges/DungeonSystem.h"  // ResultLine
#include "core/hero/CombatStats.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class BattleManager;
class SaveSystem;

// A floor's boss: its level and the fighting block it gets on top of its spawn.
struct TowerFoeStats {
  std::int64_t level = 0;
  CombatStats stats;
};

// What scan_tower returns. The counts are what the warehouse took: a full warehouse's
// refusals are not among them.
struct TowerScanResult {
  bool success = false;
  std::string reason;  // only when refused
  std::int64_t stone = 0;
  std::int64_t wash_stone = 0;
  std::int64_t divine_count = 0;
  std::int64_t temper_stone = 0;
  std::int64_t total_floors = 0;
  std::int64_t used_count = 0;
  std::int64_t total_allowed = 0;
  std::int64_t remaining = 0;
};

class TowerSystem {
 public:
  static constexpr std::int64_t MAX_FLOOR = 1000;
  static constexpr std::int64_t LEVEL_PER_FLOOR = 10;
  static constexpr double STONE_DROP_RATE = 0.02;
  static constexpr double WASH_STONE_DROP_RATE = 0.02;
  static constexpr double DIVINE_DROP_RATE = 0.002;
  static constexpr double TEMPER_STONE_DROP_RATE = 0.5;
  static constexpr double DIAMOND_DROP_RATE = 0.005;
  static constexpr std::int64_t BASE_SCANS = 2;
  static constexpr std::int64_t BASE_RESETS = 5;
  static constexpr std::int64_t UNLOCK_REBIRTHS = 10;
  static constexpr double EXIT_DELAY = 0.2;
  static constexpr const char* RESET_SCROLL_NAME = "塔重置卷";

  // Besides the fight's services, the save: a new record reaches the file at once.
  TowerSystem(const FightServices& services, SaveSystem& save, LogFn log);

  // --- state --------------------------------------------------------------------------
  // The highest floor ever cleared: the hero's tower ledger, the one record of it.
  std::int64_t highest_floor() const;
  std::int64_t current_floor = 0;

  // `is_in_tower` of the rules is the fight's tower phase (never saved).
  bool is_in_tower() const;

  // --- notifications ------------------------------------------------------------------
  Signal<> tower_entered;
  Signal<std::int64_t> floor_cleared;  // floor, before its reward
  Signal<std::int64_t> tower_failed;   // floor lost on
  Signal<> tower_finished;
  Signal<> tower_exited;  // at the very end of every exit sequence
  Signal<const TowerScanResult&> tower_scanned;

  // --- the climb ----------------------------------------------------------------------
  // True when a climb has begun (the refusals show their toast and return false).
  bool enter_tower();
  // The player's own way out of a climb (the main screen's exit confirmation, idle-sim):
  // the exit sequence. Does nothing outside a climb, nor during an exit under way.
  void leave_tower() { _exit_tower(); }
  std::int64_t get_next_floor() const;
  bool get_is_finished() const { return highest_floor() >= MAX_FLOOR; }
  Warehouse* _get_warehouse();

  static TowerFoeStats floor_foe_stats(std::int64_t floor);
  // Experience of clearing a floor, before the experience rate: 500 per floor number.
  static std::int64_t floor_exp(std::int64_t floor) { return floor * LEVEL_PER_FLOOR * 50; }

  // A rebirth during a climb (which has already taken the fight over): the climb ends on
  // the spot, floor and level memory stay.
  void break_off_climb();

  bool exit_pending() const;

  // --- sweep and reset ----------------------------------------------------------------
  std::int64_t get_scan_extra() const;
  std::int64_t get_scans_allowed() const { return BASE_SCANS + get_scan_extra(); }
  std::int64_t get_resets_allowed() const { return BASE_RESETS + get_scan_extra(); }
  std::int64_t get_scans_left() const;
  std::int64_t get_resets_left() const;
  TowerScanResult scan_tower();
  bool reset_scan_count();

  // The sweep result popup's lines (title first, without the button) and its
  // message-bar line.
  static std::vector<ResultLine> scan_result_lines(const TowerScanResult& result);
  static std::string scan_message(const TowerScanResult& result);

 private:
  // The battle loop hands the climb its foe's and its hero's deaths.
  friend class BattleManager;
  void _on_tower_monster_died();
  void _on_tower_player_died();
  // The exit sequence, at the end of a climb or on the player's way out.
  void _exit_tower();

  Sequence _enter_sequence(std::uint64_t serial);
  Sequence _exit_sequence();
  void _spawn_floor_monster(std::int64_t floor);
  void _give_floor_reward(std::int64_t floor);
  void _refill_hero();
  // A new record, a sweep or a reset reaches the save file at once.
  void _save();

  FightServices s_;
  SaveSystem& save_;
  LogFn log_;
};

}  // namespace idle
