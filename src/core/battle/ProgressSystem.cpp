// The boss cycle of the main stage.
#include "core/battle/ProgressSystem.h"

#include <fmt/format.h>

#include <array>

#include "core/Game.h"
#include "platform/Numbers.h"

namespace idle {

ProgressSystem::ProgressSystem(Game& game) : game_(game) { needed_kills = get_needed_kills(); }

SaveTable<ProgressSystem> ProgressSystem::save_fields() {
  using F = SaveField<ProgressSystem>;
  using P = ProgressSystem;
  static const auto table = std::to_array<F>({
      F::whole(LoadStage::progress, "current_kills", &P::current_kills, 0, 0),
      F::whole(LoadStage::progress, "needed_kills", &P::needed_kills, 10),
      F::flag(LoadStage::progress, "is_boss_available", &P::is_boss_available, false),
  });
  return table;
}

std::int64_t ProgressSystem::get_needed_kills() const {
  const std::int64_t n =
      sat_add(10, -PlayerData::level_of(game_.player.rebirth_attrs(), "boss_reduce"));
  return n < 1 ? 1 : n;
}

void ProgressSystem::_unlock() {
  current_kills = needed_kills;
  is_boss_available = true;
  boss_unlocked.emit();
}

void ProgressSystem::add_kill(std::int64_t) {
  if (game_.dungeon.is_in_dungeon()) return;
  const std::int64_t target = get_needed_kills();
  if (target != needed_kills) {
    needed_kills = target;
    kill_count_changed.emit(current_kills, needed_kills);
  }
  // The target dropped to or below the count: this kill unlocks without being counted.
  if (current_kills >= needed_kills && !is_boss_available) {
    _unlock();
    kill_count_changed.emit(current_kills, needed_kills);
    game_.add_danmaku("BOSS已解锁！", {1, 0.8, 0});
    return;
  }
  if (is_boss_available) return;  // kills do not count while the boss waits
  if (current_kills >= needed_kills) return;
  ++current_kills;
  kill_count_changed.emit(current_kills, needed_kills);
  if (current_kills >= needed_kills) {
    _unlock();
    game_.add_danmaku("BOSS已解锁！", {1, 0.8, 0});
  }
}

bool ProgressSystem::challenge_boss() {
  if (!is_boss_available) return false;
  boss_level = game_.monster.level();
  game_.monster.spawn(boss_level, true);
  // The challenge spends the progress, won or lost.
  is_boss_available = false;
  current_kills = 0;
  needed_kills = get_needed_kills();
  kill_count_changed.emit(current_kills, needed_kills);
  return true;
}

void ProgressSystem::on_boss_defeated() {
  boss_killed.emit(boss_level);
  const std::int64_t j = PlayerData::level_of(game_.player.rebirth_attrs(), "jump_chance");
  std::int64_t new_level = game_.monster.level();
  if (j > 0 && !game_.dungeon.is_in_dungeon() && !game_.tower.is_in_tower()) {
    const std::int64_t total_percent = sat_mul(j, 10);
    std::int64_t jumps = total_percent / 100;
    const std::int64_t extra_chance = total_percent % 100;
    if (game_.rng().chance(static_cast<double>(extra_chance))) ++jumps;
    if (jumps > 0) {
      new_level = sat_add(new_level, jumps);
      game_.add_danmaku(fmt::format("跳关! +{} 关", jumps), {1, 0.84, 0});
    }
  }
  game_.monster.spawn(sat_add(new_level, 1), false);
  boss_level = game_.monster.level();
  is_boss_available = false;
  current_kills = 0;
  needed_kills = get_needed_kills();
  kill_count_changed.emit(current_kills, needed_kills);
  game_.battle_manager.start_battle(std::string(BattleManager::MODE_MAIN));
}

std::string ProgressSystem::get_progress_text() const {
  return fmt::format("{}/{}", current_kills, needed_kills);
}

void ProgressSystem::reset() {
  current_kills = 0;
  needed_kills = get_needed_kills();
  is_boss_available = false;
  kill_count_changed.emit(current_kills, needed_kills);
}

}  // namespace idle
