// The one hero: level and experience, HP, the derived attributes and every source that
// feeds them, plus the ledgers (diamonds, tower, VIP, timed auto challenge, pet box).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/hero/CombatStats.h"
#include "core/save/SaveField.h"
#include "platform/Signal.h"

namespace idle {

class Game;
class ItemRecord;
struct HeroSetup;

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

  // Keyed by attribute name; looked up by a name's view without building a string.
  using LevelMap = std::map<std::string, std::int64_t, std::less<>>;
  using QualityFlags = std::map<std::string, bool, std::less<>>;

  explicit PlayerData(Game& game);

  // --- the record, read ---------------------------------------------------------------
  std::int64_t level() const { return level_; }
  std::int64_t exp() const { return exp_; }
  std::int64_t max_hp() const { return stats_.max_hp; }
  std::int64_t hp() const { return stats_.hp; }
  std::int64_t atk() const { return stats_.atk; }
  std::int64_t def() const { return stats_.def; }
  const std::string& player_name() const { return player_name_; }
  bool has_renamed() const { return has_renamed_; }
  std::int64_t player_id() const { return player_id_; }
  double crit() const { return stats_.crit; }
  std::int64_t crit_dmg() const { return stats_.crit_dmg; }
  std::int64_t hit() const { return stats_.hit; }
  std::int64_t dodge() const { return stats_.dodge; }
  std::int64_t reduce() const { return stats_.reduce; }
  double aspd() const { return stats_.aspd; }
  std::int64_t exp_rate() const { return exp_rate_; }
  std::int64_t vampire() const { return stats_.vampire; }
  const CombatStats& combat_stats() const { return stats_; }

  // Flat sums of the worn equipment.
  std::int64_t drop_atk() const { return drop_atk_; }
  std::int64_t drop_def() const { return drop_def_; }
  std::int64_t drop_hp() const { return drop_hp_; }
  std::int64_t drop_crit() const { return drop_crit_; }
  std::int64_t drop_crit_dmg() const { return drop_crit_dmg_; }
  std::int64_t drop_hit() const { return drop_hit_; }
  std::int64_t drop_dodge() const { return drop_dodge_; }
  std::int64_t drop_reduce() const { return drop_reduce_; }
  std::int64_t drop_vampire() const { return drop_vampire_; }
  // Summed percentage affixes on attack, defence and HP.
  std::int64_t drop_percent_atk() const { return drop_percent_atk_; }
  std::int64_t drop_percent_def() const { return drop_percent_def_; }
  std::int64_t drop_percent_hp() const { return drop_percent_hp_; }
  // Summed percentage affixes on the other attributes, added as points.
  double divine_percent_crit() const { return divine_percent_crit_; }
  double divine_percent_crit_dmg() const { return divine_percent_crit_dmg_; }
  double divine_percent_hit() const { return divine_percent_hit_; }
  double divine_percent_dodge() const { return divine_percent_dodge_; }
  double divine_percent_reduce() const { return divine_percent_reduce_; }
  double divine_percent_vampire() const { return divine_percent_vampire_; }

  std::int64_t dungeon_drop_atk() const { return dungeon_drop_atk_; }
  std::int64_t dungeon_drop_def() const { return dungeon_drop_def_; }
  std::int64_t dungeon_drop_hp() const { return dungeon_drop_hp_; }

  std::int64_t rebirth_count() const { return rebirth_count_; }
  std::int64_t rebirth_points() const { return rebirth_points_; }
  const LevelMap& rebirth_attrs() const { return rebirth_attrs_; }
  std::int64_t rebirth_bonus_atk() const { return rebirth_bonus_atk_; }
  std::int64_t rebirth_bonus_def() const { return rebirth_bonus_def_; }
  std::int64_t rebirth_bonus_hp() const { return rebirth_bonus_hp_; }
  double rebirth_bonus_crit() const { return rebirth_bonus_crit_; }
  std::int64_t rebirth_bonus_crit_dmg() const { return rebirth_bonus_crit_dmg_; }

  const LevelMap& temper_attrs() const { return temper_attrs_; }

  std::int64_t recycle_points() const { return recycle_points_; }
  std::int64_t recycle_used_count() const { return recycle_used_count_; }
  const LevelMap& recycle_attrs() const { return recycle_attrs_; }

