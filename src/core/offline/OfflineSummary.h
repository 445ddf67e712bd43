// What a replay of the time away did, figure by figure: counted from the game's own
// notifications while the replay runs, plus the differences of a few totals between its
// start and its end. Nothing here is estimated.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/feedback/NumberFormat.h"

#include "core/challenges/DungeonSystem.h"  // ResultLine
#include "platform/Signal.h"

namespace idle {

class Achievements;
class BattleManager;
class BattleSystem;
class MonsterData;
class PetSystem;
class PlayerData;
class RebirthSystem;
class Warehouse;

struct OfflineSummary {
  // The time: away by the wall clock, granted (at most the cap), and replayed (less than
  // granted only when the player skipped the rest).
  double away_seconds = 0.0;
  double granted_seconds = 0.0;
  double replayed_seconds = 0.0;
  std::int64_t cap_hours = 0;
  bool capped = false;
  bool skipped = false;

  std::int64_t level_start = 0, level_end = 0;
  std::int64_t levels_gained = 0;  // level-ups, rebirths' resets notwithstanding
  std::int64_t stage_start = 0, stage_end = 0;
  std::int64_t kills = 0;       // ordinary main-stage foes
  std::int64_t boss_kills = 0;  // stage bosses beaten
  std::int64_t exp = 0;         // experience the hero received, after the rate
  std::int64_t diamonds = 0;
  // Pieces of equipment that dropped, by quality, stored or decomposed on the spot.
  std::map<std::string, std::int64_t> equipment;
  std::int64_t decomposed = 0;  // of those, turned into "强化石" as they fell
  std::int64_t stones = 0;      // "强化石" gained, those a rebirth turned into points included
  // What a full warehouse turned away: pieces by quality, "强化石" (dropped, or from pieces
  // decomposed as they fell), and the other materials by name.
  std::map<std::string, std::int64_t> lost_equipment;
  std::int64_t lost_stones = 0;
  std::map<std::string, std::int64_t> lost_materials;
  std::int64_t eggs = 0;
  std::int64_t pet_levels = 0;  // level-ups of pets
  std::int64_t rebirths = 0;
  std::vector<std::string> achievements;  // names of the rows reached, in that order

  std::int64_t equipment_total() const;
  // The popup's lines, title first.
  std::vector<ResultLine> lines() const;
};

// Counts a replay into a summary: begin() takes the start figures and listens, end() takes
// the end figures and stops listening.
class OfflineTally {
 public:
  // What a replay's figures are read from and what announces its events.
  struct Sources {
    PlayerData& player;
    MonsterData& monster;
    Warehouse& warehouse;
    BattleSystem& battle;
    const BattleManager& battle_manager;
    RebirthSystem& rebirth;
    PetSystem& pets;
    Achievements& achievements;
  };

  explicit OfflineTally(const Sources& sources) : from_(sources) {}

  void begin(OfflineSummary& out);
  void end();

 private:
  void _resync_exp();

  Sources from_;
  OfflineSummary* out_ = nullptr;
  std::int64_t stones_at_start_ = 0;
  std::int64_t recycle_at_start_ = 0;
  std::int64_t eggs_at_start_ = 0;
  std::int64_t diamonds_at_start_ = 0;
  std::int64_t rebirths_at_start_ = 0;
  // The hero's experience as last seen: a gain shows as a rise at an unchanged level.
  std::int64_t last_level_ = 0;
  std::int64_t last_exp_ = 0;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle
