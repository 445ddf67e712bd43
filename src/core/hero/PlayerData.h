// The one hero: level and experience, HP, the derived attributes and every source that
// feeds them, plus the ledgers (diamonds, tower, VIP, timed auto challenge, pet box).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/SaveField.h"
#include "platform/Signal.h"

namespace idle {

class Game;
class ItemRecord;

class PlayerData {
 public:
  static constexpr std::int64_t BASE_ATK = 50;
  static constexpr std::int64_t BASE_DEF = 10;
  static constexpr std::int64_t BASE_HP = 200;
  static constexpr std::int64_t ATK_PER_LEVEL = 10;
  static constexpr std::int64_t DEF_PER_LEVEL = 3;
  static constexpr std::int64_t HP_PER_LEVEL = 50;
  static constexpr std::int64_t BASE_EXP_NEEDED = 20;
  // The highest level a file may set: far above any reachable level, low enough that the
  // per-level formulas never overflow.
  static constexpr std::int64_t MAX_LEVEL = 1'000'000'000;

  // The game's keys of the three level maps (each 0 until raised) and the qualities of
  // the automatic decomposition.
  static constexpr const char* REBIRTH_KEYS[] = {
      "atk",      "def",    "hp",          "hit",      "dodge", "crit",
      "crit_dmg", "reduce", "boss_reduce", "exp_rate", "aspd",  "jump_chance"};
  static constexpr const char* TEMPER_KEYS[] = {"atk",      "def",  "hp",      "aspd",
                                                "exp_rate", "crit", "crit_dmg"};
  static constexpr const char* RECYCLE_KEYS[] = {
      "recycle_atk",    "recycle_def",  "recycle_hp",       "recycle_hit",      "recycle_dodge",
      "recycle_reduce", "recycle_crit", "recycle_crit_dmg", "recycle_exp_rate", "recycle_aspd"};
  static constexpr const char* DECOMPOSE_QUALITIES[] = {"白", "绿", "蓝", "紫", "红", "金"};

  // Keyed by attribute name; looked up by a name's view without building a string.
  using LevelMap = std::map<std::string, std::int64_t, std::less<>>;

  explicit PlayerData(Game& game);

  // --- the record ---------------------------------------------------------------------
  std::int64_t level = 1;
  std::int64_t exp = 0;
  std::int64_t max_hp = 200;
  std::int64_t hp = 200;
  std::int64_t atk = 50;
  std::int64_t def = 10;
  std::string player_name = "勇者";
  bool has_renamed = false;
  std::int64_t player_id = 0;
  double crit = 2.0;
  std::int64_t crit_dmg = 150;
  std::int64_t hit = 100;
  std::int64_t dodge = 0;
  std::int64_t reduce = 0;
  double aspd = 1.0;
  std::int64_t exp_rate = 100;
  std::int64_t vampire = 0;

  // Flat sums of the worn equipment.
  std::int64_t drop_atk = 0, drop_def = 0, drop_hp = 0, drop_crit = 0, drop_crit_dmg = 0,
               drop_hit = 0, drop_dodge = 0, drop_reduce = 0, drop_vampire = 0;
  // Summed percentage affixes on attack, defence and HP.
  std::int64_t drop_percent_atk = 0, drop_percent_def = 0, drop_percent_hp = 0;
  // Summed percentage affixes on the other attributes, added as points.
  double divine_percent_crit = 0.0, divine_percent_crit_dmg = 0.0, divine_percent_hit = 0.0,
         divine_percent_dodge = 0.0, divine_percent_reduce = 0.0, divine_percent_vampire = 0.0;

  std::int64_t dungeon_drop_atk = 0, dungeon_drop_def = 0, dungeon_drop_hp = 0;

  std::int64_t rebirth_count = 0;
  std::int64_t rebirth_points = 0;
  LevelMap rebirth_attrs;
  std::int64_t rebirth_bonus_atk = 0, rebirth_bonus_def = 0, rebirth_bonus_hp = 0;
  double rebirth_bonus_crit = 0.0;
  std::int64_t rebirth_bonus_crit_dmg = 0;
  std::int64_t reset_used_count = 0;

  LevelMap temper_attrs;

  std::int64_t recycle_points = 0;
  std::int64_t recycle_used_count = 0;
  LevelMap recycle_attrs;

  std::map<std::string, bool, std::less<>> auto_decompose_qualities;
  bool auto_decompose_enabled = false;