  const QualityFlags& auto_decompose_qualities() const { return auto_decompose_qualities_; }
  bool auto_decompose_enabled() const { return auto_decompose_enabled_; }

  // The tower ledger: the one record of the climb and of the sweeps and resets.
  std::int64_t tower_highest_floor() const { return tower_highest_floor_; }
  bool tower_today_scan_used() const { return tower_today_scan_used_; }
  std::int64_t tower_today_scan_used_count() const { return tower_today_scan_used_count_; }
  const std::string& tower_last_scan_date() const { return tower_last_scan_date_; }
  std::int64_t tower_total_scan_used_count() const { return tower_total_scan_used_count_; }
  std::int64_t tower_level() const { return tower_level_; }

  std::int64_t auto_boss_end_time() const { return auto_boss_end_time_; }

  bool btn_auto_pressed() const { return btn_auto_pressed_; }
  bool btn_auto_decompose_pressed() const { return btn_auto_decompose_pressed_; }
  bool btn_auto_rebirth_pressed() const { return btn_auto_rebirth_pressed_; }
  // "连败后自动重试": after a three-loss stop the automatic challenge comes back by itself.
  bool auto_retry_enabled() const { return auto_retry_enabled_; }
  // A three-loss stop is waiting for its retry (kept across a restart).
  bool auto_retry_pending() const { return auto_retry_pending_; }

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

  void take_damage(std::int64_t damage);
  void heal(std::int64_t amount);
  void revive(double percent = 0.5);
  bool is_dead() const { return stats_.is_dead(); }
  // Full HP again, without announcing it (the caller announces when it should).
  void fill_hp() { stats_.hp = stats_.max_hp; }

  // --- growth -------------------------------------------------------------------------
  // The rebirth's own changes to the record: one more rebirth, its points and bonuses,
  // and the level and experience back to the start (the dungeon gains stay).
  void apply_rebirth(std::int64_t points);
  // Every tenth rebirth: the resets are renewed and one sweep more than the normal
  // allowance is granted.
  void renew_tower_allowance();
  // Rebirth points spent on one attribute's levels.
  void raise_rebirth_attr(std::string_view key, std::int64_t amount);
  // The point reset, one attribute: its levels back to 0; returns them (never negative).
  std::int64_t take_back_rebirth_attr(std::string_view key);
  // The point reset's end: the refunded points granted and the reset counted.
  void finish_point_reset(std::int64_t refunded);
  void raise_temper_attr(std::string_view key, std::int64_t amount);
  void add_recycle_points(std::int64_t amount);
  // Recycle points spent on levels of one recycle attribute (which must exist).
  void buy_recycle_attr(std::string_view key, std::int64_t levels, std::int64_t cost);
  void add_dungeon_drops(std::int64_t atk, std::int64_t def, std::int64_t hp);
  void rename(std::string name);

  // --- toggles ------------------------------------------------------------------------
  void set_btn_auto_pressed(bool on) { btn_auto_pressed_ = on; }
  // The automatic decomposition on or off: its rule and its toggle together.
  void set_auto_decompose(bool on) { auto_decompose_enabled_ = btn_auto_decompose_pressed_ = on; }
  void set_auto_decompose_quality(std::string_view quality, bool on);
  void set_btn_auto_rebirth_pressed(bool on) { btn_auto_rebirth_pressed_ = on; }
  void set_auto_retry_enabled(bool on) { auto_retry_enabled_ = on; }
  void set_auto_retry_pending(bool on) { auto_retry_pending_ = on; }

  // --- ledgers ------------------------------------------------------------------------
  void add_diamond(std::int64_t amount);
  bool deduct_diamond(std::int64_t amount);
  std::int64_t get_diamond() const { return diamond_; }

  std::int64_t get_tower_reset_count() const { return tower_reset_count_; }
  void set_tower_reset_count(std::int64_t value) { tower_reset_count_ = value; }
  void reset_tower_reset_count() { tower_reset_count_ = 0; }
  void set_tower_total_scan_used_count(std::int64_t value) { tower_total_scan_used_count_ = value; }
  // A new highest floor and the foe level it was cleared at.
  void record_tower_floor(std::int64_t floor, std::int64_t foe_level) {
    tower_highest_floor_ = floor;
    tower_level_ = foe_level;
  }

