// Direct access to the hero's and the foe's records, for tests and benchmarks that set up
// a state play would take long to reach (a level, a rebirth count, a ledger, a foe's HP).
// The game itself changes the records only through their operations.
#pragma once

#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"

namespace idle {

// Binds references to the fields of a live PlayerData or MonsterData, so a test can read or
// overwrite them as if they were public members. Constructing a setup changes nothing; an
// assignment through a member lands in the record at once and runs none of the record's own
// operations, so nothing is recomputed, logged or announced. A temporary is enough for one write:
// HeroSetup(p).diamond = 5 still holds after the temporary is gone. A setup that is kept must not
// outlive its record.
struct HeroSetup {
  // Each reference is bound once, here, and cannot be pointed at another hero later. A new member
  // needs both a declaration below and an entry in this list, since a reference left unbound does
  // not compile. Keep both in the same order: members are initialised in the order they are
  // declared, whatever this list says.
  explicit HeroSetup(PlayerData& p)
      : level(p.level_),
        exp(p.exp_),
        max_hp(p.stats_.max_hp),
        hp(p.stats_.hp),
        atk(p.stats_.atk),
        def(p.stats_.def),
        player_name(p.player_name_),
        has_renamed(p.has_renamed_),
        player_id(p.player_id_),
        crit(p.stats_.crit),
        crit_dmg(p.stats_.crit_dmg),
        hit(p.stats_.hit),
        dodge(p.stats_.dodge),
        reduce(p.stats_.reduce),
        aspd(p.stats_.aspd),
        exp_rate(p.exp_rate_),
        vampire(p.stats_.vampire),
        drop_atk(p.drop_atk_),
        drop_def(p.drop_def_),
        drop_hp(p.drop_hp_),
        drop_crit(p.drop_crit_),
        drop_crit_dmg(p.drop_crit_dmg_),
        drop_hit(p.drop_hit_),
        drop_dodge(p.drop_dodge_),
        drop_reduce(p.drop_reduce_),
        drop_vampire(p.drop_vampire_),
        drop_percent_atk(p.drop_percent_atk_),
        drop_percent_def(p.drop_percent_def_),
        drop_percent_hp(p.drop_percent_hp_),
        divine_percent_crit(p.divine_percent_crit_),
        divine_percent_crit_dmg(p.divine_percent_crit_dmg_),
        divine_percent_hit(p.divine_percent_hit_),
        divine_percent_dodge(p.divine_percent_dodge_),
        divine_percent_reduce(p.divine_percent_reduce_),
        divine_percent_vampire(p.divine_percent_vampire_),
        dungeon_drop_atk(p.dungeon_drop_atk_),
        dungeon_drop_def(p.dungeon_drop_def_),
        dungeon_drop_hp(p.dungeon_drop_hp_),
        rebirth_count(p.rebirth_count_),
        rebirth_points(p.rebirth_points_),
        rebirth_attrs(p.rebirth_attrs_),
        rebirth_bonus_atk(p.rebirth_bonus_atk_),
        rebirth_bonus_def(p.rebirth_bonus_def_),
        rebirth_bonus_hp(p.rebirth_bonus_hp_),
        rebirth_bonus_crit(p.rebirth_bonus_crit_),
        rebirth_bonus_crit_dmg(p.rebirth_bonus_crit_dmg_),
        reset_used_count(p.reset_used_count_),
        temper_attrs(p.temper_attrs_),
        recycle_points(p.recycle_points_),
        recycle_used_count(p.recycle_used_count_),
        recycle_attrs(p.recycle_attrs_),
        auto_decompose_qualities(p.auto_decompose_qualities_),
        auto_decompose_enabled(p.auto_decompose_enabled_),
        tower_highest_floor(p.tower_highest_floor_),
        tower_today_scan_used(p.tower_today_scan_used_),
        tower_today_scan_used_count(p.tower_today_scan_used_count_),
        tower_last_scan_date(p.tower_last_scan_date_),
        tower_total_scan_used_count(p.tower_total_scan_used_count_),
        tower_reset_count(p.tower_reset_count_),
        tower_level(p.tower_level_),
        vip_level(p.vip_level_),
        vip_total_recharge(p.vip_total_recharge_),
        auto_boss_end_time(p.auto_boss_end_time_),
        diamond(p.diamond_),
        btn_auto_pressed(p.btn_auto_pressed_),
        btn_auto_decompose_pressed(p.btn_auto_decompose_pressed_),
        btn_auto_rebirth_pressed(p.btn_auto_rebirth_pressed_),
        auto_retry_enabled(p.auto_retry_enabled_) {}

