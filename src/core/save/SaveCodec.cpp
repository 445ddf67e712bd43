// The save file's keys, written: the whole state collected into one record, in the order
// of the save table (the writer sorts the keys). Reading them back is SaveApply.cpp.
#include "core/Game.h"
#include "core/save/SaveSystem.h"

namespace idle {

namespace {

// About the number of keys collect_state() writes of its own (67 now): a few more keys
// than this cost one more copy as the object grows, nothing else.
constexpr std::size_t KEY_ROOM = 72;

template <class Map>
ordered_json to_object(const Map& m) {
  ordered_json o = ordered_json::object();
  for (const auto& [k, v] : m) o[k] = v;
  return o;
}

}  // namespace

ordered_json SaveSystem::collect_state() const {
  const PlayerData& p = game_.player;
  const MonsterData& m = game_.monster;
  const ProgressSystem& pr = game_.progress;
  ordered_json d = ordered_json::object();
  // Room for every key first: an ordered object copies its members (the warehouse's entries
  // and all) each time it grows.
  d.get_ref<ordered_json::object_t&>().reserve(KEY_ROOM + foreign_keys_.size());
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
  d[Achievements::SAVE_KEY] = game_.achievements.to_json();
  for (const auto& [k, v] : foreign_keys_.items())
    if (!d.contains(k)) d[k] = v;
  return d;
}

}  // namespace idle
