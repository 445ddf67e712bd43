// The fight's phases and the ways into a fight, on their own so that a service can name
// them without the fight's state.
#pragma once

#include <cstdint>

namespace idle {

enum class FightPhase : std::uint8_t {
  idle,          // before the first fight
  main,          // ordinary foes of the main stage, the pause between them included
  boss,          // the stage boss, from the accepted challenge to its end
  hero_down,     // main or boss: the hero has fallen and the fight has not yet handled it
  reviving,      // a main-stage death: the 2-second revival is pending
  dungeon,       // a dungeon run, from its entry to its last foe
  dungeon_exit,  // a run has ended; the hand-back to the main stage is under way
  tower,         // a tower climb, from its entry to its end
  tower_exit,    // a climb has ended; the hand-back to the main stage is under way
  rebirth,       // a rebirth is under way (three frames)
};
inline constexpr int FIGHT_PHASE_COUNT = 10;

// The ways into a fight, a run, or a change that must not land in the middle of one.
enum class FightEntry : std::uint8_t {
  challenge_boss,   // "挑战BOSS"
  auto_challenge,   // the automatic challenge: the loop's hand-over, the toggle's 0.3 s timer
  enter_dungeon,    // "属性副本"
  dungeon_scan,     // the dungeon sweep
  enter_tower,      // "⚔️ 进入挑战"
  tower_scan,       // the tower sweep
  tower_reset,      // "🔄 重置"
  exit_tower,       // "🚪 退出千层塔"
  auto_rebirth,     // the automatic-rebirth check
  confirm_rebirth,  // "可转生" and "确认转生"
  reset_points,     // "洗点"
};
inline constexpr int FIGHT_ENTRY_COUNT = 11;

}  // namespace idle
