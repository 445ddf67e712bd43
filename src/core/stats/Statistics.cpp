/*
 * Keeps the player's lifetime counters, the drops by quality and a history of level and stage over
 * play time. Signals from the battle, dungeon, tower, hero, rebirth and pet services raise the
 * counters through _bump, which also announces the change; a one-second scheduler timer adds play
 * time and takes the history's samples. When the history grows past its limit, half its points go
 * and the sampling period doubles, so it spans the whole play time in bounded space. Loading
 * replaces all of this from the save record and then compares the records with the hero and the
 * foe, so those two must be loaded first.
 */
#include "core/stats/Statistics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/battle/BattleSystem.h"
#include "core/battle/ProgressSystem.h"
#include "core/challenges/DungeonSystem.h"
#include "core/challenges/TowerSystem.h"
#include "core/growth/PetSystem.h"
#include "core/growth/RebirthSystem.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"
#include "platform/Numbers.h"

namespace idle {

namespace {

// Counters read from a file stay within 0..2^53, like every whole number of the save.
constexpr std::int64_t COUNT_LIMIT = std::int64_t{1} << 53;

// A value that is no number, or not finite, counts as 0, and a negative one is raised to 0: -5
// gives 0, 12 gives 12.
std::int64_t read_count(const ordered_json& v) {
  if (!v.is_number()) return 0;
  if (v.is_number_integer() && !v.is_number_unsigned())
    return std::clamp(v.get<std::int64_t>(), std::int64_t{0}, COUNT_LIMIT);
  // Unsigned values take this path too: read as a signed integer, one above 2^63-1 would come out
  // negative and be clamped to 0. A double holds whole numbers up to COUNT_LIMIT exactly, so
  // nothing within the range is lost.
  const double x = v.get<double>();
  return std::isfinite(x) ? std::clamp(trunc_int(x), std::int64_t{0}, COUNT_LIMIT) : 0;
}

std::int64_t read_count(const ordered_json& record, const char* key) {
  const auto it = record.find(key);
  return it == record.end() ? 0 : read_count(*it);
}

// The position comes from pointer distance, so the row must lie inside QUALITY_TABLE. An unknown
// quality gives the table's size, which _count_drops turns away with its bounds check.
std::size_t quality_index(std::string_view quality) {
  const QualityConfig* row = find_quality_row(quality);
  return row ? static_cast<std::size_t>(row - QUALITY_TABLE.data()) : QUALITY_TABLE.size();
}

// The counters of the save record, by key (the drops and the history are written apart).
constexpr std::pair<const char*, std::int64_t Statistics::*> COUNTERS[] = {
    {"play_seconds", &Statistics::play_seconds},
    {"kills", &Statistics::kills},
    {"bosses", &Statistics::bosses},
    {"highest_stage", &Statistics::highest_stage},
    {"highest_level", &Statistics::highest_level},
    {"dungeon_runs", &Statistics::dungeon_runs},
    {"dungeon_sweeps", &Statistics::dungeon_sweeps},
    {"tower_floors", &Statistics::tower_floors},
    {"rebirths", &Statistics::rebirths},
    {"diamonds_earned", &Statistics::diamonds_earned},
    {"diamonds_spent", &Statistics::diamonds_spent},
    {"decomposed", &Statistics::decomposed},
    {"eggs_hatched", &Statistics::eggs_hatched},
    {"offline_seconds", &Statistics::offline_seconds},
};

}  // namespace

Statistics::Statistics(const Sources& sources) : from_(sources) {
  // The callback holds this, so the object must stay at its address while the timer runs.
  play_timer_ = from_.scheduler.start_repeating(1.0, [this] { _on_play_second(); });
  // The one sample beyond the limit that a thinning follows: sampling never allocates.
  history_.reserve(MAX_SAMPLES + 1);
  history_.push_back({0, 1, 1});
}

// An amount of zero or less changes nothing and emits nothing; a sum too large stops at the limit
// instead of wrapping.
void Statistics::_bump(std::int64_t& counter, std::int64_t by) {
  if (by <= 0) return;
  counter = sat_add(counter, by);
  changed.emit();
}

// Handlers are appended without a look at earlier ones, so a second call would count events twice.
void Statistics::connect_sources() {
  const Sources& g = from_;
  auto& c = connections_;
  // Main-stage and boss kills; a dungeon's foes are counted by the dungeon's own notice.
  c.emplace_back(g.battle.monster_died.connect([this] {
    if (!from_.dungeon.is_in_dungeon()) _bump(kills);
  }));
  c.emplace_back(g.dungeon.dungeon_monster_died.connect([this](auto&&...) { _bump(kills); }));
  // A cleared floor counts as one kill and one floor.
  c.emplace_back(g.tower.floor_cleared.connect([this](auto&&...) {
    _bump(kills);
    _bump(tower_floors);
  }));
  c.emplace_back(g.progress.boss_killed.connect([this](auto&&...) { _bump(bosses); }));
  c.emplace_back(g.player.level_up.connect([this](auto&&...) { _take_records(); }));
  c.emplace_back(g.monster.spawned.connect([this](auto&&...) { _take_records(); }));
  c.emplace_back(g.dungeon.dungeon_entered.connect([this] { _bump(dungeon_runs); }));
  c.emplace_back(g.dungeon.dungeon_scanned.connect([this](const DungeonScanReward& r) {
    _bump(dungeon_sweeps);
    for (const ItemRecord& piece : r.equipment) count_drop(piece);
    count_decomposed(r.decomposed_count);
  }));
  c.emplace_back(g.tower.tower_scanned.connect([this](const TowerScanResult& r) {
    if (r.success) _count_drops(quality_index("神器"), r.divine_count);
  }));
  // A main-stage drop decomposed on the spot; the dungeon and the warehouse count theirs.
  c.emplace_back(g.battle.piece_decomposed.connect([this](auto&&...) { count_decomposed(); }));
  c.emplace_back(g.rebirth.rebirth_completed.connect([this] { _bump(rebirths); }));
  c.emplace_back(
      g.player.diamonds_gained.connect([this](std::int64_t n) { _bump(diamonds_earned, n); }));
  c.emplace_back(
      g.player.diamonds_spent.connect([this](std::int64_t n) { _bump(diamonds_spent, n); }));
  c.emplace_back(g.pets.pet_obtained.connect([this](auto&&...) { _bump(eggs_hatched); }));
}

void Statistics::add_offline_seconds(std::int64_t seconds) { _bump(offline_seconds, seconds); }

void Statistics::count_drop(const ItemRecord& piece) { count_drop(piece.quality()); }

void Statistics::count_drop(std::string_view quality) { _count_drops(quality_index(quality), 1); }

// The counter is raised, and changed emitted, before pieces_dropped, so its listeners already see
// the new total.
void Statistics::_count_drops(std::size_t quality, std::int64_t pieces) {
  if (quality >= drops.size()) return;
  _bump(drops[quality], pieces);
  if (pieces > 0) pieces_dropped.emit(QUALITY_TABLE[quality].name, pieces);
}

void Statistics::count_decomposed(std::int64_t pieces) { _bump(decomposed, pieces); }

// The main-stage level is the stage: the tower and the dungeon fight foes of their own.
void Statistics::_take_records() {
  const MonsterData& m = from_.monster;
  const bool in_run = from_.dungeon.is_in_dungeon() || from_.tower.is_in_tower();
  // Without a normal level, a foe met in the dungeon or tower must not set the stage record: with
  // normal level 0 and a dungeon foe of level 500 the stage is 1, not 500.
  const std::int64_t stage = m.normal_level() > 0 ? m.normal_level() : (in_run ? 1 : m.level());
  const std::int64_t level = from_.player.level();
  // Spawns come often, so nothing is emitted unless a record rises. The two rise apart: records of
  // stage 40 and level 12, met by stage 38 and level 13, become 40 and 13.
  if (stage <= highest_stage && level <= highest_level) return;
  highest_stage = std::max(highest_stage, stage);
  highest_level = std::max(highest_level, level);
  changed.emit();
}

void Statistics::_on_play_second() {
  play_seconds = sat_add(play_seconds, 1);
  if (history_.empty() || play_seconds - history_.back().seconds >= sample_period_) _sample();
  changed.emit();
}

void Statistics::_sample() {
  const MonsterData& m = from_.monster;
  // A sample takes the current level, not the highest, so a later point may lie lower.
  history_.push_back(
      {play_seconds, from_.player.level(), m.normal_level() > 0 ? m.normal_level() : 1});
  _thin();
}

void Statistics::_thin() {
  while (history_.size() > MAX_SAMPLES) {
    // Keep the first point and every second one after it: the chart keeps its start.
    // In place, so the history keeps its storage.
    std::size_t kept = 0;
    // The write index never passes the read index, so no point is overwritten before it is read.
    // Points at 0, 10, 20, 30 and 40 seconds become 0, 20 and 40.
    for (std::size_t i = 0; i < history_.size(); i += 2) history_[kept++] = history_[i];
    history_.resize(kept);
    // The period follows the new spacing; the loop repeats for a loaded list many times too long.
    sample_period_ = sat_mul(sample_period_, 2);
  }
}

ordered_json Statistics::to_json() const {
  ordered_json d = ordered_json::object();
  for (const auto& [key, field] : COUNTERS) d[key] = this->*field;
  ordered_json by_quality = ordered_json::object();
  // Drops are keyed by quality name, so a reordered table still reads them back correctly.
  for (std::size_t i = 0; i < QUALITY_TABLE.size(); ++i)
    by_quality[std::string(QUALITY_TABLE[i].name)] = drops[i];
  d["drops"] = std::move(by_quality);
  d["sample_period"] = sample_period_;
  ordered_json points = ordered_json::array();
  for (const Sample& s : history_) points.push_back({s.seconds, s.level, s.stage});
  d["history"] = std::move(points);
  return d;
}

void Statistics::load(const ordered_json* saved) {
  const ordered_json empty = ordered_json::object();
  // This binds a reference and copies nothing, which lets the address comparison below tell a
  // missing record from one that is merely empty.
  const ordered_json& d = saved && saved->is_object() ? *saved : empty;
  // A counter absent from the record becomes 0. play_seconds must be set here, before the history
  // is checked against it.
  for (const auto& [key, field] : COUNTERS) this->*field = read_count(d, key);
  drops.fill(0);
  if (const auto it = d.find("drops"); it != d.end() && it->is_object())
    for (std::size_t i = 0; i < QUALITY_TABLE.size(); ++i)
      drops[i] = read_count(*it, std::string(QUALITY_TABLE[i].name).c_str());

  // A file from before the statistics: its rebirths are known from the hero.
  if (&d == &empty) rebirths = from_.player.rebirth_count();
  // The records never stand below what the hero's state shows.
  highest_stage = std::max<std::int64_t>(highest_stage, 1);
  highest_level = std::max<std::int64_t>(highest_level, 1);
  _take_records();

  // The history: points in play-time order, none past the play time, at most MAX_SAMPLES
  // (a longer list is thinned like a full one).
  sample_period_ = std::max(read_count(d, "sample_period"), FIRST_SAMPLE_PERIOD);
  history_.clear();
  if (const auto it = d.find("history"); it != d.end() && it->is_array()) {
    for (const auto& p : *it) {
      if (!p.is_array() || p.size() != 3) continue;
      const Sample s{read_count(p[0]), std::max<std::int64_t>(read_count(p[1]), 1),
                     std::max<std::int64_t>(read_count(p[2]), 1)};
      // With 100 seconds played, points at 0, 60, 50 and 120 leave 0 and 60: 50 runs backwards and
      // 120 lies in the future. Equal times are kept.
      if (s.seconds > play_seconds) continue;
      if (!history_.empty() && s.seconds < history_.back().seconds) continue;
      history_.push_back(s);
    }
  }
  // Thinning comes after the saved period is read, since it doubles that period.
  _thin();
  // The history needs a last point for the next sample to be measured from.
  if (history_.empty()) _sample();
  changed.emit();
}

// The number style applies to counts, not to the two durations; drops by quality are not listed.
std::vector<StatLine> statistics_lines(const Statistics& s, NumberStyle style) {
  auto n = [style](std::int64_t v) { return format_number(v, style); };
  return {
      {"游戏时长", format_duration(s.play_seconds)},
      {"离线时长", format_duration(s.offline_seconds)},
      {"击杀怪物", n(s.kills)},
      {"击败BOSS", n(s.bosses)},
      {"最高关卡", "第" + n(s.highest_stage) + "关"},
      {"最高等级", "Lv" + n(s.highest_level)},
      {"副本挑战", n(s.dungeon_runs) + " 次"},
      {"副本扫荡", n(s.dungeon_sweeps) + " 次"},
      {"千层塔通关", n(s.tower_floors) + " 层"},
      {"转生次数", n(s.rebirths) + " 次"},
      {"获得钻石", n(s.diamonds_earned)},
      {"消耗钻石", n(s.diamonds_spent)},
      {"分解装备", n(s.decomposed) + " 件"},
      {"孵化宠物蛋", n(s.eggs_hatched) + " 个"},
  };
}

}  // namespace idle
