// The hero's record: start values, the derived attributes, experience, HP, combat power.
#include "core/hero/PlayerData.h"

#include <cmath>

#include <fmt/format.h>

#include "core/Game.h"
#include "core/hero/VIPSystem.h"
#include "core/items/Quality.h"
#include "platform/Numbers.h"

namespace idle {

namespace {

// Every key gets an entry, even at level 0. buy_recycle_attr depends on this: it looks the key up
// and ignores one that has no entry.
template <class Keys>
PlayerData::LevelMap zero_levels(const Keys& keys) {
  PlayerData::LevelMap m;
  for (const char* k : keys) m[k] = 0;
  return m;
}

nlohmann::ordered_json empty_pet_box() {
  nlohmann::ordered_json box = nlohmann::ordered_json::object();
  box["pets"] = nlohmann::ordered_json::object();
  box["equipped_pet_id"] = "";
  box["pet_id_counter"] = 0;
  return box;
}

// A real shown as a whole number when it has no fraction (crit 2.0 reads "2").
nlohmann::ordered_json number_value(double v) {
  // The finite check comes first because casting NaN or infinity to an integer is undefined. Below
  // 9.0e15 a double still holds each whole number exactly, so the cast loses nothing; 1.05 fails
  // the trunc test and stays a real.
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15)
    return static_cast<std::int64_t>(v);
  return v;
}

}  // namespace

PlayerData::PlayerData(Game& game) : game_(game) {
  ensure_player_id();
  // The choices get their entries here and not in reset(), which leaves them as the player set
  // them.
  for (const QualityConfig& q : ORDINARY_QUALITIES)
    auto_decompose_qualities_[std::string(q.name)] = false;
  reset();
}

void PlayerData::ensure_player_id() {
  // 0 stands for "no number yet", so a number once given is kept and repeated calls are harmless.
  // The sum has six digits.
  if (player_id_ == 0) player_id_ = 100000 + game_.rng().range(0, 899999);
}

// A missing key reads as level 0 and is not inserted, so the const methods can use this on any of
// the level maps.
std::int64_t PlayerData::level_of(const LevelMap& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? 0 : it->second;
}

void PlayerData::reset() {
  // Name, rename flag, player number and decomposition choices survive a reset.
  level_ = 1;
  exp_ = 0;
  // The start stats are written directly, without recalc_stats. A change to the constants in its
  // formulas has to be matched here.
  stats_.max_hp = 200;
  stats_.hp = 200;
  stats_.atk = 50;
  stats_.def = 10;
  stats_.crit = 2.0;
  stats_.crit_dmg = 150;
  stats_.hit = 100;
  stats_.dodge = 0;
  stats_.reduce = 0;
  stats_.aspd = 1.0;
  exp_rate_ = 100;
  stats_.vampire = 0;
  drop_atk_ = drop_def_ = drop_hp_ = drop_crit_ = drop_crit_dmg_ = 0;
  drop_hit_ = drop_dodge_ = drop_reduce_ = drop_vampire_ = 0;
  drop_percent_atk_ = drop_percent_def_ = drop_percent_hp_ = 0;
  divine_percent_crit_ = divine_percent_crit_dmg_ = divine_percent_hit_ = 0.0;
  divine_percent_dodge_ = divine_percent_reduce_ = divine_percent_vampire_ = 0.0;
  dungeon_drop_atk_ = dungeon_drop_def_ = dungeon_drop_hp_ = 0;
  rebirth_count_ = 0;
  rebirth_points_ = 0;
  rebirth_attrs_ = zero_levels(REBIRTH_KEYS);
  rebirth_bonus_atk_ = rebirth_bonus_def_ = rebirth_bonus_hp_ = 0;
  rebirth_bonus_crit_ = 0.0;
  rebirth_bonus_crit_dmg_ = 0;
  reset_used_count_ = 0;
  temper_attrs_ = zero_levels(TEMPER_KEYS);
  recycle_points_ = 0;
  recycle_used_count_ = 0;
  recycle_attrs_ = zero_levels(RECYCLE_KEYS);
  // The master switch goes off, while the choices per quality stay for when it is turned on again.
  auto_decompose_enabled_ = false;
  tower_highest_floor_ = 0;
  tower_today_scan_used_ = false;
  tower_today_scan_used_count_ = 0;
  tower_last_scan_date_.clear();
  tower_total_scan_used_count_ = 0;
  tower_reset_count_ = 0;
  tower_level_ = 1;
  vip_level_ = 0;
  vip_total_recharge_ = 0;
  auto_boss_end_time_ = 0;
  diamond_ = 0;
  btn_auto_pressed_ = btn_auto_decompose_pressed_ = btn_auto_rebirth_pressed_ = false;
  auto_retry_enabled_ = auto_retry_pending_ = false;
  set_pet_data(empty_pet_box());
  stats_changed.emit();
}

