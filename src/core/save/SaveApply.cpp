// The save file's keys, read back: a loaded record applied to the services key by key,
// in the game's order. A key that is missing or holds the wrong kind takes its default,
// numbers read into whole fields are truncated, and every number that drives a loop of
// the rules is held within what the game itself can reach.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Game.h"
#include "core/items/Quality.h"
#include "core/save/SaveReader.h"
#include "core/save/SaveSystem.h"

namespace idle {

namespace {

// The highest hero and foe levels a file may set; far above any reachable level, low
// enough that the per-level formulas never overflow.
constexpr std::int64_t MAX_HERO_LEVEL = 1'000'000'000;
constexpr std::int64_t MAX_FOE_LEVEL = 10'000'000;
// Levels of the rebirth, temper and recycle maps without a cap of their own.
constexpr std::int64_t MAX_ATTR_LEVEL = 1'000'000'000;
// Top-level keys nobody here owns are written back, but only this much of them: a file
// near the load cap must not grow past it with the game's own additions.
constexpr std::size_t FOREIGN_KEYS_BUDGET = 1u << 20;

constexpr const char* REBIRTH_KEYS[] = {"atk",         "def",      "hp",       "hit",
                                        "dodge",       "crit",     "crit_dmg", "reduce",
                                        "boss_reduce", "exp_rate", "aspd",     "jump_chance"};
constexpr const char* TEMPER_KEYS[] = {"atk", "def", "hp", "aspd", "exp_rate", "crit", "crit_dmg"};
constexpr const char* RECYCLE_KEYS[] = {
    "recycle_atk",    "recycle_def",  "recycle_hp",       "recycle_hit",      "recycle_dodge",
    "recycle_reduce", "recycle_crit", "recycle_crit_dmg", "recycle_exp_rate", "recycle_aspd"};

// Every top-level key this service reads or writes; the others are kept as they are.
// clang-format off
constexpr const char* OWNED_KEYS[] = {
    "save_version", "level", "exp", "hp", "max_hp", "atk", "def", "crit", "crit_dmg", "hit",
    "dodge", "reduce", "aspd", "exp_rate", "vampire", "drop_atk", "drop_def", "drop_hp",
    "dungeon_drop_atk", "dungeon_drop_def", "dungeon_drop_hp", "rebirth_count", "rebirth_points",
    "rebirth_attrs", "rebirth_bonus_atk", "rebirth_bonus_def", "rebirth_bonus_hp",
    "rebirth_bonus_crit", "rebirth_bonus_crit_dmg", "reset_used_count", "temper_attrs",
    "recycle_points", "recycle_used_count", "recycle_attrs", "auto_decompose_qualities",
    "auto_decompose_enabled", "auto_battle_enabled", "monster_level", "monster_is_boss",
    "monster_normal_level", "monster_tower_level", "current_kills", "needed_kills",
    "is_boss_available", "warehouse_items", "tower_highest_floor", "tower_today_scan_used",
    "tower_today_scan_used_count", "tower_last_scan_date", "tower_total_scan_used_count",
    "tower_reset_count", "tower_level", "vip_level", "vip_total_recharge", "auto_boss_end_time",
    "diamond", "btn_auto_pressed", "btn_auto_decompose_pressed", "btn_auto_rebirth_pressed",
    "player_name", "has_renamed", "player_id", "save_time", "pet_data", "save_checksum",
    "offline_cap_hours", "number_format", "statistics", Achievements::SAVE_KEY};
// clang-format on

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

// The largest value any pet quality gives a fixed attribute.
template <class Field>
std::int64_t best_pet_value(Field field) {
  std::int64_t best = 0;
  for (const auto& row : PetSystem::PET_QUALITY_CONFIG) best = std::max(best, row.*field);
  return best;
}

}  // namespace

void SaveSystem::apply_state(const ordered_json& d) { _apply_state(d, nullptr); }

void SaveSystem::apply_state(ordered_json&& d) {
  // The pet records are the bulk of a long-played save: moved out, not copied.
  ordered_json pets;
  if (const auto pd = d.find("pet_data"); pd != d.end() && pd->is_object())
    if (const auto it = pd->find("pets"); it != pd->end()) pets = std::move(*it);
  _apply_state(d, pets.is_null() ? nullptr : &pets);
}

void SaveSystem::_apply_state(const ordered_json& d, ordered_json* taken_pets) {
  load_repairs_.clear();
  if (!d.is_object()) return;
  // The counters change key by key below: nothing is reached until the whole file is in.
  game_.achievements.pause_checks();
  PlayerData& p = game_.player;
  SaveReader r;

  // Keep what nobody here owns, to write it back, within its budget.
  foreign_keys_ = ordered_json::object();
  {
    std::size_t kept_bytes = 0;
    std::size_t dropped = 0;
    for (const auto& kv : d.items()) {
      const std::string& key = kv.key();
      if (std::any_of(std::begin(OWNED_KEYS), std::end(OWNED_KEYS),
                      [&key](const char* o) { return key == o; }))
        continue;
      const std::size_t bytes = key.size() + dump_sorted(kv.value()).size() + 4;
      if (kept_bytes + bytes > FOREIGN_KEYS_BUDGET) {
        ++dropped;
        continue;
      }
      kept_bytes += bytes;
      foreign_keys_[key] = kv.value();
    }
    if (dropped) {
      game_.log(fmt::format("[SaveSystem] 丢弃 {} 个未知的存档键（超出 {} 字节的保留额度）",
                            dropped, FOREIGN_KEYS_BUDGET));
      r.note("unknown keys");
    }
  }

  const std::int64_t version = r.whole(d, "save_version", 0);
  if (version < SAVE_VERSION) {
    _pending_migration = true;
    game_.log(
        fmt::format("[SaveSystem] 存档版本 {} 低于 {}，稍后修正物品品级", version, SAVE_VERSION));
  } else {
    _pending_migration = false;
  }

  // 1. The hero's fields, from "level" to "auto_decompose_enabled".
  p.level = r.whole(d, "level", 1, 1, MAX_HERO_LEVEL);
  // The game never leaves experience at or above the level's need (each gain levels up
  // at once), so a larger figure is a damaged file: taken literally, the first kill would
  // run millions of level-ups in one frame.
  p.exp = r.whole(d, "exp", 0, 0, p.get_exp_needed() - 1);
  p.hp = r.whole(d, "hp", 200);
  p.max_hp = r.whole(d, "max_hp", 200);
  p.atk = r.whole(d, "atk", 50);
  p.def = r.whole(d, "def", 10);
  p.crit = r.real(d, "crit", 2.0);
  p.crit_dmg = r.whole(d, "crit_dmg", 150);
  p.hit = r.whole(d, "hit", 100);
  p.dodge = r.whole(d, "dodge", 0);
  p.reduce = r.whole(d, "reduce", 0);
  p.aspd = r.real(d, "aspd", 1.0);
  p.exp_rate = r.whole(d, "exp_rate", 100);
  p.vampire = r.whole(d, "vampire", 0);
  p.drop_atk = r.whole(d, "drop_atk", 0);
  p.drop_def = r.whole(d, "drop_def", 0);
  p.drop_hp = r.whole(d, "drop_hp", 0);
  p.dungeon_drop_atk = r.whole(d, "dungeon_drop_atk", 0);
  p.dungeon_drop_def = r.whole(d, "dungeon_drop_def", 0);
  p.dungeon_drop_hp = r.whole(d, "dungeon_drop_hp", 0);
  // Counts the game only ever raises from 0 (or spends down to 0).
  p.rebirth_count = r.whole(d, "rebirth_count", 0, 0);
  p.rebirth_points = r.whole(d, "rebirth_points", 0, 0);
  // Levels stay within their caps: the capped ones drive the attack speed and the
  // experience rate, and a level beyond its cap would strike or level up without end.
  p.rebirth_attrs = read_levels(r, REBIRTH_KEYS, find_key(d, "rebirth_attrs"), rebirth_cap);
  p.rebirth_bonus_atk = r.whole(d, "rebirth_bonus_atk", 0);
  p.rebirth_bonus_def = r.whole(d, "rebirth_bonus_def", 0);
  p.rebirth_bonus_hp = r.whole(d, "rebirth_bonus_hp", 0);
  p.rebirth_bonus_crit = r.real(d, "rebirth_bonus_crit", 0.0);
  p.rebirth_bonus_crit_dmg = r.whole(d, "rebirth_bonus_crit_dmg", 0);
  p.reset_used_count = r.whole(d, "reset_used_count", 0, 0);
  if (const ordered_json* t = find_key(d, "temper_attrs"); t && t->is_object()) {
    for (const char* k : TEMPER_KEYS) {
      if (auto n = r.whole_if_present(*t, k, 0, temper_cap(k))) p.temper_attrs[k] = *n;
    }
  }
  p.recycle_points = r.whole(d, "recycle_points", 0, 0);
  p.recycle_used_count = r.whole(d, "recycle_used_count", 0, 0);
  p.recycle_attrs = read_levels(r, RECYCLE_KEYS, find_key(d, "recycle_attrs"), recycle_cap);
  {
    decltype(p.auto_decompose_qualities) q;
    for (const QualityConfig& k : ORDINARY_QUALITIES) q[std::string(k.name)] = false;
    if (const ordered_json* saved = find_key(d, "auto_decompose_qualities");
        saved && saved->is_object()) {
      for (const auto& [k, v] : saved->items())
        if (auto on = r.flag_if_present(*saved, k.c_str())) q[k] = *on;
    }
    p.auto_decompose_qualities = std::move(q);
  }
  p.auto_decompose_enabled = r.flag(d, "auto_decompose_enabled", false);

  // 2. The auto-battle state: only a saved flag changes it.
  if (auto on = r.flag_if_present(d, "auto_battle_enabled")) {
    if (*on) {
      game_.auto_battle.start();
    } else {
      game_.auto_battle.stop();
    }
  }

  // 3. The three toggle states and the hero's tower ledger. The tower has MAX_FLOOR
  //    floors, and a sweep visits every cleared one.
  p.btn_auto_pressed = r.flag(d, "btn_auto_pressed", false);
  p.btn_auto_decompose_pressed = r.flag(d, "btn_auto_decompose_pressed", false);
  p.btn_auto_rebirth_pressed = r.flag(d, "btn_auto_rebirth_pressed", false);
  p.tower_highest_floor = r.whole(d, "tower_highest_floor", 0, 0, TowerSystem::MAX_FLOOR);
  p.tower_today_scan_used = r.flag(d, "tower_today_scan_used", false);
  p.tower_today_scan_used_count = r.whole(d, "tower_today_scan_used_count", 0, 0);
  p.tower_last_scan_date = r.text(d, "tower_last_scan_date", "");
  p.tower_total_scan_used_count = r.whole(d, "tower_total_scan_used_count", 0, 0);
  p.tower_reset_count = r.whole(d, "tower_reset_count", 0, 0);
  p.tower_level = r.whole(d, "tower_level", 1, 1, MAX_FOE_LEVEL);

  // 4. The tower service takes its ledger from the hero; a loaded game never resumes
  //    inside the tower or a dungeon run.
  game_.tower.load_from_player();
  game_.dungeon.on_game_loaded();

  // 5. The foe: the game is not in the tower, so it stands at its main-stage level.
  MonsterData& m = game_.monster;
  m.level = r.whole(d, "monster_level", 1, 1, MAX_FOE_LEVEL);
  m.is_boss = r.flag(d, "monster_is_boss", false);
  m.normal_level = r.whole(d, "monster_normal_level", 1, -WHOLE_LIMIT, MAX_FOE_LEVEL);
  m.tower_level = r.whole(d, "monster_tower_level", 1, -WHOLE_LIMIT, MAX_FOE_LEVEL);
  if (m.normal_level > 0) m.level = m.normal_level;
  m._recalc_stats();

  // 6. The kill progress, announced.
  ProgressSystem& pr = game_.progress;
  pr.current_kills = r.whole(d, "current_kills", 0, 0);
  pr.needed_kills = r.whole(d, "needed_kills", 10);
  pr.is_boss_available = r.flag(d, "is_boss_available", false);
  pr.kill_count_changed.emit(pr.current_kills, pr.needed_kills);
  if (pr.is_boss_available) pr.boss_unlocked.emit();

  // 7. The ledgers, the name and the player number.
  p.vip_level = r.whole(d, "vip_level", 0, 0, 5);
  p.vip_total_recharge = r.whole(d, "vip_total_recharge", 0, 0);
  p.auto_boss_end_time = r.whole(d, "auto_boss_end_time", 0);
  p.diamond = r.whole(d, "diamond", 0, 0);
  p.player_name = r.text(d, "player_name", "勇者");
  p.has_renamed = r.flag(d, "has_renamed", false);
  p.player_id = r.whole(d, "player_id", 0);
  if (p.player_id == 0) p.player_id = 100000 + game_.rng().range(0, 899999);

  // 8. The pets, each of the three parts only when present.
  if (const ordered_json* pd = find_key(d, "pet_data"); pd && pd->is_object()) {
    // Only the parts present go over; the service keeps its own for the others. Room for
    // all three first: an ordered object copies its members, pets and all, when it grows.
    ordered_json box = ordered_json::object();
    box.get_ref<ordered_json::object_t&>().reserve(3);
    const ordered_json* pets = taken_pets ? taken_pets : find_key(*pd, "pets");
    if (pets && pets->is_object()) {
      static const std::int64_t max_aspd = best_pet_value(&PetQualityRow::aspd);
      static const std::int64_t max_exp_rate = best_pet_value(&PetQualityRow::exp_rate);
      ordered_json kept = ordered_json::object();
      // The keys of a parsed object are unique: append without a lookup per key.
      auto& records = kept.get_ref<ordered_json::object_t&>();
      records.reserve(pets->size());
      auto keep = [&](const std::string& id, ordered_json rec) {
        if (!rec.is_object()) {
          r.note("pet_data.pets");
          return;
        }
        r.make_whole(
            rec, {"base_atk", "base_def", "base_hp", "hit", "dodge", "reduce", "crit", "crit_dmg"});
        r.make_whole(rec, {"level"}, 1, MAX_HERO_LEVEL);
        // Like the hero's: below the level's need, or one kill would level up for ever.
        const std::int64_t level = rec.value("level", std::int64_t{1});
        r.make_whole(rec, {"exp"}, 0, PetSystem::get_pet_exp_needed(level) - 1);
        // The pet's speed and experience bonus come from its quality's row.
        r.make_whole(rec, {"aspd"}, 0, max_aspd);
        r.make_whole(rec, {"exp_rate"}, 0, max_exp_rate);
        records.ordered_json::object_t::Container::emplace_back(id, std::move(rec));
      };
      if (taken_pets) {
        for (auto& [id, pet] : taken_pets->items()) keep(id, std::move(pet));
      } else {
        for (const auto& [id, pet] : pets->items()) keep(id, pet);
      }
      box["pets"] = std::move(kept);
    }
    if (auto id = r.text_if_present(*pd, "equipped_pet_id")) box["equipped_pet_id"] = *id;
    if (auto n = r.whole_if_present(*pd, "pet_id_counter", 0)) box["pet_id_counter"] = *n;
    // The pet service takes them over and recomputes every pet from its level.
    game_.pets.load_from_json(box);
  }

  // 9. The warehouse entries wait until a warehouse exists.
  pending_warehouse_items.clear();
  if (const ordered_json* list = find_key(d, "warehouse_items"); list && list->is_array()) {
    std::size_t skipped = 0;
    for (const auto& entry : *list) {
      if (!entry.is_object()) {
        ++skipped;
        continue;
      }
      ordered_json rec = entry;
      r.make_whole(rec, {"enhance_level", "level", "count", "atk", "def", "hp"});
      if (auto it = rec.find("affixes"); it != rec.end() && it->is_array()) {
        for (auto& affix : *it) {
          if (!affix.is_object()) continue;
          r.make_whole(affix, {"value", "base_value"});
        }
      }
      if (rec.contains("count") && rec["count"].get<std::int64_t>() < 1) {
        ++skipped;  // an empty or negative stack holds nothing
        continue;
      }
      // A stack holds at most its max_stack, which is at most the warehouse's own.
      const ordered_json* name = find_key(rec, "name");
      const ordered_json* marked = find_key(rec, "stackable");
      const bool stackable =
          (name && name->is_string() && Warehouse::is_stackable_name(name->get<std::string>())) ||
          (marked && marked->is_boolean() && marked->get<bool>());
      if (stackable) {
        r.make_whole(rec, {"max_stack"}, 1, Warehouse::DEFAULT_MAX_STACK);
        r.bound(rec, "count", 1, rec.value("max_stack", Warehouse::DEFAULT_MAX_STACK));
      }
      pending_warehouse_items.emplace_back(std::move(rec));
    }
    if (skipped) {
      game_.log(fmt::format("[SaveSystem] 跳过 {} 个无效的仓库条目", skipped));
      r.note("warehouse_items");
    }
  }
  _apply_warehouse_entries();

  // 10. The derived attributes.
  p.recalc_stats();

  // When the file was written, for the time away; and the cap on what that time grants
  // (a key older files lack: they get the default).
  loaded_save_time_.reset();
  if (const ordered_json* t = find_key(d, "save_time"); t && t->is_number()) {
    const double when = t->get<double>();
    if (std::isfinite(when) && when > 0.0) loaded_save_time_ = when;
  }
  game_.offline.load_cap_hours(as_whole(find_key(d, "offline_cap_hours")));
  // 11. The display choice and the statistics (after the hero and the foe: a file without
  //     statistics takes the records the hero's state proves).
  game_.display.set_number_style(number_style_from_key(r.text(d, "number_format", "full")));
  game_.statistics.load(find_key(d, "statistics"));
  // 12. The achievements, last: what the counters above prove is reached.
  if (game_.achievements.load(find_key(d, Achievements::SAVE_KEY))) r.note(Achievements::SAVE_KEY);

  load_repairs_ = r.repaired();
}

}  // namespace idle
