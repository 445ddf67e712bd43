// Single attacks between the hero and the foe, and what follows a death on the main stage:
// experience, refill, kill progress, drops, the boss challenge and the hero's revival.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/battle/FightServices.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class AutoBattle;
class DungeonSystem;
class ItemRecord;
class ProgressSystem;
struct DropRecord;

class BattleSystem {
 public:
  static constexpr std::int64_t MAX_BOSS_FAIL_COUNT = 3;
  static constexpr double REVIVE_DELAY = 2.0;

  // Besides the fight's services: the stage's progress, the automatic challenge, the
  // dungeon (a death during its run is the run's), and the main screen's refresh with the
  // automatic-rebirth check of that moment.
  struct Rules {
    ProgressSystem& progress;
    AutoBattle& auto_battle;
    DungeonSystem& dungeon;
    std::function<void()> force_refresh_ui;
  };

  BattleSystem(const FightServices& services, Rules rules);

  // A stage-boss fight is under way (the fight's state is the boss phase).
  bool is_boss_battle_active() const;
  std::int64_t boss_fail_count = 0;  // not saved

  void player_attack_monster();
  void monster_attack_player();
  void challenge_boss();
  void auto_challenge_boss();

  Signal<std::int64_t, bool> player_attacked;   // (damage, is_critical); 0 is a miss
  Signal<std::int64_t, bool> monster_attacked;  // (damage, is_critical); 0 is a miss
  Signal<std::int64_t> player_healed;
  Signal<std::int64_t> monster_healed;
  Signal<> player_died;
  Signal<> monster_died;
  // The third boss fight lost in a row has just switched automatic challenges off (after
  // the toast and the message line saying so).
  Signal<> boss_fail_limit_reached;
  // A dropped piece decomposed on the spot by the automatic decomposition: (quality, stones).
  // It carries no record: a decomposed piece is never built.
  Signal<std::string_view, std::int64_t> piece_decomposed;

 private:
  // The battle loop hands the main stage its foe's and its hero's deaths; tests and
  // benchmarks play one through the probe.
  friend class BattleManager;
  friend struct BattleProbe;
  void _on_monster_died();
  void _on_player_died();

  // Drops (BattleDrops.cpp): roll the foe's drop at `level` and store it.
  void _roll_and_store_drop(std::string_view monster_type, std::int64_t level);
  void _add_drop_to_warehouse(const DropRecord& drop);

  // The revival of the death that entered `serial`; a newer fight overtakes it.
  Sequence _revive_later(std::uint64_t serial);

  FightServices s_;
  Rules r_;
};

}  // namespace idle