nlohmann::ordered_json& PlayerData::get_pet_data() {
  // The pet box is brought up to date on demand. Reading _pet_data directly would skip this step
  // and could return an old state.
  if (pet_data_stale_) game_.pets.save_to_player_data();  // which clears the mark
  return _pet_data;
}

std::int64_t PlayerData::get_base_exp_rate() const {
  const PetBonus pet = game_.pets.get_pet_bonus();
  // A percentage without the VIP bonus, which recalc_stats multiplies in afterwards. With 3
  // rebirth, 4 temper and 2 recycle levels and no pet bonus: 100 + 15 + 8 + 4 = 127.
  return trunc_int(100.0 + static_cast<double>(level_of(rebirth_attrs_, "exp_rate")) * 5.0 +
                   static_cast<double>(level_of(temper_attrs_, "exp_rate")) * 2.0 + pet.exp_rate +
                   static_cast<double>(level_of(recycle_attrs_, "recycle_exp_rate")) * 2.0);
}

// Rebuilds the attributes from their sources, so it can run any number of times without bonuses
// piling up. That holds because each attribute is assigned before the later steps add to it; keep
// this order. Current HP is the exception: it is carried over and at most lowered.
void PlayerData::recalc_stats() {
  const PetBonus pet = game_.pets.get_pet_bonus();
  auto r = [this](const char* k) { return static_cast<double>(level_of(rebirth_attrs_, k)); };
  auto t = [this](const char* k) { return static_cast<double>(level_of(temper_attrs_, k)); };
  auto c = [this](const char* k) { return static_cast<double>(level_of(recycle_attrs_, k)); };
  auto d = [](std::int64_t v) { return static_cast<double>(v); };

  // 1. Base values (reals, so that a real pet bonus truncates only where it is stored).
  const double base_atk = d(BASE_ATK) + d(level_ - 1) * d(ATK_PER_LEVEL) + d(dungeon_drop_atk_) +
                          r("atk") * 200 + d(rebirth_bonus_atk_) + t("atk") * 200 + pet.atk;
  const double base_def = d(BASE_DEF) + d(level_ - 1) * d(DEF_PER_LEVEL) + d(dungeon_drop_def_) +
                          r("def") * 50 + d(rebirth_bonus_def_) + t("def") * 50 + pet.def;
  const double base_hp = d(BASE_HP) + d(level_ - 1) * d(HP_PER_LEVEL) + d(dungeon_drop_hp_) +
                         r("hp") * 1000 + d(rebirth_bonus_hp_) + t("hp") * 1000 + pet.hp;
  // 2. Percentage bonuses of the worn equipment act on the base values.
  const double atk_bonus = d(trunc_int(base_atk * d(drop_percent_atk_) / 100.0));
  // The percentage acts on the base value and leaves the flat equipment bonus alone. With base
  // 255, flat 40 and 10 percent, the bonus is 25.5, cut to 25, and the defence becomes 255 + 40 +
  // 25 = 320.
  const double def_bonus = d(trunc_int(base_def * d(drop_percent_def_) / 100.0));
  const double hp_bonus = d(trunc_int(base_hp * d(drop_percent_hp_) / 100.0));
  // 3.
  stats_.atk = trunc_int(base_atk + d(drop_atk_) + atk_bonus);
  stats_.def = trunc_int(base_def + d(drop_def_) + def_bonus);
  stats_.max_hp = trunc_int(base_hp + d(drop_hp_) + hp_bonus);
  // 4.
  stats_.crit = (2.0 + d(drop_crit_) + r("crit") + rebirth_bonus_crit_) + t("crit") * 0.2 +
                divine_percent_crit_;
  // 5.
  stats_.crit_dmg =
      trunc_int(150.0 + d(drop_crit_dmg_) + r("crit_dmg") + d(rebirth_bonus_crit_dmg_) +
                t("crit_dmg") * 1.0 + divine_percent_crit_dmg_);
  stats_.hit = trunc_int(100.0 + d(drop_hit_) + r("hit") + divine_percent_hit_);
  stats_.dodge = trunc_int(d(drop_dodge_) + r("dodge") + divine_percent_dodge_);
  stats_.reduce = trunc_int(d(drop_reduce_) + r("reduce") + divine_percent_reduce_);
  stats_.vampire = trunc_int(d(drop_vampire_) + divine_percent_vampire_);
  // 6. and 7. VIP bonuses: level 0 has no row, so both read 0.
  const VipRow& vip = VIPSystem::get_vip_config(vip_level_);
  // VIP multiplies the finished rate: a base of 127 with a bonus of 0.1 gives 139.7, stored as
  // 139.
  exp_rate_ = trunc_int(d(get_base_exp_rate()) * (1.0 + vip.exp_bonus));
  // Speed is in attacks per second and its bonuses add up: 4 rebirth and 10 temper levels give 1.0
  // + 0.2 + 0.1 = 1.3.
  stats_.aspd = 1.0 + r("aspd") * 0.05 + t("aspd") * 0.01;
  stats_.aspd += vip.aspd_bonus;
  // 8. Pet percentage attributes.
  stats_.crit += pet.crit;
  stats_.crit_dmg = trunc_int(d(stats_.crit_dmg) + pet.crit_dmg);
  // hit was already cut to a whole number above, so fractions from the two steps do not combine: a
  // divine 0.6 and a pet 0.6 add nothing, although together they exceed 1. The same goes for
  // dodge, reduce and crit_dmg.
  stats_.hit = trunc_int(d(stats_.hit) + pet.hit);
  stats_.dodge = trunc_int(d(stats_.dodge) + pet.dodge);
  stats_.reduce = trunc_int(d(stats_.reduce) + pet.reduce);
  // The pet's speed is in percent, so 5 adds 0.05 attacks per second.
  stats_.aspd += pet.aspd / 100.0;
  // 9. Recycle levels. hit/dodge/reduce are whole, so 0.1 per level only counts per 10.
  stats_.atk = trunc_int(d(stats_.atk) + c("recycle_atk") * 200);
  // Recycle levels come in after the equipment percentages and are therefore not scaled by them.
  stats_.def = trunc_int(d(stats_.def) + c("recycle_def") * 50);
  stats_.max_hp = trunc_int(d(stats_.max_hp) + c("recycle_hp") * 500);
  stats_.hit = trunc_int(d(stats_.hit) + c("recycle_hit") * 0.1);
  stats_.dodge = trunc_int(d(stats_.dodge) + c("recycle_dodge") * 0.1);
  stats_.reduce = trunc_int(d(stats_.reduce) + c("recycle_reduce") * 0.1);
  // crit and aspd stay reals, so here a single level counts at once.
  stats_.crit += c("recycle_crit") * 0.1;
  stats_.crit_dmg = trunc_int(d(stats_.crit_dmg) + c("recycle_crit_dmg") * 1.0);
  stats_.aspd += c("recycle_aspd") * 0.01;
  // 10. A grown max_hp does not raise hp.
  if (stats_.hp > stats_.max_hp) stats_.hp = stats_.max_hp;
  // 11.
  stats_changed.emit();
  // Sent even when hp is unchanged, because max_hp may have moved. Both signals wait until every
  // attribute is stored.
  hp_changed.emit(stats_.hp, stats_.max_hp);
}

