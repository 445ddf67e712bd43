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

PlayerData::LevelMap zero_levels(std::initializer_list<const char*> keys) {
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
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15)
    return static_cast<std::int64_t>(v);
  return v;
}

}  // namespace

PlayerData::PlayerData(Game& game) : game_(game) {
  if (player_id == 0) player_id = 100000 + game_.rng().range(0, 899999);
  if (auto_decompose_qualities.empty()) {
    for (const QualityConfig& q : ORDINARY_QUALITIES)
      auto_decompose_qualities[std::string(q.name)] = false;
  }
  reset();
}

std::int64_t PlayerData::level_of(const LevelMap& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? 0 : it->second;
}

void PlayerData::reset() {
  // Name, rename flag, player number and decomposition choices survive a reset.
  level = 1;
  exp = 0;
  max_hp = 200;
  hp = 200;
  atk = 50;
  def = 10;
  crit = 2.0;
  crit_dmg = 150;
  hit = 100;
  dodge = 0;
  reduce = 0;
  aspd = 1.0;
  exp_rate = 100;
  vampire = 0;
  drop_atk = drop_def = drop_hp = drop_crit = drop_crit_dmg = 0;
  drop_hit = drop_dodge = drop_reduce = drop_vampire = 0;
  drop_percent_atk = drop_percent_def = drop_percent_hp = 0;
  divine_percent_crit = divine_percent_crit_dmg = divine_percent_hit = 0.0;
  divine_percent_dodge = divine_percent_reduce = divine_percent_vampire = 0.0;
  dungeon_drop_atk = dungeon_drop_def = dungeon_drop_hp = 0;
  rebirth_count = 0;
  rebirth_points = 0;
  rebirth_attrs = zero_levels({"atk", "def", "hp", "hit", "dodge", "crit", "crit_dmg", "reduce",
                               "boss_reduce", "exp_rate", "aspd", "jump_chance"});
  rebirth_bonus_atk = rebirth_bonus_def = rebirth_bonus_hp = 0;
  rebirth_bonus_crit = 0.0;
  rebirth_bonus_crit_dmg = 0;
  reset_used_count = 0;
  temper_attrs = zero_levels({"atk", "def", "hp", "aspd", "exp_rate", "crit", "crit_dmg"});
  recycle_points = 0;
  recycle_used_count = 0;
  recycle_attrs = zero_levels({"recycle_atk", "recycle_def", "recycle_hp", "recycle_hit",
                               "recycle_dodge", "recycle_reduce", "recycle_crit",
                               "recycle_crit_dmg", "recycle_exp_rate", "recycle_aspd"});
  auto_decompose_enabled = false;
  tower_highest_floor = 0;
  tower_today_scan_used = false;
  tower_today_scan_used_count = 0;
  tower_last_scan_date.clear();
  tower_total_scan_used_count = 0;
  tower_reset_count = 0;
  tower_level = 1;
  vip_level = 0;
  vip_total_recharge = 0;
  auto_boss_end_time = 0;
  diamond = 0;
  btn_auto_pressed = btn_auto_decompose_pressed = btn_auto_rebirth_pressed = false;
  set_pet_data(empty_pet_box());
  stats_changed.emit();
}

nlohmann::ordered_json& PlayerData::get_pet_data() {
  if (pet_data_stale_) game_.pets.save_to_player_data();  // which clears the mark
  return _pet_data;
}

std::int64_t PlayerData::get_base_exp_rate() const {
  const PetBonus pet = game_.pets.get_pet_bonus();
  return trunc_int(100.0 + static_cast<double>(level_of(rebirth_attrs, "exp_rate")) * 5.0 +
                   static_cast<double>(level_of(temper_attrs, "exp_rate")) * 2.0 + pet.exp_rate +
                   static_cast<double>(level_of(recycle_attrs, "recycle_exp_rate")) * 2.0);
}