  std::int64_t get_vip_level() const { return vip_level_; }
  std::int64_t get_vip_total_recharge() const { return vip_total_recharge_; }
  std::int64_t add_recharge(std::int64_t amount, std::int64_t diamond_amount = 0);

  void set_auto_boss_enabled(std::int64_t duration_seconds);
  // The timed auto challenge's end, in Unix seconds (0 none, -1 unlimited).
  void set_auto_boss_end_time(std::int64_t when) { auto_boss_end_time_ = when; }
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
  std::int64_t get_reset_used_count() const { return reset_used_count_; }
  void set_reset_used_count(std::int64_t value) { reset_used_count_ = value; }

 private:
  friend struct HeroSetup;  // tests and benchmarks set up a state play would take long to reach

  // The save table's way to the fighting block's values.
  template <auto M>
  static auto& stat(PlayerData& p) {
    return p.stats_.*M;
  }

  // A level-up rewrites the worn divine pieces for the new level.
  void _refresh_equipment_stats();
  void _refresh_divine_item(ItemRecord& item, std::int64_t player_level);

  std::int64_t level_ = 1;
  std::int64_t exp_ = 0;
  // The fighting block: HP, attack, defence and the rest.
  CombatStats stats_{200, 200, 50, 10, 100, 0, 2.0, 150, 0, 0, 1.0};
  std::string player_name_ = "勇者";
  bool has_renamed_ = false;
  std::int64_t player_id_ = 0;
  std::int64_t exp_rate_ = 100;

  std::int64_t drop_atk_ = 0, drop_def_ = 0, drop_hp_ = 0, drop_crit_ = 0, drop_crit_dmg_ = 0,
               drop_hit_ = 0, drop_dodge_ = 0, drop_reduce_ = 0, drop_vampire_ = 0;
  std::int64_t drop_percent_atk_ = 0, drop_percent_def_ = 0, drop_percent_hp_ = 0;
  double divine_percent_crit_ = 0.0, divine_percent_crit_dmg_ = 0.0, divine_percent_hit_ = 0.0,
         divine_percent_dodge_ = 0.0, divine_percent_reduce_ = 0.0, divine_percent_vampire_ = 0.0;

  std::int64_t dungeon_drop_atk_ = 0, dungeon_drop_def_ = 0, dungeon_drop_hp_ = 0;

  std::int64_t rebirth_count_ = 0;
  std::int64_t rebirth_points_ = 0;
  LevelMap rebirth_attrs_;
  std::int64_t rebirth_bonus_atk_ = 0, rebirth_bonus_def_ = 0, rebirth_bonus_hp_ = 0;
  double rebirth_bonus_crit_ = 0.0;
  std::int64_t rebirth_bonus_crit_dmg_ = 0;
  std::int64_t reset_used_count_ = 0;

  LevelMap temper_attrs_;

  std::int64_t recycle_points_ = 0;
  std::int64_t recycle_used_count_ = 0;
  LevelMap recycle_attrs_;

  QualityFlags auto_decompose_qualities_;
  bool auto_decompose_enabled_ = false;

  std::int64_t tower_highest_floor_ = 0;
  bool tower_today_scan_used_ = false;
  std::int64_t tower_today_scan_used_count_ = 0;
  std::string tower_last_scan_date_;
  std::int64_t tower_total_scan_used_count_ = 0;
  std::int64_t tower_reset_count_ = 0;
  std::int64_t tower_level_ = 1;

  std::int64_t vip_level_ = 0;
  std::int64_t vip_total_recharge_ = 0;
  std::int64_t auto_boss_end_time_ = 0;  // 0 none, -1 unlimited, else Unix seconds
  std::int64_t diamond_ = 0;

  bool btn_auto_pressed_ = false;
  bool btn_auto_decompose_pressed_ = false;
  bool btn_auto_rebirth_pressed_ = false;
  bool auto_retry_enabled_ = false;
  bool auto_retry_pending_ = false;

  Game& game_;
  nlohmann::ordered_json _pet_data;
  bool pet_data_stale_ = false;
};

}  // namespace idle