std::int64_t PlayerData::get_exp_needed() const {
  // The need grows by 100 with each level and saturates instead of wrapping, which would make it
  // negative and break the loop in gain_exp.
  return sat_add(BASE_EXP_NEEDED, sat_mul(level_, 100));
}

double PlayerData::get_exp_progress() const {
  const std::int64_t need = get_exp_needed();
  return need > 0 ? static_cast<double>(exp_) / static_cast<double>(need) : 0.0;
}

std::int64_t PlayerData::get_power() const {
  // Speed and life steal do not count towards power. The start values of reset() give 100 + 10 +
  // 100 + 20 + 750 + 800 = 1780. The sum is cut once at the end, so a fraction of crit still
  // contributes.
  double p = static_cast<double>(stats_.atk) * 2.0;
  p += static_cast<double>(stats_.def) * 1.0;
  p += static_cast<double>(stats_.max_hp) * 0.5;
  p += stats_.crit * 10.0;
  p += static_cast<double>(stats_.crit_dmg) * 5.0;
  p += static_cast<double>(stats_.hit) * 8.0;
  p += static_cast<double>(stats_.dodge) * 8.0;
  p += static_cast<double>(stats_.reduce) * 10.0;
  return trunc_int(p);
}

nlohmann::ordered_json PlayerData::get_attr_dict() const {
  nlohmann::ordered_json m = nlohmann::ordered_json::object();
  m["atk"] = stats_.atk;
  m["def"] = stats_.def;
  // "hp" is the maximum, not the current HP.
  m["hp"] = stats_.max_hp;
  m["crit"] = number_value(stats_.crit);
  m["crit_dmg"] = stats_.crit_dmg;
  m["hit"] = stats_.hit;
  m["dodge"] = stats_.dodge;
  m["reduce"] = stats_.reduce;
  m["aspd"] = number_value(stats_.aspd);
  m["exp"] = exp_rate_;
  // "exp" includes the VIP bonus, "exp_base" does not.
  m["exp_base"] = get_base_exp_rate();
  m["vampire"] = stats_.vampire;
  m["drop_atk"] = drop_atk_;
  m["drop_def"] = drop_def_;
  m["drop_hp"] = drop_hp_;
  m["drop_crit"] = drop_crit_;
  m["drop_crit_dmg"] = drop_crit_dmg_;
  m["drop_hit"] = drop_hit_;
  m["drop_dodge"] = drop_dodge_;
  m["drop_reduce"] = drop_reduce_;
  m["drop_vampire"] = drop_vampire_;
  m["dungeon_atk"] = dungeon_drop_atk_;
  m["dungeon_def"] = dungeon_drop_def_;
  m["dungeon_hp"] = dungeon_drop_hp_;
  return m;
}