void PlayerData::recalc_stats() {
  const PetBonus pet = game_.pets.get_pet_bonus();
  auto r = [this](const char* k) { return static_cast<double>(level_of(rebirth_attrs, k)); };
  auto t = [this](const char* k) { return static_cast<double>(level_of(temper_attrs, k)); };
  auto c = [this](const char* k) { return static_cast<double>(level_of(recycle_attrs, k)); };
  auto d = [](std::int64_t v) { return static_cast<double>(v); };

  // 1. Base values (reals, so that a real pet bonus truncates only where it is stored).
  const double base_atk = d(BASE_ATK) + d(level - 1) * d(ATK_PER_LEVEL) + d(dungeon_drop_atk) +
                          r("atk") * 200 + d(rebirth_bonus_atk) + t("atk") * 200 + pet.atk;
  const double base_def = d(BASE_DEF) + d(level - 1) * d(DEF_PER_LEVEL) + d(dungeon_drop_def) +
                          r("def") * 50 + d(rebirth_bonus_def) + t("def") * 50 + pet.def;
  const double base_hp = d(BASE_HP) + d(level - 1) * d(HP_PER_LEVEL) + d(dungeon_drop_hp) +
                         r("hp") * 1000 + d(rebirth_bonus_hp) + t("hp") * 1000 + pet.hp;
  // 2. Percentage bonuses of the worn equipment act on the base values.
  const double atk_bonus = d(trunc_int(base_atk * d(drop_percent_atk) / 100.0));
  const double def_bonus = d(trunc_int(base_def * d(drop_percent_def) / 100.0));
  const double hp_bonus = d(trunc_int(base_hp * d(drop_percent_hp) / 100.0));
  // 3.
  atk = trunc_int(base_atk + d(drop_atk) + atk_bonus);
  def = trunc_int(base_def + d(drop_def) + def_bonus);
  max_hp = trunc_int(base_hp + d(drop_hp) + hp_bonus);
  // 4.
  crit =
      (2.0 + d(drop_crit) + r("crit") + rebirth_bonus_crit) + t("crit") * 0.2 + divine_percent_crit;
  // 5.
  crit_dmg = trunc_int(150.0 + d(drop_crit_dmg) + r("crit_dmg") + d(rebirth_bonus_crit_dmg) +
                       t("crit_dmg") * 1.0 + divine_percent_crit_dmg);
  hit = trunc_int(100.0 + d(drop_hit) + r("hit") + divine_percent_hit);
  dodge = trunc_int(d(drop_dodge) + r("dodge") + divine_percent_dodge);
  reduce = trunc_int(d(drop_reduce) + r("reduce") + divine_percent_reduce);
  vampire = trunc_int(d(drop_vampire) + divine_percent_vampire);
  // 6. and 7. VIP bonuses: level 0 has no row, so both read 0.
  const VipRow& vip = VIPSystem::get_vip_config(vip_level);
  exp_rate = trunc_int(d(get_base_exp_rate()) * (1.0 + vip.exp_bonus));
  aspd = 1.0 + r("aspd") * 0.05 + t("aspd") * 0.01;
  aspd += vip.aspd_bonus;
  // 8. Pet percentage attributes.
  crit += pet.crit;
  crit_dmg = trunc_int(d(crit_dmg) + pet.crit_dmg);
  hit = trunc_int(d(hit) + pet.hit);
  dodge = trunc_int(d(dodge) + pet.dodge);
  reduce = trunc_int(d(reduce) + pet.reduce);
  aspd += pet.aspd / 100.0;
  // 9. Recycle levels. hit/dodge/reduce are whole, so 0.1 per level only counts per 10.
  atk = trunc_int(d(atk) + c("recycle_atk") * 200);
  def = trunc_int(d(def) + c("recycle_def") * 50);
  max_hp = trunc_int(d(max_hp) + c("recycle_hp") * 500);
  hit = trunc_int(d(hit) + c("recycle_hit") * 0.1);
  dodge = trunc_int(d(dodge) + c("recycle_dodge") * 0.1);
  reduce = trunc_int(d(reduce) + c("recycle_reduce") * 0.1);
  crit += c("recycle_crit") * 0.1;
  crit_dmg = trunc_int(d(crit_dmg) + c("recycle_crit_dmg") * 1.0);
  aspd += c("recycle_aspd") * 0.01;
  // 10. A grown max_hp does not raise hp.
  if (hp > max_hp) hp = max_hp;
  // 11.
  stats_changed.emit();
  hp_changed.emit(hp, max_hp);
}

std::int64_t PlayerData::get_exp_needed() const {
  return sat_add(BASE_EXP_NEEDED, sat_mul(level, 100));
}

double PlayerData::get_exp_progress() const {
  const std::int64_t need = get_exp_needed();
  return need > 0 ? static_cast<double>(exp) / static_cast<double>(need) : 0.0;
}

std::int64_t PlayerData::get_power() const {
  double p = static_cast<double>(atk) * 2.0;
  p += static_cast<double>(def) * 1.0;
  p += static_cast<double>(max_hp) * 0.5;
  p += crit * 10.0;
  p += static_cast<double>(crit_dmg) * 5.0;
  p += static_cast<double>(hit) * 8.0;
  p += static_cast<double>(dodge) * 8.0;
  p += static_cast<double>(reduce) * 10.0;
  return trunc_int(p);
}

nlohmann::ordered_json PlayerData::get_attr_dict() const {
  nlohmann::ordered_json m = nlohmann::ordered_json::object();
  m["atk"] = atk;
  m["def"] = def;
  m["hp"] = max_hp;
  m["crit"] = number_value(crit);
  m["crit_dmg"] = crit_dmg;
  m["hit"] = hit;
  m["dodge"] = dodge;
  m["reduce"] = reduce;
  m["aspd"] = number_value(aspd);
  m["exp"] = exp_rate;
  m["exp_base"] = get_base_exp_rate();
  m["vampire"] = vampire;
  m["drop_atk"] = drop_atk;
  m["drop_def"] = drop_def;
  m["drop_hp"] = drop_hp;
  m["drop_crit"] = drop_crit;
  m["drop_crit_dmg"] = drop_crit_dmg;
  m["drop_hit"] = drop_hit;
  m["drop_dodge"] = drop_dodge;
  m["drop_reduce"] = drop_reduce;
  m["drop_vampire"] = drop_vampire;
  m["dungeon_atk"] = dungeon_drop_atk;
  m["dungeon_def"] = dungeon_drop_def;
  m["dungeon_hp"] = dungeon_drop_hp;
  return m;
}