  std::int64_t tower_highest_floor = 0;
  bool tower_today_scan_used = false;
  std::int64_t tower_today_scan_used_count = 0;
  std::string tower_last_scan_date;
  std::int64_t tower_total_scan_used_count = 0;
  std::int64_t tower_reset_count = 0;
  std::int64_t tower_level = 1;

  std::int64_t vip_level = 0;
  std::int64_t vip_total_recharge = 0;
  std::int64_t auto_boss_end_time = 0;  // 0 none, -1 unlimited, else Unix seconds
  std::int64_t diamond = 0;

  bool btn_auto_pressed = false;
  bool btn_auto_decompose_pressed = false;
  bool btn_auto_rebirth_pressed = false;

  // --- notifications ------------------------------------------------------------------
  Signal<std::int64_t> level_up;
  Signal<> stats_changed;
  Signal<std::int64_t, std::int64_t> hp_changed;   // (hp, max_hp)
  Signal<std::int64_t, std::int64_t> exp_changed;  // (exp, needed)
  Signal<std::int64_t> diamonds_gained;            // amount, after it was added
  Signal<std::int64_t> diamonds_spent;             // amount, after it was taken

  // The hero's saved keys: the attributes, the toggles, the tower ledger and the ledgers.
  static SaveTable<PlayerData> save_fields();
  // A hero without a player number (a new game, or a file without one) draws one.
  void ensure_player_id();

  // --- derived attributes -------------------------------------------------------------
  void reset();
  void recalc_stats();
  std::int64_t get_base_exp_rate() const;
  std::int64_t get_exp_needed() const;
  double get_exp_progress() const;
  std::int64_t get_power() const;
  // The attribute block's values; reals with no fraction are given as whole numbers.
  nlohmann::ordered_json get_attr_dict() const;

  // Worn-equipment totals by attribute key ("atk", "%atk", "crit", "%crit", ...): the
  // equipment fields are rebuilt from them, then the attributes are recomputed.
  void apply_equipment_attributes(const std::map<std::string, double>& totals);
  // The worn pieces of `equipment_list` (entries whose equipped flag is set), summed with
  // get_total_attributes at the hero's current level and rebirth count.
  void apply_equipment_attributes(const std::vector<ItemRecord>& equipment_list);

  // --- experience and HP --------------------------------------------------------------
  void gain_exp(std::int64_t amount);
  void do_level_up();
  void _refresh_equipment_stats();
  void _refresh_divine_item(ItemRecord& item, std::int64_t player_level);

  void take_damage(std::int64_t damage);
  void heal(std::int64_t amount);
  void revive(double percent = 0.5);
  bool is_dead() const { return hp <= 0; }

  // --- ledgers ------------------------------------------------------------------------
  void add_diamond(std::int64_t amount);
  bool deduct_diamond(std::int64_t amount);
  std::int64_t get_diamond() const { return diamond; }

  std::int64_t get_tower_reset_count() const { return tower_reset_count; }
  void set_tower_reset_count(std::int64_t value) { tower_reset_count = value; }
  void reset_tower_reset_count() { tower_reset_count = 0; }

  std::int64_t get_vip_level() const { return vip_level; }
  std::int64_t get_vip_total_recharge() const { return vip_total_recharge; }
  std::int64_t add_recharge(std::int64_t amount, std::int64_t diamond_amount = 0);

  void set_auto_boss_enabled(std::int64_t duration_seconds);
  std::int64_t get_auto_boss_remaining_time() const;

  // The pet box: the pet service's collection as the save file stores it. The service
  // only marks it out of date when a pet changes (a kill must not rebuild every pet's
  // record); reading it brings it up to date first. The reference is the box itself.
  nlohmann::ordered_json& get_pet_data();
  void set_pet_data(nlohmann::ordered_json data) {
    _pet_data = std::move(data);
    pet_data_stale_ = false;
  }
  void mark_pet_data_stale() { pet_data_stale_ = true; }

  // A level of one of the three level maps; a key that is missing counts as 0.
  static std::int64_t level_of(const LevelMap& map, std::string_view key);

  // Point-reset allowance of the rebirth screen: 1 + the VIP level free resets for life,
  // then 20 diamonds each (the reset itself is RebirthSystem::confirm_reset).
  std::int64_t get_reset_free_count() const;
  std::int64_t get_reset_cost() const;
  std::int64_t get_reset_used_count() const { return reset_used_count; }
  void set_reset_used_count(std::int64_t value) { reset_used_count = value; }

 private:
  Game& game_;
  nlohmann::ordered_json _pet_data;
  bool pet_data_stale_ = false;
};

}  // namespace idle