void PlayerData::gain_exp(std::int64_t amount) {
  const std::int64_t gained =
      trunc_int(static_cast<double>(amount) * static_cast<double>(exp_rate_) / 100.0);
  exp_ = sat_add(exp_, gained);
  // Sent before the level-ups are worked out, so exp_ may briefly reach or exceed the need;
  // do_level_up sends it again for each level gained.
  exp_changed.emit(exp_, get_exp_needed());
  // The pet's share comes from the raw amount, before the rate.
  const std::int64_t pet_share = trunc_int(static_cast<double>(amount) * 0.5);
  // The half is cut to a whole number, so an amount of 1 gives the pet nothing.
  if (pet_share > 0) game_.pets.add_pet_exp(pet_share);
  // One large gain can pass several levels, and each round compares with the higher need of the
  // level just reached.
  while (exp_ >= get_exp_needed()) {
    // Must come before do_level_up, which raises level_ and with it the need, and then announces
    // exp_.
    exp_ -= get_exp_needed();  // the need of the level being left
    do_level_up();
  }
}

void PlayerData::do_level_up() {
  // A fallen hero stays down (experience can still come, from a sweep or an item): the
  // revival raises them and restarts the fight, a heal here would leave them standing
  // with no fight running.
  const bool fallen = is_dead();
  level_ = sat_add(level_, 1);
  recalc_stats();
  // recalc_stats has to run first: it sets the new max_hp but does not raise hp to it.
  if (!fallen) stats_.hp = stats_.max_hp;
  level_up.emit(level_);
  exp_changed.emit(exp_, get_exp_needed());
  _refresh_equipment_stats();
  // The worn divine pieces have just grown with the level: the full heal counts them.
  if (!fallen && stats_.hp != stats_.max_hp) {
    stats_.hp = stats_.max_hp;
    hp_changed.emit(stats_.hp, stats_.max_hp);
  }
}

