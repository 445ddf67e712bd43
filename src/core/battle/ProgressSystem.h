// Kill progress on the main stage: counting ordinary kills, unlocking the stage boss,
// spawning it for a challenge and moving the stage on when it dies (with stage jumps).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Signal.h"

namespace idle {

class BattleManager;
class FightState;
class MessageBar;
class MonsterData;
class PlayerData;
class Rng;

class ProgressSystem {
 public:
  struct Services {
    PlayerData& hero;
    MonsterData& foe;
    FightState& fight;
    BattleManager& battle_manager;
    Rng& rng;
    MessageBar& messages;
  };

  explicit ProgressSystem(const Services& services);

  std::int64_t current_kills = 0;
  std::int64_t needed_kills = 10;
  std::int64_t boss_level = 1;
  bool is_boss_available = false;

  Signal<std::int64_t, std::int64_t> kill_count_changed;  // (current, needed)
  Signal<> boss_unlocked;
  Signal<std::int64_t> boss_killed;  // boss_level

  // 10 less the rebirth level "boss_reduce", at least 1.
  std::int64_t get_needed_kills() const;
  void add_kill(std::int64_t level = 1);
  bool challenge_boss();
  void on_boss_defeated();
  std::string get_progress_text() const;
  void reset();

 private:
  void _unlock();

  Services s_;
};

}  // namespace idle