void PlayerData::gain_exp(std::int64_t amount) {
  const std::int64_t gained =
      trunc_int(static_cast<double>(amount) * static_cast<double>(exp_rate) / 100.0);
  exp = sat_add(exp, gained);
  exp_changed.emit(exp, get_exp_needed());
  // The pet's share comes from the raw amount, before the rate.
  const std::int64_t pet_share = trunc_int(static_cast<double>(amount) * 0.5);
  if (pet_share > 0) game_.pets.add_pet_exp(pet_share);
  while (exp >= get_exp_needed()) {
    exp -= get_exp_needed();  // the need of the level being left
    do_level_up();
  }
}

void PlayerData::do_level_up() {
  // A fallen hero stays down (experience can still come, from a sweep or an item): the
  // revival raises them and restarts the fight, a heal here would leave them standing
  // with no fight running.
  const bool fallen = is_dead();
  level = sat_add(level, 1);
  recalc_stats();
  if (!fallen) hp = max_hp;
  level_up.emit(level);
  exp_changed.emit(exp, get_exp_needed());
  _refresh_equipment_stats();
  // The worn divine pieces have just grown with the level: the full heal counts them.
  if (!fallen && hp != max_hp) {
    hp = max_hp;
    hp_changed.emit(hp, max_hp);
  }
}

void PlayerData::take_damage(std::int64_t damage) {
  // A negative blow is no heal; a huge one cannot wrap below 0.
  if (damage > 0) hp = damage >= hp ? 0 : hp - damage;
  hp_changed.emit(hp, max_hp);
}

void PlayerData::heal(std::int64_t amount) {
  if (amount > 0) hp = sat_add(hp, amount);
  if (hp > max_hp) hp = max_hp;
  hp_changed.emit(hp, max_hp);
}

void PlayerData::revive(double percent) {
  hp = trunc_int(static_cast<double>(max_hp) * percent);
  if (hp > max_hp) hp = max_hp;  // a share above 1 is no overheal
  if (hp < 1) hp = 1;
  hp_changed.emit(hp, max_hp);
}

// --- ledgers ------------------------------------------------------------------------

void PlayerData::add_diamond(std::int64_t amount) {
  // A negative "gain" would be a spend that skips the balance check.
  if (amount < 0) return;
  diamond = sat_add(diamond, amount);
  stats_changed.emit();
  if (amount > 0) diamonds_gained.emit(amount);
  game_.log(fmt::format("[PlayerData] 获得钻石: {} 当前: {}", amount, diamond));
}

bool PlayerData::deduct_diamond(std::int64_t amount) {
  // A negative cost would hand out diamonds while reporting a purchase.
  if (amount < 0 || diamond < amount) return false;
  diamond -= amount;
  stats_changed.emit();
  if (amount > 0) diamonds_spent.emit(amount);
  game_.log(fmt::format("[PlayerData] 消耗钻石: {} 当前: {}", amount, diamond));
  // Spent diamonds are what raises the VIP level: one diamond counts as one yuan.
  if (amount > 0) add_recharge(amount);
  return true;
}

std::int64_t PlayerData::add_recharge(std::int64_t amount, std::int64_t diamond_amount) {
  // The total only accumulates: a negative amount is not a refund.
  if (amount > 0) vip_total_recharge = sat_add(vip_total_recharge, amount);
  const std::int64_t new_level = VIPSystem::calc_vip_level(vip_total_recharge);
  if (new_level > vip_level) {
    vip_level = new_level;
    VIPSystem::on_vip_upgrade(game_, vip_level);
  }
  if (diamond_amount > 0) {
    diamond = sat_add(diamond, diamond_amount);
    stats_changed.emit();
    diamonds_gained.emit(diamond_amount);
  }
  return vip_level;
}

void PlayerData::set_auto_boss_enabled(std::int64_t duration_seconds) {
  if (duration_seconds == -1) {
    auto_boss_end_time = -1;
    return;
  }
  auto_boss_end_time = trunc_int(game_.clock().now() + static_cast<double>(duration_seconds));
}

std::int64_t PlayerData::get_auto_boss_remaining_time() const {
  if (auto_boss_end_time == -1 || vip_level >= 1) return -1;
  if (auto_boss_end_time == 0) return 0;
  const std::int64_t left =
      trunc_int(static_cast<double>(auto_boss_end_time) - game_.clock().now());
  return left > 0 ? left : 0;
}

}  // namespace idle