void PlayerData::take_damage(std::int64_t damage) {
  stats_.take_damage(damage);
  hp_changed.emit(stats_.hp, stats_.max_hp);
}

void PlayerData::heal(std::int64_t amount) {
  stats_.heal(amount);
  hp_changed.emit(stats_.hp, stats_.max_hp);
}

void PlayerData::revive(double percent) {
  // percent is a share, not a number out of 100: 0.5 of 201 max HP gives 100.
  stats_.hp = trunc_int(static_cast<double>(stats_.max_hp) * percent);
  if (stats_.hp > stats_.max_hp) stats_.hp = stats_.max_hp;  // a share above 1 is no overheal
  // At least 1 HP, because is_dead() counts 0 as dead and a tiny share would leave the hero
  // fallen.
  if (stats_.hp < 1) stats_.hp = 1;
  hp_changed.emit(stats_.hp, stats_.max_hp);
}

// --- ledgers ------------------------------------------------------------------------

void PlayerData::add_diamond(std::int64_t amount) {
  // A negative "gain" would be a spend that skips the balance check.
  if (amount < 0) return;
  diamond_ = sat_add(diamond_, amount);
  stats_changed.emit();
  // An amount of 0 passes the check above and still sends stats_changed, but it is not reported as
  // a gain.
  if (amount > 0) diamonds_gained.emit(amount);
  game_.log(fmt::format("[PlayerData] 获得钻石: {} 当前: {}", amount, diamond_));
}

bool PlayerData::deduct_diamond(std::int64_t amount) {
  // A negative cost would hand out diamonds while reporting a purchase.
  if (amount < 0 || diamond_ < amount) return false;
  // The price is taken before the signals and the VIP step, so whatever they trigger sees the
  // reduced balance.
  diamond_ -= amount;
  stats_changed.emit();
  if (amount > 0) diamonds_spent.emit(amount);
  game_.log(fmt::format("[PlayerData] 消耗钻石: {} 当前: {}", amount, diamond_));
  // Spent diamonds are what raises the VIP level: one diamond counts as one yuan.
  if (amount > 0) add_recharge(amount);
  return true;
}

std::int64_t PlayerData::add_recharge(std::int64_t amount, std::int64_t diamond_amount) {
  // The total only accumulates: a negative amount is not a refund.
  if (amount > 0) vip_total_recharge_ = sat_add(vip_total_recharge_, amount);
  // The level is derived from the whole total, so one payment can skip levels; the upgrade hook
  // then runs once, with the final level. A lower result is ignored, so vip_level_ does not fall
  // here.
  const std::int64_t new_level = VIPSystem::calc_vip_level(vip_total_recharge_);
  if (new_level > vip_level_) {
    vip_level_ = new_level;
    VIPSystem::on_vip_upgrade(game_, vip_level_);
  }
  // Diamonds granted here go to the balance alone and do not count towards the recharge total.
  if (diamond_amount > 0) {
    diamond_ = sat_add(diamond_, diamond_amount);
    stats_changed.emit();
    diamonds_gained.emit(diamond_amount);
  }
  return vip_level_;
}

void PlayerData::set_auto_boss_enabled(std::int64_t duration_seconds) {
  // auto_boss_end_time_ has three meanings: -1 is unlimited, 0 is off, and other values are the
  // clock time at which it ends. A new duration replaces the time left and is not added to it.
  if (duration_seconds == -1) {
    auto_boss_end_time_ = -1;
    return;
  }
  auto_boss_end_time_ = trunc_int(game_.clock().now() + static_cast<double>(duration_seconds));
}

