// The hero's saved keys, each declared once: where it lives, its default, and the bounds
// a file's value is held within (every number that drives a loop of the rules stays
// within what the game itself can reach).
#include <array>

#include "core/challenges/TowerSystem.h"
#include "core/growth/RebirthSystem.h"
#include "core/growth/RecycleSystem.h"
#include "core/growth/TemperSystem.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"
#include "core/hero/VIPSystem.h"
#include "core/items/Quality.h"

namespace idle {

namespace {

using F = SaveField<PlayerData>;
using LoadStage::hero, LoadStage::toggles, LoadStage::ledgers;

// Levels of the rebirth, temper and recycle maps without a cap of their own.
constexpr std::int64_t MAX_ATTR_LEVEL = 1'000'000'000;

std::int64_t or_no_cap(std::int64_t max) { return max >= 0 ? max : MAX_ATTR_LEVEL; }

std::int64_t rebirth_cap(const std::string& key) {
  const RebirthLimit* row = RebirthSystem::find_limit(key);
  return row ? or_no_cap(row->max) : MAX_ATTR_LEVEL;
}
std::int64_t temper_cap(const std::string& key) {
  const TemperRow* row = TemperSystem::find_row(key);
  return row ? or_no_cap(row->max_level) : MAX_ATTR_LEVEL;
}
std::int64_t recycle_cap(const std::string& key) {
  const RecycleRow* row = RecycleSystem::find_row(key);
  return row ? or_no_cap(row->max) : MAX_ATTR_LEVEL;
}

template <class Map>
ordered_json to_object(const Map& m) {
  ordered_json o = ordered_json::object();
  for (const auto& [k, v] : m) o[k] = v;
  return o;
}

// A saved level map over the game's keys (each 0 unless saved), every level within
// 0..cap(key); the saved extra keys stay.
template <class Keys, class Cap>
PlayerData::LevelMap read_levels(SaveReader& r, const Keys& keys, const ordered_json* saved,
                                 Cap cap) {
  PlayerData::LevelMap m;
  for (const char* k : keys) m[k] = 0;
  if (saved && saved->is_object()) {
    for (const auto& [k, v] : saved->items()) {
      if (auto n = r.whole_if_present(*saved, k.c_str(), 0, cap(k))) m[k] = *n;
    }
  }
  return m;
}

}  // namespace

SaveTable<PlayerData> PlayerData::save_fields() {
  using P = PlayerData;
  static const auto table = std::to_array<F>({
      F::whole(hero, "level", &P::level_, 1, 1, MAX_LEVEL),
      // The game never leaves experience at or above the level's need (each gain levels
      // up at once), so a larger figure is a damaged file: taken literally, the first kill
      // would run millions of level-ups in one frame.
      F::custom(
          hero, "exp", [](const P& p) { return ordered_json(p.exp_); },
          [](P& p, SaveReader& r, const ordered_json& d, const char* k) {
            p.exp_ = r.whole(d, k, 0, 0, p.get_exp_needed() - 1);
          }),
      F::whole(hero, "hp", P::stat<&CombatStats::hp>, 200),
      F::whole(hero, "max_hp", P::stat<&CombatStats::max_hp>, 200),
      F::whole(hero, "atk", P::stat<&CombatStats::atk>, 50),
      F::whole(hero, "def", P::stat<&CombatStats::def>, 10),
      F::real(hero, "crit", P::stat<&CombatStats::crit>, 2.0),
      F::whole(hero, "crit_dmg", P::stat<&CombatStats::crit_dmg>, 150),
      F::whole(hero, "hit", P::stat<&CombatStats::hit>, 100),
      F::whole(hero, "dodge", P::stat<&CombatStats::dodge>, 0),
      F::whole(hero, "reduce", P::stat<&CombatStats::reduce>, 0),
      F::real(hero, "aspd", P::stat<&CombatStats::aspd>, 1.0),
      F::whole(hero, "exp_rate", &P::exp_rate_, 100),
      F::whole(hero, "vampire", P::stat<&CombatStats::vampire>, 0),
      F::whole(hero, "drop_atk", &P::drop_atk_, 0),
      F::whole(hero, "drop_def", &P::drop_def_, 0),
      F::whole(hero, "drop_hp", &P::drop_hp_, 0),
      F::whole(hero, "dungeon_drop_atk", &P::dungeon_drop_atk_, 0),
      F::whole(hero, "dungeon_drop_def", &P::dungeon_drop_def_, 0),
      F::whole(hero, "dungeon_drop_hp", &P::dungeon_drop_hp_, 0),
      // Counts the game only ever raises from 0 (or spends down to 0).
      F::whole(hero, "rebirth_count", &P::rebirth_count_, 0, 0),
      F::whole(hero, "rebirth_points", &P::rebirth_points_, 0, 0),
      // Levels stay within their caps: the capped ones drive the attack speed and the
      // experience rate, and a level beyond its cap would strike or level up without end.
      F::custom(
          hero, "rebirth_attrs", [](const P& p) { return to_object(p.rebirth_attrs_); },
          [](P& p, SaveReader& r, const ordered_json& d, const char* k) {
            p.rebirth_attrs_ = read_levels(r, REBIRTH_KEYS, find_key(d, k), rebirth_cap);
          }),
      F::whole(hero, "rebirth_bonus_atk", &P::rebirth_bonus_atk_, 0),
      F::whole(hero, "rebirth_bonus_def", &P::rebirth_bonus_def_, 0),
      F::whole(hero, "rebirth_bonus_hp", &P::rebirth_bonus_hp_, 0),
      F::real(hero, "rebirth_bonus_crit", &P::rebirth_bonus_crit_, 0.0),
      F::whole(hero, "rebirth_bonus_crit_dmg", &P::rebirth_bonus_crit_dmg_, 0),
      F::whole(hero, "reset_used_count", &P::reset_used_count_, 0, 0),
      // Only the game's temper keys that the file holds change; the others keep theirs.
      F::custom(
          hero, "temper_attrs", [](const P& p) { return to_object(p.temper_attrs_); },
          [](P& p, SaveReader& r, const ordered_json& d, const char* k) {
            const ordered_json* t = find_key(d, k);
            if (!t || !t->is_object()) return;
            for (const char* key : TEMPER_KEYS) {
              if (auto n = r.whole_if_present(*t, key, 0, temper_cap(key)))
                p.temper_attrs_[key] = *n;
            }
          }),
      F::whole(hero, "recycle_points", &P::recycle_points_, 0, 0),
      F::whole(hero, "recycle_used_count", &P::recycle_used_count_, 0, 0),
      F::custom(
          hero, "recycle_attrs", [](const P& p) { return to_object(p.recycle_attrs_); },
          [](P& p, SaveReader& r, const ordered_json& d, const char* k) {
            p.recycle_attrs_ = read_levels(r, RECYCLE_KEYS, find_key(d, k), recycle_cap);
          }),
      F::custom(
          hero, "auto_decompose_qualities",
          [](const P& p) { return to_object(p.auto_decompose_qualities_); },
          [](P& p, SaveReader& r, const ordered_json& d, const char* k) {
            decltype(p.auto_decompose_qualities_) q;
            for (const QualityConfig& quality : ORDINARY_QUALITIES)
              q[std::string(quality.name)] = false;
            if (const ordered_json* saved = find_key(d, k); saved && saved->is_object()) {
              for (const auto& [name, v] : saved->items())
                if (auto on = r.flag_if_present(*saved, name.c_str())) q[name] = *on;
            }
            p.auto_decompose_qualities_ = std::move(q);
          }),
      F::flag(hero, "auto_decompose_enabled", &P::auto_decompose_enabled_, false),

      F::flag(toggles, "btn_auto_pressed", &P::btn_auto_pressed_, false),
      F::flag(toggles, "btn_auto_decompose_pressed", &P::btn_auto_decompose_pressed_, false),
      F::flag(toggles, "btn_auto_rebirth_pressed", &P::btn_auto_rebirth_pressed_, false),
      F::flag(toggles, "auto_retry_enabled", &P::auto_retry_enabled_, false),
      F::flag(toggles, "auto_retry_pending", &P::auto_retry_pending_, false),
      // The tower has MAX_FLOOR floors, and a sweep visits every cleared one.
      F::whole(toggles, "tower_highest_floor", &P::tower_highest_floor_, 0, 0,
               TowerSystem::MAX_FLOOR),
      F::flag(toggles, "tower_today_scan_used", &P::tower_today_scan_used_, false),
      F::whole(toggles, "tower_today_scan_used_count", &P::tower_today_scan_used_count_, 0, 0),
      F::text(toggles, "tower_last_scan_date", &P::tower_last_scan_date_, ""),
      F::whole(toggles, "tower_total_scan_used_count", &P::tower_total_scan_used_count_, 0, 0),
      F::whole(toggles, "tower_reset_count", &P::tower_reset_count_, 0, 0),
      F::whole(toggles, "tower_level", &P::tower_level_, 1, 1, MonsterData::MAX_LEVEL),

      F::whole(ledgers, "vip_level", &P::vip_level_, 0, 0,
               static_cast<std::int64_t>(VIPSystem::VIP_CONFIG.size())),
      F::whole(ledgers, "vip_total_recharge", &P::vip_total_recharge_, 0, 0),
      F::whole(ledgers, "auto_boss_end_time", &P::auto_boss_end_time_, 0),
      F::whole(ledgers, "diamond", &P::diamond_, 0, 0),
      F::text(ledgers, "player_name", &P::player_name_, "勇者"),
      F::flag(ledgers, "has_renamed", &P::has_renamed_, false),
      F::whole(ledgers, "player_id", &P::player_id_, 0),
  });
  return table;
}

}  // namespace idle