  // The type must match the record's field exactly: a non-const reference does not bind to a field
  // of another type, so a changed field stops the build here.
  std::int64_t& level;
  std::int64_t& exp;
  std::int64_t& max_hp;
  // Nothing ties this to max_hp, so a test that raises one has to set the other itself.
  std::int64_t& hp;
  std::int64_t& atk;
  std::int64_t& def;
  std::string& player_name;
  bool& has_renamed;
  std::int64_t& player_id;
  // A double, while crit_dmg and the other chances beside it are whole numbers.
  double& crit;
  std::int64_t& crit_dmg;
  std::int64_t& hit;
  std::int64_t& dodge;
  std::int64_t& reduce;
  double& aspd;
  // Lives in the record itself, not in its stats_. It is a percentage with 100 as the plain rate,
  // and recalc_stats sets it: VIP 3 makes it 130.
  std::int64_t& exp_rate;
  std::int64_t& vampire;
  std::int64_t& drop_atk;
  std::int64_t& drop_def;
  std::int64_t& drop_hp;
  std::int64_t& drop_crit;
  std::int64_t& drop_crit_dmg;
  std::int64_t& drop_hit;
  std::int64_t& drop_dodge;
  std::int64_t& drop_reduce;
  std::int64_t& drop_vampire;
  std::int64_t& drop_percent_atk;
  std::int64_t& drop_percent_def;
  std::int64_t& drop_percent_hp;
  // The divine_percent_ fields are doubles, unlike the whole-number drop_percent_ ones above.
  double& divine_percent_crit;
  double& divine_percent_crit_dmg;
  double& divine_percent_hit;
  double& divine_percent_dodge;
  double& divine_percent_reduce;
  double& divine_percent_vampire;
  std::int64_t& dungeon_drop_atk;
  std::int64_t& dungeon_drop_def;
  std::int64_t& dungeon_drop_hp;
  std::int64_t& rebirth_count;
  std::int64_t& rebirth_points;
  // The whole map, not one entry: assigning replaces every level in it, while indexing edits the
  // record's own map in place.
  PlayerData::LevelMap& rebirth_attrs;
  std::int64_t& rebirth_bonus_atk;
  std::int64_t& rebirth_bonus_def;
  std::int64_t& rebirth_bonus_hp;
  double& rebirth_bonus_crit;
  std::int64_t& rebirth_bonus_crit_dmg;
  std::int64_t& reset_used_count;
  PlayerData::LevelMap& temper_attrs;
  std::int64_t& recycle_points;
  std::int64_t& recycle_used_count;
  PlayerData::LevelMap& recycle_attrs;
  PlayerData::QualityFlags& auto_decompose_qualities;
  bool& auto_decompose_enabled;
  std::int64_t& tower_highest_floor;
  bool& tower_today_scan_used;
  std::int64_t& tower_today_scan_used_count;
  std::string& tower_last_scan_date;
  // Can be negative: the tenth rebirth leaves -1 here, which stands for one extra sweep.
  std::int64_t& tower_total_scan_used_count;
  std::int64_t& tower_reset_count;
  std::int64_t& tower_level;
  // Independent of vip_total_recharge here. A test may store level 4 over a total of 0, a state
  // that recharging would not produce.
  std::int64_t& vip_level;
  std::int64_t& vip_total_recharge;
  // Whole seconds on the game clock's scale, or -1 for a challenge without an end.
  std::int64_t& auto_boss_end_time;
  std::int64_t& diamond;
  bool& btn_auto_pressed;
  bool& btn_auto_decompose_pressed;
  bool& btn_auto_rebirth_pressed;
  bool& auto_retry_enabled;
};

// The same access for a foe, under the same rules: writes go straight into the MonsterData, which
// must outlive the setup.
struct FoeSetup {
  // The combat values come from the foe's stats_, the levels and the boss flag from the record
  // itself.
  explicit FoeSetup(MonsterData& m)
      : level(m.level_),
        is_boss(m.is_boss_),
        max_hp(m.stats_.max_hp),
        hp(m.stats_.hp),
        atk(m.stats_.atk),
        def(m.stats_.def),
        hit(m.stats_.hit),
        dodge(m.stats_.dodge),
        crit(m.stats_.crit),
        crit_dmg(m.stats_.crit_dmg),
        reduce(m.stats_.reduce),
        vampire(m.stats_.vampire),
        aspd(m.stats_.aspd),
        normal_level(m.normal_level_),
        tower_level(m.tower_level_) {}
  std::int64_t& level;
  bool& is_boss;
  std::int64_t& max_hp;
  std::int64_t& hp;
  std::int64_t& atk;
  std::int64_t& def;
  std::int64_t& hit;
  std::int64_t& dodge;
  double& crit;
  std::int64_t& crit_dmg;
  std::int64_t& reduce;
  std::int64_t& vampire;
  double& aspd;
  // Stored apart from level and tower_level, so setting one of the three leaves the other two as
  // they were.
  std::int64_t& normal_level;
  std::int64_t& tower_level;
};

}  // namespace idle
