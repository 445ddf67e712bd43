// Pets: generation, equipping, experience, the bonus, and the mirror into the pet box.
#include "core/growth/PetSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/hero/PlayerData.h"
#include "core/save/SaveJson.h"
#include "platform/Numbers.h"

namespace idle {

using Json = nlohmann::ordered_json;

// Keeps the pets in a vector with the equipped pet's id beside it, and derives attributes from the
// quality table below and the pet's level. Changes to the collection are passed to the hero's pet
// box, mostly by marking it stale, while equipping, unequipping and levelling also make the hero
// recalculate. The box has two writers, save_to_player_data for JSON and box_text for cached text,
// and their content must stay the same. Signals fire in the middle of operations and a subscriber
// may change the collection, so records are looked up again by id instead of holding pointers.
const std::array<PetQualityRow, 4> PetSystem::PET_QUALITY_CONFIG{{
    {"紫", Color{0.7, 0.3, 1.0}, 1.0, 2, 2, 2, 2, 10, 10, 10, "暗影狼"},
    {"红", Color{1.0, 0.2, 0.2}, 1.5, 4, 4, 4, 4, 20, 20, 20, "剑齿虎"},
    {"金", Color{1.0, 0.8, 0.0}, 2.0, 6, 6, 6, 6, 30, 30, 30, "冰晶凤凰"},
    {"神", Color{1.0, 0.4, 0.8}, 2.5, 8, 8, 8, 8, 50, 50, 50, "烈焰神龙"},
}};

namespace {

// A missing key or a value that is not a number, such as the text "7", gives the fallback, so one
// bad field does not cost the whole record.
std::int64_t read_int(const Json& j, const char* key, std::int64_t fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_number_unsigned()) return trunc_int(static_cast<double>(it->get<std::uint64_t>()));
  if (it->is_number_float()) return trunc_int(it->get<double>());
  return fallback;
}

std::string read_text(const Json& j, const char* key, std::string fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

void PetRecord::recompute() {
  // Level 1 has zero steps and so gives the base values. A pet at level 3 with base_atk 50 and
  // atk_growth 4 gets 50 + 2 x 4 = 58.
  const std::int64_t steps = level - 1;
  atk = sat_add(base_atk, sat_mul(steps, atk_growth));
  def = sat_add(base_def, sat_mul(steps, def_growth));
  hp = sat_add(base_hp, sat_mul(steps, hp_growth));
}

Json PetRecord::to_json() const {
  Json j = Json::object();
  j["id"] = id;
  j["name"] = name;
  j["quality"] = quality;
  j["level"] = level;
  j["exp"] = exp;
  j["base_atk"] = base_atk;
  j["base_def"] = base_def;
  j["base_hp"] = base_hp;
  j["atk_growth"] = atk_growth;
  j["def_growth"] = def_growth;
  j["hp_growth"] = hp_growth;
  j["hit"] = hit;
  j["dodge"] = dodge;
  j["reduce"] = reduce;
  j["crit"] = crit;
  j["crit_dmg"] = crit_dmg;
  j["aspd"] = aspd;
  j["exp_rate"] = exp_rate;
  j["equipped"] = equipped;
  // The three derived values are written, but from_json does not read them back; it computes them
  // from level, base and growth.
  j["atk"] = atk;
  j["def"] = def;
  j["hp"] = hp;
  // The record's own keys are already set at this point, so an extra entry of the same name cannot
  // replace one.
  if (extra.is_object())
    for (const auto& [key, value] : extra.items())
      if (!j.contains(key)) j[key] = value;
  return j;
}

bool PetRecord::is_own_key(std::string_view key) {
  // Built on the first call; the views point into KEYS, which lives as long as the program. A new
  // saved field belongs in KEYS as well as in to_json and from_json, or loading also files it
  // under extra.
  static const std::unordered_set<std::string_view> own(KEYS.begin(), KEYS.end());
  return own.contains(key);
}

PetRecord PetRecord::from_json(const Json& j) {
  PetRecord p;
  // A value that is not an object still yields a usable level 1 pet with the default base values;
  // load_from_json then gives it its id.
  if (!j.is_object()) return p;
  p.id = read_text(j, "id", "");
  p.name = read_text(j, "name", "");
  p.quality = read_text(j, "quality", "");
  // A level below 1 would make the step count in recompute negative, so it is raised to 1.
  p.level = std::max<std::int64_t>(1, read_int(j, "level", 1));
  p.exp = std::max<std::int64_t>(0, read_int(j, "exp", 0));
  p.base_atk = read_int(j, "base_atk", 50);
  p.base_def = read_int(j, "base_def", 10);
  p.base_hp = read_int(j, "base_hp", 300);
  p.atk_growth = read_int(j, "atk_growth", 0);
  p.def_growth = read_int(j, "def_growth", 0);
  p.hp_growth = read_int(j, "hp_growth", 0);
  p.hit = read_int(j, "hit", 0);
  p.dodge = read_int(j, "dodge", 0);
  p.reduce = read_int(j, "reduce", 0);
  p.crit = read_int(j, "crit", 0);
  p.crit_dmg = read_int(j, "crit_dmg", 0);
  p.aspd = read_int(j, "aspd", 0);
  p.exp_rate = read_int(j, "exp_rate", 0);
  auto eq = j.find("equipped");
  p.equipped = eq != j.end() && eq->is_boolean() && eq->get<bool>();
  for (const auto& [key, value] : j.items()) {
    if (is_own_key(key)) continue;
    // extra becomes an object only when there is something to keep, so an ordinary pet's stays
    // null.
    if (!p.extra.is_object()) p.extra = Json::object();
    p.extra[key] = value;
  }
  p.recompute();
  return p;
}

const PetQualityRow* PetSystem::find_quality(std::string_view quality) {
  for (const auto& row : PET_QUALITY_CONFIG)
    if (quality == row.quality) return &row;
  return nullptr;
}

PetSystem::PetSystem(PlayerData& player, LogFn log) : player_(player), log_(std::move(log)) {
  // Take over the hero's pet box (at start-up: the defaults).
  load_from_json(nlohmann::ordered_json(player_.get_pet_data()));
}

PetRecord* PetSystem::find(std::string_view pet_id) {
  // The cast is sound because this method is not const, so the records are not either. The pointer
  // holds only until a pet is added or erased.
  return const_cast<PetRecord*>(std::as_const(*this).get_pet(pet_id));
}

const PetRecord* PetSystem::get_pet(std::string_view pet_id) const {
  // The worn pet is asked for on every kill and every recalculation of the hero: its
  // place is remembered, and checked before use, so that a collection changed in any way
  // only costs one search.
  if (equipped_index_ < pets_.size() && pets_[equipped_index_].id == pet_id)
    return &pets_[equipped_index_];
  for (std::size_t i = 0; i < pets_.size(); ++i) {
    if (pets_[i].id != pet_id) continue;
    // Only the worn pet's place is stored, so looking up other pets does not push it out of the
    // hint.
    if (pet_id == equipped_pet_id_) equipped_index_ = i;
    return &pets_[i];
  }
  return nullptr;
}

const PetRecord* PetSystem::get_equipped_pet() const {
  return equipped_pet_id_.empty() ? nullptr : get_pet(equipped_pet_id_);
}

PetRecord PetSystem::generate_pet(std::string_view quality, std::string_view custom_name) {
  const PetQualityRow* row = find_quality(quality);
  if (row == nullptr) {
    log_(fmt::format("[PetSystem] 未知品级: {}", quality));
    return {};
  }
  // Ids are never reused; a save whose counter lags behind its pets must not make a new
  // pet overwrite an old one, so an id already taken is skipped.
  std::string id;
  // With the counter at 4 and "pet_5" already in the collection, the loop passes over 5 and hands
  // out "pet_6".
  do {
    pet_id_counter_ = sat_add(pet_id_counter_, 1);
    id = fmt::format("pet_{}", pet_id_counter_);
  } while (get_pet(id) != nullptr);

  PetRecord p;
  p.id = id;
  p.name = custom_name.empty() ? std::string(row->default_name) : std::string(custom_name);
  p.quality = row->quality;
  // Growth is the only thing the multiplier affects: 红 with 1.5 gets 6, 3 and 15 per level for
  // atk, def and hp. The base values are the record's defaults for every quality.
  p.atk_growth = trunc_int(4 * row->multiplier);
  p.def_growth = trunc_int(2 * row->multiplier);
  p.hp_growth = trunc_int(10 * row->multiplier);
  p.hit = row->hit;
  p.dodge = row->dodge;
  p.reduce = row->reduce;
  p.crit = row->crit;
  p.crit_dmg = row->crit_dmg;
  p.aspd = row->aspd;
  p.exp_rate = row->exp_rate;
  p.recompute();
  return p;
}

bool PetSystem::add_pet(std::string_view quality, std::string_view custom_name) {
  // Checked here as well because generate_pet answers an unknown quality with an empty record,
  // which must not enter the collection. MAX_PETS is not enforced here; a caller that wants the
  // limit asks hatch_room first.
  if (find_quality(quality) == nullptr) {
    log_(fmt::format("[PetSystem] 未知品级: {}", quality));
    return false;
  }
  pets_.push_back(generate_pet(quality, custom_name));
  order_known_ = false;
  const PetRecord added = pets_.back();  // a copy: subscribers may add pets
  pet_obtained.emit(added.id, added);
  // Runs after pet_obtained, so subscribers get the record as not equipped, and a pet they equip
  // themselves is left on.
  if (equipped_pet_id_.empty()) equip_pet(added.id);
  _mark_mirror_stale();
  return true;
}

bool PetSystem::equip_pet(std::string_view pet_id) {
  if (find(pet_id) == nullptr) {
    log_(fmt::format("[PetSystem] 未找到宠物: {}", pet_id));
    return false;
  }
  const std::string id(pet_id);  // pet_id may refer to the equipped id we clear below
  // Swapping pets emits pet_unequipped before pet_equipped and recalculates the hero twice.
  // Equipping the pet already worn takes the same path.
  if (!equipped_pet_id_.empty()) unequip_pet();
  equipped_pet_id_ = id;
  find(id)->equipped = true;
  pet_equipped.emit(id);
  _mark_mirror_stale();
  player_.recalc_stats();
  return true;
}

bool PetSystem::unequip_pet() {
  if (equipped_pet_id_.empty()) return false;
  // The id is cleared even when no record matches it, so a stale id cannot block later equipping.
  if (PetRecord* p = find(equipped_pet_id_)) p->equipped = false;
  equipped_pet_id_.clear();
  pet_unequipped.emit();
  _mark_mirror_stale();
  player_.recalc_stats();
  return true;
}

bool PetSystem::release_pet(std::string_view pet_id) {
  auto it = std::find_if(pets_.begin(), pets_.end(),
                         [pet_id](const PetRecord& p) { return p.id == pet_id; });
  if (it == pets_.end()) {
    log_(fmt::format("[PetSystem] 未找到宠物: {}", pet_id));
    return false;
  }
  // Either sign of being worn is enough to refuse, the record's flag or the equipped id.
  if (it->equipped || it->id == equipped_pet_id_) {
    log_(fmt::format("[PetSystem] 已装备的宠物不能放生: {}", pet_id));
    return false;
  }
  const PetRecord released = std::move(*it);  // pet_id may refer to the erased record
  pets_.erase(it);
  // Erasing shifts the later positions, and box_text's cache goes by position, so it has to be
  // rebuilt.
  order_known_ = false;
  // The box is written at once, not just marked stale, and before the signal, so subscribers find
  // it without the released pet.
  save_to_player_data();
  pet_released.emit(released.id, released);
  return true;
}

std::int64_t PetSystem::get_pet_exp_needed(std::int64_t level) {
  // Level 1 needs (20 + 100) x 5 = 600 and level 2 needs 1100. Saturating steps keep a huge level
  // from overflowing.
  return sat_mul(sat_add(20, sat_mul(100, level)), 5);
}

void PetSystem::add_pet_exp(std::int64_t amount) {
  if (amount <= 0 || equipped_pet_id_.empty()) return;
  PetRecord* p = find(equipped_pet_id_);
  if (p == nullptr) return;
  const std::string id = p->id;
  p->exp = sat_add(p->exp, amount);
  std::int64_t needed = get_pet_exp_needed(p->level);
  // Reports the full sum before any level is taken off, so exp may exceed needed here. A level 1
  // pet gaining 2000 from zero reports 2000 of 600, then 1400 of 1100 at level 2, and stops at
  // level 3 with 300 of 1600.
  pet_exp_changed.emit(id, p->exp, needed);
  while (true) {
    p = find(id);  // re-found after every signal: a subscriber may change the collection
    if (p == nullptr || p->exp < needed) break;
    p->exp -= needed;
    p->level = sat_add(p->level, 1);
    p->recompute();
    // Copied before the signals, since a subscriber that adds or releases a pet can leave p
    // dangling.
    const std::int64_t level = p->level;
    const std::int64_t exp = p->exp;
    pet_leveled_up.emit(id, level);
    needed = get_pet_exp_needed(level);
    pet_exp_changed.emit(id, exp, needed);
    player_.recalc_stats();
  }
  _mark_mirror_stale();
}

PetBonus PetSystem::get_pet_bonus() const {
  PetBonus b;
  const PetRecord* p = get_equipped_pet();
  if (p == nullptr) return b;
  b.atk = static_cast<double>(p->atk);
  b.def = static_cast<double>(p->def);
  b.hp = static_cast<double>(p->hp);
  b.hit = static_cast<double>(p->hit);
  b.dodge = static_cast<double>(p->dodge);
  b.reduce = static_cast<double>(p->reduce);
  b.crit = static_cast<double>(p->crit);
  b.crit_dmg = static_cast<double>(p->crit_dmg);
  b.aspd = static_cast<double>(p->aspd);
  b.exp_rate = static_cast<double>(p->exp_rate);
  return b;
}

Color PetSystem::get_pet_color(std::string_view quality) {
  if (quality == "神") return Color{1.0, 0.4, 0.8};
  const PetQualityRow* row = find_quality(quality);
  // An unknown quality is shown in white.
  return row ? row->color : Color{1, 1, 1};
}

void PetSystem::recalc_all_pets() {
  // Only the records are refreshed and the box marked; recalc_stats is not called from here.
  for (auto& p : pets_) p.recompute();
  _mark_mirror_stale();
}

void PetSystem::_mark_mirror_stale() { player_.mark_pet_data_stale(); }

void PetSystem::save_to_player_data() {
  Json pets = Json::object();
  // Ids are unique, so the records are appended without the object's lookup per key
  // (which would make a collection of n pets cost n² comparisons).
  auto& records = pets.get_ref<Json::object_t&>();
  records.reserve(pets_.size());
  for (const auto& p : pets_) records.Json::object_t::Container::emplace_back(p.id, p.to_json());
  Json box = Json::object();
  box["pets"] = std::move(pets);
  box["equipped_pet_id"] = equipped_pet_id_;
  box["pet_id_counter"] = pet_id_counter_;
  player_.set_pet_data(std::move(box));
}

std::string PetSystem::box_text() const {
  if (!order_known_) {
    // Positions are sorted instead of the records, so pets_ keeps its order of acquisition. Ids
    // compare as text, which puts "pet_10" before "pet_2".
    id_order_.resize(pets_.size());
    for (std::size_t i = 0; i < pets_.size(); ++i) id_order_[i] = i;
    std::sort(id_order_.begin(), id_order_.end(),
              [this](std::size_t a, std::size_t b) { return pets_[a].id < pets_[b].id; });
    // Once sorted, equal ids are neighbours, so a single pass finds any duplicate.
    ids_unique_ = std::adjacent_find(id_order_.begin(), id_order_.end(),
                                     [this](std::size_t a, std::size_t b) {
                                       return pets_[a].id == pets_[b].id;
                                     }) == id_order_.end();
    texts_.assign(pets_.size(), PetText{});
    order_known_ = true;
  }
  if (!ids_unique_) {
    // Never written by the game itself: the box as the general writer would write it.
    PetSystem& self = const_cast<PetSystem&>(*this);
    self.save_to_player_data();
    return dump_sorted(player_.get_pet_data());
  }
  std::size_t bytes = 64;
  for (std::size_t i = 0; i < pets_.size(); ++i) {
    PetText& t = texts_[i];
    // Comparing the whole record catches every kind of change, such as exp, level or the equipped
    // flag, without the changing code having to report it. Empty text marks a slot not written
    // yet.
    if (t.text.empty() || !(t.record == pets_[i])) {
      t.record = pets_[i];
      t.key = dump_sorted(Json(pets_[i].id));
      t.text = dump_sorted(pets_[i].to_json());
    }
    // The 2 stands for the colon and comma around each pet. The total only sizes the reservation,
    // so an estimate that is too low costs a reallocation, not a wrong result.
    bytes += t.key.size() + t.text.size() + 2;
  }
  // The keys of the box in code-point order, as the writer sorts them.
  std::string out;
  out.reserve(bytes + equipped_pet_id_.size());
  out += "{\"equipped_pet_id\":";
  out += dump_sorted(Json(equipped_pet_id_));
  out += ",\"pet_id_counter\":";
  out += dump_sorted(Json(pet_id_counter_));
  out += ",\"pets\":{";
  for (std::size_t n = 0; n < id_order_.size(); ++n) {
    const PetText& t = texts_[id_order_[n]];
    if (n) out.push_back(',');
    out += t.key;
    out.push_back(':');
    out += t.text;
  }
  out += "}}";
  return out;
}

void PetSystem::load_from_json(const Json& pet_data) {
  if (pet_data.is_object()) {
    if (auto it = pet_data.find("pets"); it != pet_data.end() && it->is_object()) {
      // Reached only when "pets" is present and an object; otherwise the current pets stay.
      pets_.clear();
      order_known_ = false;
      pets_.reserve(it->size());
      std::unordered_set<std::string_view> seen;  // views into the keys of pet_data
      for (const auto& [key, value] : it->items()) {
        // When a key is repeated, the first record wins and later ones are dropped, which keeps
        // ids unique.
        if (!seen.insert(key).second) continue;
        PetRecord p = PetRecord::from_json(value);
        p.id = key;  // the map key is the identity
        pets_.push_back(std::move(p));
      }
    }
    if (auto it = pet_data.find("equipped_pet_id"); it != pet_data.end() && it->is_string())
      equipped_pet_id_ = it->get<std::string>();
    if (pet_data.contains("pet_id_counter"))
      pet_id_counter_ = std::max<std::int64_t>(0, read_int(pet_data, "pet_id_counter", 0));
  }
  // The record's flag and the equipped id must agree, and a missing pet is not worn.
  if (get_pet(equipped_pet_id_) == nullptr) equipped_pet_id_.clear();
  // The saved flags have no say: if two records claim to be equipped, only the one matching the
  // equipped id keeps the flag.
  for (auto& p : pets_) p.equipped = p.id == equipped_pet_id_;
  recalc_all_pets();
}

}  // namespace idle