std::int64_t PlayerData::get_auto_boss_remaining_time() const {
  // From VIP level 1 on the answer is unlimited, whatever the timer holds.
  if (auto_boss_end_time_ == -1 || vip_level_ >= 1) return -1;
  if (auto_boss_end_time_ == 0) return 0;
  const std::int64_t left =
      trunc_int(static_cast<double>(auto_boss_end_time_) - game_.clock().now());
  // A timer that has run out reads 0, the same as off; the stored end time is left as it is.
  return left > 0 ? left : 0;
}

// --- growth -------------------------------------------------------------------------

void PlayerData::apply_rebirth(std::int64_t points) {
  rebirth_count_ = sat_add(rebirth_count_, 1);
  rebirth_points_ = sat_add(rebirth_points_, points);
  // These bonuses add up over rebirths: after three they are 1500 attack, 300 defence and 6000 HP.
  // They reach stats_ at the next recalc_stats, which is not called here.
  rebirth_bonus_atk_ = sat_add(rebirth_bonus_atk_, 500);
  rebirth_bonus_def_ = sat_add(rebirth_bonus_def_, 100);
  rebirth_bonus_hp_ = sat_add(rebirth_bonus_hp_, 2000);
  rebirth_bonus_crit_ += 0.1;
  rebirth_bonus_crit_dmg_ = sat_add(rebirth_bonus_crit_dmg_, 1);
  // The dungeon gains (dungeon_drop_*) are kept: they were earned, like the pets.
  level_ = 1;
  exp_ = 0;
}

void PlayerData::renew_tower_allowance() {
  tower_reset_count_ = 0;
  tower_total_scan_used_count_ = -1;  // one sweep more than the normal allowance
}

void PlayerData::raise_rebirth_attr(std::string_view key, std::int64_t amount) {
  const std::int64_t level = level_of(rebirth_attrs_, key);
  // One point buys one level. The balance is not compared here, so the caller must do that first.
  rebirth_points_ -= amount;
  rebirth_attrs_[std::string(key)] = sat_add(level, amount);
}

std::int64_t PlayerData::take_back_rebirth_attr(std::string_view key) {
  auto& level = rebirth_attrs_[std::string(key)];
  // A negative level refunds nothing. The points are returned, not credited: the caller sums them
  // over the keys and hands the total to finish_point_reset.
  const std::int64_t refunded = std::max<std::int64_t>(0, level);
  level = 0;
  return refunded;
}

void PlayerData::finish_point_reset(std::int64_t refunded) {
  rebirth_points_ = sat_add(rebirth_points_, refunded);
  // Counted once per reset, however many attributes were taken back.
  reset_used_count_ = sat_add(reset_used_count_, 1);
}

void PlayerData::raise_temper_attr(std::string_view key, std::int64_t amount) {
  // A key without an entry is created at 0 and then raised. The stones are not handled here.
  auto& level = temper_attrs_[std::string(key)];
  level = sat_add(level, amount);
}

void PlayerData::add_recycle_points(std::int64_t amount) {
  recycle_points_ = sat_add(recycle_points_, amount);
}

void PlayerData::buy_recycle_attr(std::string_view key, std::int64_t levels, std::int64_t cost) {
  const auto it = recycle_attrs_.find(key);
  // Leaving before the cost is taken means an unknown key costs no points.
  if (it == recycle_attrs_.end()) return;
  recycle_points_ -= cost;
  it->second = sat_add(it->second, levels);
}

void PlayerData::add_dungeon_drops(std::int64_t gain_atk, std::int64_t gain_def,
                                   std::int64_t gain_hp) {
  // The gains are part of the base values in recalc_stats, so the equipment percentages scale them
  // too; they show in stats_ once that runs.
  dungeon_drop_atk_ = sat_add(dungeon_drop_atk_, gain_atk);
  dungeon_drop_def_ = sat_add(dungeon_drop_def_, gain_def);
  dungeon_drop_hp_ = sat_add(dungeon_drop_hp_, gain_hp);
}

void PlayerData::rename(std::string name) {
  player_name_ = std::move(name);
  has_renamed_ = true;
}

void PlayerData::set_auto_decompose_quality(std::string_view quality, bool on) {
  // A quality without an entry gets one, so the name is stored as given.
  auto_decompose_qualities_[std::string(quality)] = on;
}

}  // namespace idle
