// The player's lifetime statistics: play time, kills, bosses, records, runs, rebirths,
// diamonds, drops, eggs and offline time, plus a thinned-out history of level and stage
// over play time for the chart. Counted from the services' own notifications; kept in the
// save file under "statistics". Rebirth and loading never clear them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/feedback/NumberFormat.h"
#include "core/items/Quality.h"
#include "core/save/SaveJson.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class BattleSystem;
class DungeonSystem;
class MonsterData;
class PetSystem;
class PlayerData;
class ProgressSystem;
class RebirthSystem;
class TowerSystem;
class ItemRecord;

class Statistics {
 public:
  // A chart point every minute of play at first; when the history is full every other
  // point goes and the spacing doubles, so the chart always spans the whole play time.
  static constexpr std::int64_t FIRST_SAMPLE_PERIOD = 60;
  static constexpr std::size_t MAX_SAMPLES = 300;

  struct Sample {
    std::int64_t seconds = 0;  // play time
    std::int64_t level = 1;
    std::int64_t stage = 1;
    bool operator==(const Sample&) const = default;
  };

  // What the counters count: the services whose announcements they follow, and the
  // scheduler of the play-time count.
  struct Sources {
    Scheduler& scheduler;
    PlayerData& player;
    MonsterData& monster;
    BattleSystem& battle;
    ProgressSystem& progress;
    DungeonSystem& dungeon;
    TowerSystem& tower;
    RebirthSystem& rebirth;
    PetSystem& pets;
  };

  explicit Statistics(const Sources& sources);
  Statistics(const Statistics&) = delete;
  Statistics& operator=(const Statistics&) = delete;

  // Subscribes to the services; the game calls it once every service exists.
  void connect_sources();

  // Entry points for what no notification reports.
  void add_offline_seconds(std::int64_t seconds);
  void count_drop(const ItemRecord& piece);
  void count_drop(std::string_view quality);  // a piece that dropped but was never built
  void count_decomposed(std::int64_t pieces = 1);

  // The save file's "statistics" record, and loading it back. A missing record leaves
  // every counter at 0 but the ones the hero's state proves (rebirths, highest level and
  // stage); a damaged value takes 0 (records: the hero's state), never the whole record.
  ordered_json to_json() const;
  void load(const ordered_json* saved);

  std::int64_t play_seconds = 0;
  std::int64_t kills = 0;
  std::int64_t bosses = 0;
  std::int64_t highest_stage = 1;
  std::int64_t highest_level = 1;
  std::int64_t dungeon_runs = 0;
  std::int64_t dungeon_sweeps = 0;
  std::int64_t tower_floors = 0;
  std::int64_t rebirths = 0;
  std::int64_t diamonds_earned = 0;
  std::int64_t diamonds_spent = 0;
  std::array<std::int64_t, QUALITY_TABLE.size()> drops{};  // by QUALITY_TABLE index
  std::int64_t decomposed = 0;
  std::int64_t eggs_hatched = 0;
  std::int64_t offline_seconds = 0;

  const std::vector<Sample>& history() const { return history_; }
  std::int64_t sample_period() const { return sample_period_; }

  // After any counter changed (the statistics popup redraws).
  Signal<> changed;
  // Equipment dropped, wherever it fell (stage, dungeon, tower, sweeps): (quality, pieces).
  Signal<std::string_view, std::int64_t> pieces_dropped;

 private:
  // Tests play hours of seconds without running the scheduler for them.
  friend struct StatisticsProbe;
  // One second of play (the game's repeating timer calls it).
  void _on_play_second();
  void _take_records();
  void _sample();
  void _thin();
  void _bump(std::int64_t& counter, std::int64_t by = 1);
  void _count_drops(std::size_t quality, std::int64_t pieces);

  Sources from_;
  std::vector<Sample> history_;
  std::int64_t sample_period_ = FIRST_SAMPLE_PERIOD;
  TimerId play_timer_ = 0;
  std::vector<ScopedConnection> connections_;
};

// The statistics screen's lines, top to bottom: a name and its value, figures in `style`
// (the drops by quality are listed apart, in their colours).
struct StatLine {
  std::string label;
  std::string value;
};
std::vector<StatLine> statistics_lines(const Statistics& s, NumberStyle style);

}  // namespace idle
