// The boss cycle of the main stage.
#include "core/battle/ProgressSystem.h"

#include <fmt/format.h>

#include "core/battle/BattleManager.h"
#include "core/battle/FightState.h"
#include "core/feedback/MessageBar.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"
#include "platform/Numbers.h"
#include "platform/Rng.h"

namespace idle {

ProgressSystem::ProgressSystem(const Services& services) : s_(services) {
  needed_kills = get_needed_kills();
}

std::int64_t ProgressSystem::get_needed_kills() const {
  // A boss_reduce level of 3 gives 7 kills; a level of 12 gives -2, which the next line lifts to
  // 1.
  const std::int64_t n = sat_add(10, -PlayerData::level_of(s_.hero.rebirth_attrs, "boss_reduce"));
  return n < 1 ? 1 : n;
}

// Fills the count up to the target and sets the flag before the signal, so a listener already sees
// the boss as available. The message and kill_count_changed are left to add_kill.
void ProgressSystem::_unlock() {
  current_kills = needed_kills;
  is_boss_available = true;
  boss_unlocked.emit();
}

void ProgressSystem::add_kill(std::int64_t) {
  if (s_.fight.phase() == FightPhase::dungeon) return;
  const std::int64_t target = get_needed_kills();
  if (target != needed_kills) {
    needed_kills = target;
    kill_count_changed.emit(current_kills, needed_kills);
  }
  // The target dropped to or below the count: this kill unlocks without being counted.
  if (current_kills >= needed_kills && !is_boss_available) {
    // With 8 kills and a target that falls from 10 to 7, the count becomes 7 and the progress text
    // reads 7/7.
    _unlock();
    kill_count_changed.emit(current_kills, needed_kills);
    s_.messages.add("BOSS已解锁！", {1, 0.8, 0});
    return;
  }
  if (is_boss_available) return;  // kills do not count while the boss waits
  if (current_kills >= needed_kills) return;
  ++current_kills;
  kill_count_changed.emit(current_kills, needed_kills);
  if (current_kills >= needed_kills) {
    // No second kill_count_changed is needed: the count equals the target here, so _unlock changes
    // neither number.
    _unlock();
    s_.messages.add("BOSS已解锁！", {1, 0.8, 0});
  }
}

bool ProgressSystem::challenge_boss() {
  if (!is_boss_available) return false;
  boss_level = s_.foe.level;
  s_.foe.spawn(boss_level, true);
  // The challenge spends the progress, won or lost.
  is_boss_available = false;
  current_kills = 0;
  needed_kills = get_needed_kills();
  kill_count_changed.emit(current_kills, needed_kills);
  return true;
}

void ProgressSystem::on_boss_defeated() {
  // Emitted before boss_level is overwritten below, so listeners get the beaten boss's level.
  boss_killed.emit(boss_level);
  const std::int64_t j = PlayerData::level_of(s_.hero.rebirth_attrs, "jump_chance");
  std::int64_t new_level = s_.foe.level;
  if (const FightPhase phase = s_.fight.phase();
      j > 0 && phase != FightPhase::dungeon && phase != FightPhase::tower) {
    // Each jump_chance level is worth 10 percent: level 13 makes 130, one certain jump and a 30
    // percent chance of a second.
    const std::int64_t total_percent = sat_mul(j, 10);
    std::int64_t jumps = total_percent / 100;
    const std::int64_t extra_chance = total_percent % 100;
    if (s_.rng.chance(static_cast<double>(extra_chance))) ++jumps;
    if (jumps > 0) {
      new_level = sat_add(new_level, jumps);
      s_.messages.add(fmt::format("跳关! +{} 关", jumps), {1, 0.84, 0});
    }
  }
  // The ordinary step comes on top of the jumps: from level 20 with one jump, the next foe stands
  // at 22.
  s_.foe.spawn(sat_add(new_level, 1), false);
  boss_level = s_.foe.level;
  is_boss_available = false;
  current_kills = 0;
  needed_kills = get_needed_kills();
  kill_count_changed.emit(current_kills, needed_kills);
  s_.battle_manager.start_battle(BattleManager::MODE_MAIN);
}

std::string ProgressSystem::get_progress_text() const {
  return fmt::format("{}/{}", current_kills, needed_kills);
}

// Leaves boss_level and the loaded foe as they are.
void ProgressSystem::reset() {
  current_kills = 0;
  needed_kills = get_needed_kills();
  is_boss_available = false;
  kill_count_changed.emit(current_kills, needed_kills);
}

}  // namespace idle
