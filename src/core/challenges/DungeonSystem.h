// The dungeon: one "副本卷轴" buys a run of eleven foes (ten ordinary, one boss) fought by
// the ordinary battle loop, and the VIP sweep that settles whole runs without a fight.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Color.h"
#include "core/battle/FightServices.h"
#include "core/feedback/NumberFormat.h"
#include "core/items/ItemRecord.h"
#include "platform/Clock.h"
#include "platform/Rng.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

// One foe of a run, built at entry; the live fight copies it into MonsterData.
struct DungeonFoeRecord {
  std::int64_t level = 1;
  std::int64_t atk = 0;
  std::int64_t def = 0;
  std::int64_t max_hp = 0;
  std::int64_t hp = 0;
  std::int64_t hit = 0;
  std::int64_t dodge = 0;
  std::int64_t crit = 0;
  std::int64_t crit_dmg = 0;
  std::int64_t reduce = 0;
  std::int64_t vampire = 0;
  bool is_boss = false;
  bool is_dungeon = true;
  friend bool operator==(const DungeonFoeRecord&, const DungeonFoeRecord&) = default;
};

// One line of a result popup: its text and colour.
struct ResultLine {
  std::string text;
  Color color;
  friend bool operator==(const ResultLine&, const ResultLine&) = default;
};

// What a sweep of n runs gives, and what applying it stored.
struct DungeonScanReward {
  std::int64_t runs = 0;  // n
  std::int64_t total_exp = 0;
  std::int64_t attr_atk = 0, attr_hp = 0, attr_def = 0;
  std::vector<ItemRecord> equipment;
  std::int64_t temper_stone = 0;  // set to 0 when applying finds no room for the stack
  std::int64_t stone = 0;         // likewise
  std::int64_t diamond = 0;
  // Filled in when the reward is applied.
  std::int64_t actual_equipment_count = 0;
  std::int64_t decomposed_count = 0;
  std::int64_t decomposed_stones = 0;
  std::vector<std::pair<std::string, std::int64_t>> attr_summary;  // 攻击, 血量, 防御 when > 0
};

class DungeonSystem {
 public:
  static constexpr std::int64_t TOTAL_MONSTERS = 11;
  static constexpr const char* SCROLL_NAME = "副本卷轴";
  static constexpr double EXIT_DELAY = 0.2;
  // Leaving the dungeon screen asks for the main stage this much later.
  static constexpr double RETURN_DELAY = 0.5;

  DungeonSystem(const FightServices& services, LogFn log);

  // --- state (never saved: a loaded game is never inside a run) ----------------------
  // `is_in_dungeon` of the rules is the fight's dungeon phase: read it through
  // is_in_dungeon().
  bool is_fighting = false;
  std::vector<DungeonFoeRecord> monsters;
  DungeonFoeRecord boss;
  std::int64_t current_index = 0;
  std::int64_t total_monsters = TOTAL_MONSTERS;
  bool _is_entering = false;

  // --- notifications ------------------------------------------------------------------
  Signal<> dungeon_entered;
  Signal<std::int64_t> dungeon_monster_died;  // remaining foes
  Signal<> dungeon_completed;
  Signal<> dungeon_failed;
  Signal<> dungeon_exited;
  // After a sweep has been applied (the popup's data).
  Signal<const DungeonScanReward&> dungeon_scanned;

  bool is_in_dungeon() const;

  // --- the run ------------------------------------------------------------------------
  // True when the run has started; every refusal is decided before any wait.
  bool enter_dungeon();
  void on_current_monster_died();
  void _on_player_died();

  // The eleven foes of level L: ten ordinary ones, then the boss.
  static std::vector<DungeonFoeRecord> build_monsters(std::int64_t level);
  static DungeonFoeRecord make_foe(std::int64_t level, bool boss);

  // Attribute points of one kill: 1 plus the rebirth extra (whole tenths, then a chance).
  static std::int64_t points_per_kill(std::int64_t rebirth_count, Rng& rng);

  // Back to the battle from the dungeon screen: RETURN_DELAY later the main stage is asked
  // to fight (refused during a run or a climb, and when the main stage already fights).
  void return_to_battle();

  // An exit sequence is between the end of a run and the hand-back to the main stage.
  bool exit_pending() const;
  // Ends a run on the spot without reward or exit sequence (rebirth, which has already
  // taken the fight over): empties the foe list and sends dungeon_exited.
  void break_off_run();
  // A loaded game is never inside a run (nothing is saved of one).
  void on_game_loaded();

  // --- the sweep ----------------------------------------------------------------------
  std::int64_t get_scan_count() const;
  bool perform_scan();
  // The rewards of n runs at foe level L (no state changes besides the random draws).
  static DungeonScanReward compute_scan_rewards(std::int64_t n, std::int64_t level,
                                                std::int64_t rebirth_count, Rng& rng,
                                                const Clock& clock);
  void apply_scan_rewards(DungeonScanReward& reward);
  // The result popup's lines, top to bottom (without the button), with the hero's
  // experience rate at the time the popup is built; large gains are written in `style`.
  static std::vector<ResultLine> scan_result_lines(const DungeonScanReward& reward,
                                                   std::int64_t exp_rate,
                                                   NumberStyle style = NumberStyle::full);
  // The last applied sweep, for a popup built after the fact.
  const DungeonScanReward& last_scan() const { return last_scan_; }

 private:
  Sequence _enter_sequence(std::uint64_t serial);
  Sequence _exit_sequence();
  void _load_current_monster();
  void _complete();
  void _roll_drop(bool boss_foe, std::int64_t level);
  void _refill_hero();
  Warehouse* _warehouse();

  FightServices s_;
  LogFn log_;
  DungeonScanReward last_scan_;
};

}  // namespace idle
