// The save file's keys: collecting the state into one record and applying a read record
// to the services, key by key, in the game's order. A key that is missing or holds the
// wrong kind takes its default; numbers read into whole fields are truncated.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Game.h"
#include "core/save/SaveSystem.h"
#include "platform/Numbers.h"

namespace idle {

namespace {

// Whole numbers read from a file are held within ±2^53: every such value is exact as a
// real too, and the rules' sums and products stay far from the 64-bit edge.
constexpr std::int64_t WHOLE_LIMIT = std::int64_t{1} << 53;
// The highest hero and foe levels a file may set; far above any reachable level, low
// enough that the per-level formulas never overflow.
constexpr std::int64_t MAX_HERO_LEVEL = 1'000'000'000;
constexpr std::int64_t MAX_FOE_LEVEL = 10'000'000;
// Levels of the rebirth, temper and recycle maps.
constexpr std::int64_t MAX_ATTR_LEVEL = 1'000'000'000;

constexpr const char* REBIRTH_KEYS[] = {"atk",         "def",      "hp",       "hit",
                                        "dodge",       "crit",     "crit_dmg", "reduce",
                                        "boss_reduce", "exp_rate", "aspd",     "jump_chance"};
constexpr const char* TEMPER_KEYS[] = {"atk", "def", "hp", "aspd", "exp_rate", "crit", "crit_dmg"};
constexpr const char* RECYCLE_KEYS[] = {
    "recycle_atk",    "recycle_def",  "recycle_hp",       "recycle_hit",      "recycle_dodge",
    "recycle_reduce", "recycle_crit", "recycle_crit_dmg", "recycle_exp_rate", "recycle_aspd"};
constexpr const char* DECOMPOSE_QUALITIES[] = {"白", "绿", "蓝", "紫", "红", "金"};

// Keys of a warehouse entry that hold whole numbers.
constexpr const char* ITEM_WHOLE_KEYS[] = {"enhance_level", "level", "count", "atk", "def", "hp"};
// Keys of a pet that hold whole numbers.
constexpr const char* PET_WHOLE_KEYS[] = {"level",   "exp",      "base_atk", "base_def",
                                          "base_hp", "hit",      "dodge",    "reduce",
                                          "crit",    "crit_dmg", "aspd",     "exp_rate"};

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
    "player_name", "has_renamed", "player_id", "save_time", "pet_data", "offline_cap_hours",
    "number_format", "statistics"};
// clang-format on

const ordered_json* find(const ordered_json& d, const char* key) {
  if (!d.is_object()) return nullptr;
  const auto it = d.find(key);
  return it == d.end() ? nullptr : &*it;
}

std::optional<std::int64_t> as_whole(const ordered_json* v) {
  if (!v || !v->is_number()) return std::nullopt;
  std::int64_t n = 0;
  if (v->is_number_unsigned()) {
    n = static_cast<std::int64_t>(std::min<std::uint64_t>(v->get<std::uint64_t>(), WHOLE_LIMIT));
  } else if (v->is_number_integer()) {
    n = v->get<std::int64_t>();
  } else {
    n = trunc_int(v->get<double>());
  }
  return std::clamp(n, -WHOLE_LIMIT, WHOLE_LIMIT);
}

std::optional<double> as_real(const ordered_json* v) {
  if (!v || !v->is_number()) return std::nullopt;
  const double x = v->get<double>();
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

std::optional<bool> as_flag(const ordered_json* v) {
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

std::optional<std::string> as_text(const ordered_json* v) {
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

// The value at `key`, or `def` when it is missing or of the wrong kind.
std::int64_t whole(const ordered_json& d, const char* key, std::int64_t def,
                   std::int64_t lo = -WHOLE_LIMIT, std::int64_t hi = WHOLE_LIMIT) {
  return std::clamp(as_whole(find(d, key)).value_or(def), lo, hi);
}
double real(const ordered_json& d, const char* key, double def) {
  return as_real(find(d, key)).value_or(def);
}
bool flag(const ordered_json& d, const char* key, bool def) {
  return as_flag(find(d, key)).value_or(def);
}
std::string text(const ordered_json& d, const char* key, std::string def) {
  return as_text(find(d, key)).value_or(std::move(def));
}

// Overlays every number of a saved record on `base` (truncated, within 0..MAX_ATTR_LEVEL).
template <class Keys>
PlayerData::LevelMap overlay_levels(const Keys& keys, const ordered_json* saved) {
  PlayerData::LevelMap m;
  for (const char* k : keys) m[k] = 0;
  if (saved && saved->is_object()) {
    for (const auto& [k, v] : saved->items()) {
      if (auto n = as_whole(&v)) m[k] = std::clamp<std::int64_t>(*n, 0, MAX_ATTR_LEVEL);
    }
  }
  return m;
}

template <class Map>
ordered_json to_object(const Map& m) {
  ordered_json o = ordered_json::object();
  for (const auto& [k, v] : m) o[k] = v;
  return o;
}

// Makes the whole-number keys of a record whole; a present key of another kind is
// removed, so that its reader takes the default.
template <class Keys>
void make_whole(ordered_json& record, const Keys& keys) {
  for (const char* k : keys) {
    const auto it = record.find(k);
    if (it == record.end()) continue;
    if (auto n = as_whole(&*it)) {
      *it = *n;
    } else {
      record.erase(k);
    }
  }
}

}  // namespace

ordered_json SaveSystem::collect_state() const {
  const PlayerData& p = game_.player;
  const MonsterData& m = game_.monster;
  const ProgressSystem& pr = game_.progress;
  ordered_json d = ordered_json::object();
  d["save_version"] = SAVE_VERSION;
  d["level"] = p.level;
  d["exp"] = p.exp;
  d["hp"] = p.hp;
  d["max_hp"] = p.max_hp;
  d["atk"] = p.atk;
  d["def"] = p.def;
  d["crit"] = p.crit;
  d["crit_dmg"] = p.crit_dmg;
  d["hit"] = p.hit;
  d["dodge"] = p.dodge;
  d["reduce"] = p.reduce;
  d["aspd"] = p.aspd;
  d["exp_rate"] = p.exp_rate;
  d["vampire"] = p.vampire;
  d["drop_atk"] = p.drop_atk;
  d["drop_def"] = p.drop_def;
  d["drop_hp"] = p.drop_hp;
  d["dungeon_drop_atk"] = p.dungeon_drop_atk;
  d["dungeon_drop_def"] = p.dungeon_drop_def;
  d["dungeon_drop_hp"] = p.dungeon_drop_hp;
  d["rebirth_count"] = p.rebirth_count;
  d["rebirth_points"] = p.rebirth_points;
  d["rebirth_attrs"] = to_object(p.rebirth_attrs);
  d["rebirth_bonus_atk"] = p.rebirth_bonus_atk;
  d["rebirth_bonus_def"] = p.rebirth_bonus_def;
  d["rebirth_bonus_hp"] = p.rebirth_bonus_hp;
  d["rebirth_bonus_crit"] = p.rebirth_bonus_crit;
  d["rebirth_bonus_crit_dmg"] = p.rebirth_bonus_crit_dmg;
  d["reset_used_count"] = p.reset_used_count;
  d["temper_attrs"] = to_object(p.temper_attrs);
  d["recycle_points"] = p.recycle_points;
  d["recycle_used_count"] = p.recycle_used_count;
  d["recycle_attrs"] = to_object(p.recycle_attrs);
  d["auto_decompose_qualities"] = to_object(p.auto_decompose_qualities);
  d["auto_decompose_enabled"] = p.auto_decompose_enabled;
  d["auto_battle_enabled"] = game_.auto_battle.is_running;
  // Inside a run (or its hand-back, or a rebirth that broke one off) the foe may be the
  // run's: the file keeps the main-stage foe instead, so that a loaded game never meets a
  // run's boss on the main stage.
  const bool run_foe = game_.fight.run_owns_foe();
  d["monster_level"] = run_foe ? (m.normal_level > 0 ? m.normal_level : 1) : m.level;
  d["monster_is_boss"] = run_foe ? false : m.is_boss;
  d["monster_normal_level"] = m.normal_level;
  d["monster_tower_level"] = m.tower_level;
  d["current_kills"] = pr.current_kills;
  d["needed_kills"] = pr.needed_kills;
  d["is_boss_available"] = pr.is_boss_available;
  d["warehouse_items"] = _collect_warehouse_entries();
  d["tower_highest_floor"] = p.tower_highest_floor;
  d["tower_today_scan_used"] = p.tower_today_scan_used;
  d["tower_today_scan_used_count"] = p.tower_today_scan_used_count;
  d["tower_last_scan_date"] = p.tower_last_scan_date;
  d["tower_total_scan_used_count"] = p.tower_total_scan_used_count;
  d["tower_reset_count"] = p.tower_reset_count;
  d["tower_level"] = p.tower_level;
  d["vip_level"] = p.vip_level;
  d["vip_total_recharge"] = p.vip_total_recharge;
  d["auto_boss_end_time"] = p.auto_boss_end_time;
  d["diamond"] = p.diamond;
  d["btn_auto_pressed"] = p.btn_auto_pressed;
  d["btn_auto_decompose_pressed"] = p.btn_auto_decompose_pressed;
  d["btn_auto_rebirth_pressed"] = p.btn_auto_rebirth_pressed;
  d["player_name"] = p.player_name;
  d["has_renamed"] = p.has_renamed;
  d["player_id"] = p.player_id;
  d["save_time"] = game_.clock().now();
  d["pet_data"] = game_.player.get_pet_data();
  d["offline_cap_hours"] = game_.offline.cap_hours();
  d["number_format"] = std::string(number_style_key(game_.display.number_style()));
  d["statistics"] = game_.statistics.to_json();
  for (const auto& [k, v] : foreign_keys_.items())
    if (!d.contains(k)) d[k] = v;
  return d;
}

void SaveSystem::apply_state(const ordered_json& d) {
  if (!d.is_object()) return;
  PlayerData& p = game_.player;

  // Keep what nobody here owns, to write it back.
  foreign_keys_ = ordered_json::object();
  for (const auto& kv : d.items()) {
    const std::string& key = kv.key();
    if (std::none_of(std::begin(OWNED_KEYS), std::end(OWNED_KEYS),
                     [&key](const char* o) { return key == o; }))
      foreign_keys_[key] = kv.value();
  }

  const std::int64_t version = whole(d, "save_version", 0);
  if (version < SAVE_VERSION) {
    _pending_migration = true;
    game_.log(
        fmt::format("[SaveSystem] 存档版本 {} 低于 {}，稍后修正物品品级", version, SAVE_VERSION));
  } else {
    _pending_migration = false;
  }

  // 1. The hero's fields, from "level" to "auto_decompose_enabled".
  p.level = whole(d, "level", 1, 1, MAX_HERO_LEVEL);
  // The game never leaves experience at or above the level's need (each gain levels up
  // at once), so a larger figure is a damaged file: taken literally, the first kill would
  // run millions of level-ups in one frame.
  p.exp = whole(d, "exp", 0, 0, p.get_exp_needed() - 1);
  p.hp = whole(d, "hp", 200);
  p.max_hp = whole(d, "max_hp", 200);
  p.atk = whole(d, "atk", 50);
  p.def = whole(d, "def", 10);
  p.crit = real(d, "crit", 2.0);
  p.crit_dmg = whole(d, "crit_dmg", 150);
  p.hit = whole(d, "hit", 100);
  p.dodge = whole(d, "dodge", 0);
  p.reduce = whole(d, "reduce", 0);
  p.aspd = real(d, "aspd", 1.0);
  p.exp_rate = whole(d, "exp_rate", 100);
  p.vampire = whole(d, "vampire", 0);
  p.drop_atk = whole(d, "drop_atk", 0);
  p.drop_def = whole(d, "drop_def", 0);
  p.drop_hp = whole(d, "drop_hp", 0);
  p.dungeon_drop_atk = whole(d, "dungeon_drop_atk", 0);
  p.dungeon_drop_def = whole(d, "dungeon_drop_def", 0);
  p.dungeon_drop_hp = whole(d, "dungeon_drop_hp", 0);
  p.rebirth_count = whole(d, "rebirth_count", 0);
  p.rebirth_points = whole(d, "rebirth_points", 0);
  p.rebirth_attrs = overlay_levels(REBIRTH_KEYS, find(d, "rebirth_attrs"));
  // Their rules read them as 0 to 9 and 0 to 100; a larger value would only overflow.
  p.rebirth_attrs["boss_reduce"] = std::min<std::int64_t>(p.rebirth_attrs["boss_reduce"], 9);
  p.rebirth_attrs["jump_chance"] = std::min<std::int64_t>(p.rebirth_attrs["jump_chance"], 100);
  p.rebirth_bonus_atk = whole(d, "rebirth_bonus_atk", 0);
  p.rebirth_bonus_def = whole(d, "rebirth_bonus_def", 0);
  p.rebirth_bonus_hp = whole(d, "rebirth_bonus_hp", 0);
  p.rebirth_bonus_crit = real(d, "rebirth_bonus_crit", 0.0);
  p.rebirth_bonus_crit_dmg = whole(d, "rebirth_bonus_crit_dmg", 0);
  p.reset_used_count = whole(d, "reset_used_count", 0);
  if (const ordered_json* t = find(d, "temper_attrs"); t && t->is_object()) {
    for (const char* k : TEMPER_KEYS) {
      if (auto n = as_whole(find(*t, k)))
        p.temper_attrs[k] = std::clamp<std::int64_t>(*n, 0, MAX_ATTR_LEVEL);
    }
  }
  p.recycle_points = whole(d, "recycle_points", 0);
  p.recycle_used_count = whole(d, "recycle_used_count", 0);
  p.recycle_attrs = overlay_levels(RECYCLE_KEYS, find(d, "recycle_attrs"));
  {
    std::map<std::string, bool> q;
    for (const char* k : DECOMPOSE_QUALITIES) q[k] = false;
    if (const ordered_json* saved = find(d, "auto_decompose_qualities");
        saved && saved->is_object()) {
      for (const auto& [k, v] : saved->items())
        if (v.is_boolean()) q[k] = v.get<bool>();
    }
    p.auto_decompose_qualities = std::move(q);
  }
  p.auto_decompose_enabled = flag(d, "auto_decompose_enabled", false);

  // 2. The auto-battle state: only a saved flag changes it.
  if (auto on = as_flag(find(d, "auto_battle_enabled"))) {
    if (*on) {
      game_.auto_battle.start();
    } else {
      game_.auto_battle.stop();
    }
  }

  // 3. The three toggle states and the hero's tower ledger.
  p.btn_auto_pressed = flag(d, "btn_auto_pressed", false);
  p.btn_auto_decompose_pressed = flag(d, "btn_auto_decompose_pressed", false);
  p.btn_auto_rebirth_pressed = flag(d, "btn_auto_rebirth_pressed", false);
  p.tower_highest_floor = whole(d, "tower_highest_floor", 0);
  p.tower_today_scan_used = flag(d, "tower_today_scan_used", false);
  p.tower_today_scan_used_count = whole(d, "tower_today_scan_used_count", 0);
  p.tower_last_scan_date = text(d, "tower_last_scan_date", "");
  p.tower_total_scan_used_count = whole(d, "tower_total_scan_used_count", 0);
  p.tower_reset_count = whole(d, "tower_reset_count", 0);
  p.tower_level = whole(d, "tower_level", 1);

  // 4. The tower service takes its ledger from the hero; a loaded game never resumes
  //    inside the tower or a dungeon run.
  game_.tower.load_from_player();
  game_.dungeon.on_game_loaded();

  // 5. The foe: the game is not in the tower, so it stands at its main-stage level.
  MonsterData& m = game_.monster;
  m.level = whole(d, "monster_level", 1, 1, MAX_FOE_LEVEL);
  m.is_boss = flag(d, "monster_is_boss", false);
  m.normal_level = whole(d, "monster_normal_level", 1, -WHOLE_LIMIT, MAX_FOE_LEVEL);
  m.tower_level = whole(d, "monster_tower_level", 1, -WHOLE_LIMIT, MAX_FOE_LEVEL);
  if (m.normal_level > 0) m.level = m.normal_level;
  m._recalc_stats();

  // 6. The kill progress, announced.
  ProgressSystem& pr = game_.progress;
  pr.current_kills = whole(d, "current_kills", 0);
  pr.needed_kills = whole(d, "needed_kills", 10);
  pr.is_boss_available = flag(d, "is_boss_available", false);
  pr.kill_count_changed.emit(pr.current_kills, pr.needed_kills);
  if (pr.is_boss_available) pr.boss_unlocked.emit();

  // 7. The ledgers, the name and the player number.
  p.vip_level = whole(d, "vip_level", 0, 0, 5);
  p.vip_total_recharge = whole(d, "vip_total_recharge", 0);
  p.auto_boss_end_time = whole(d, "auto_boss_end_time", 0);
  p.diamond = whole(d, "diamond", 0);
  p.player_name = text(d, "player_name", "勇者");
  p.has_renamed = flag(d, "has_renamed", false);
  p.player_id = whole(d, "player_id", 0);
  if (p.player_id == 0) p.player_id = 100000 + game_.rng().range(0, 899999);

  // 8. The pets, each of the three parts only when present.
  if (const ordered_json* pd = find(d, "pet_data"); pd && pd->is_object()) {
    // Only the parts present go over; the service keeps its own for the others.
    ordered_json box = ordered_json::object();
    if (const ordered_json* pets = find(*pd, "pets"); pets && pets->is_object()) {
      ordered_json kept = ordered_json::object();
      // The keys of a parsed object are unique: append without a lookup per key.
      auto& records = kept.get_ref<ordered_json::object_t&>();
      records.reserve(pets->size());
      for (const auto& [id, pet] : pets->items()) {
        if (!pet.is_object()) continue;
        ordered_json rec = pet;
        make_whole(rec, PET_WHOLE_KEYS);
        records.ordered_json::object_t::Container::emplace_back(id, std::move(rec));
      }
      box["pets"] = std::move(kept);
    }
    if (auto id = as_text(find(*pd, "equipped_pet_id"))) box["equipped_pet_id"] = *id;
    if (auto n = as_whole(find(*pd, "pet_id_counter"))) box["pet_id_counter"] = *n;
    // The pet service takes them over and recomputes every pet from its level.
    game_.pets.load_from_json(box);
  }

  // 9. The warehouse entries wait until a warehouse exists.
  pending_warehouse_items.clear();
  if (const ordered_json* list = find(d, "warehouse_items"); list && list->is_array()) {
    std::size_t skipped = 0;
    for (const auto& entry : *list) {
      if (!entry.is_object()) {
        ++skipped;
        continue;
      }
      ordered_json rec = entry;
      make_whole(rec, ITEM_WHOLE_KEYS);
      if (auto it = rec.find("affixes"); it != rec.end() && it->is_array()) {
        for (auto& affix : *it) {
          if (!affix.is_object()) continue;
          make_whole(affix, std::initializer_list<const char*>{"value", "base_value"});
        }
      }
      if (rec.contains("count") && rec["count"].get<std::int64_t>() < 1) {
        ++skipped;  // an empty or negative stack holds nothing
        continue;
      }
      pending_warehouse_items.emplace_back(std::move(rec));
    }
    if (skipped) game_.log(fmt::format("[SaveSystem] 跳过 {} 个无效的仓库条目", skipped));
  }
  _apply_warehouse_entries();

  // 10. The derived attributes.
  p.recalc_stats();

  // When the file was written, for the time away; and the cap on what that time grants
  // (a key older files lack: they get the default).
  loaded_save_time_.reset();
  if (auto t = as_real(find(d, "save_time")); t && *t > 0.0) loaded_save_time_ = *t;
  game_.offline.load_cap_hours(as_whole(find(d, "offline_cap_hours")));
  // 11. The display choice and the statistics (after the hero and the foe: a file without
  //     statistics takes the records the hero's state proves).
  game_.display.set_number_style(number_style_from_key(text(d, "number_format", "full")));
  game_.statistics.load(find(d, "statistics"));
}

}  // namespace idle
