// The save file's keys, read back: a loaded record applied to the services key by key,
// in the game's order. A key that is missing or holds the wrong kind takes its default,
// numbers read into whole fields are truncated, and every number that drives a loop of
// the rules is held within what the game itself can reach.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Game.h"
#include "core/save/SaveReader.h"
#include "core/save/SaveSystem.h"

namespace idle {

namespace {

// Top-level keys nobody here owns are written back, but only this much of them: a file
// near the load cap must not grow past it with the game's own additions.
constexpr std::size_t FOREIGN_KEYS_BUDGET = 1u << 20;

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
      const auto& owned = owned_keys();
      if (std::find(owned.begin(), owned.end(), key) != owned.end()) continue;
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

  // The game's order: each stage's keys from every table, with the game's own steps
  // between them.
  _read_stage(r, d, LoadStage::header);
  _read_stage(r, d, LoadStage::hero);
  const std::int64_t saved_hp = p.hp();
  _read_stage(r, d, LoadStage::auto_battle);
  _read_stage(r, d, LoadStage::toggles);
  // A loaded game never resumes inside the tower or a dungeon run.
  game_.dungeon.on_game_loaded();
  _read_stage(r, d, LoadStage::foe);
  game_.monster.stand_at_main_stage();
  // The kill progress, announced.
  _read_stage(r, d, LoadStage::progress);
  ProgressSystem& pr = game_.progress;
  pr.kill_count_changed.emit(pr.current_kills, pr.needed_kills);
  if (pr.is_boss_available) pr.boss_unlocked.emit();
  _read_stage(r, d, LoadStage::ledgers);
  p.ensure_player_id();
  taken_pets_ = taken_pets;
  _read_stage(r, d, LoadStage::pets);
  taken_pets_ = nullptr;
  _read_stage(r, d, LoadStage::warehouse);
  _apply_warehouse_entries();
  // The derived attributes.
  p.recalc_stats();
  // Refilling the warehouse took the worn pieces' life away for a moment, and a recompute
  // never gives back life it cut: the hero keeps the life of the file, within the maximum.
  if (p.hp() < saved_hp) p.heal(saved_hp - p.hp());
  _read_stage(r, d, LoadStage::closing);

  load_repairs_ = r.repaired();
}

void SaveSystem::_read_stage(SaveReader& r, const ordered_json& d, LoadStage stage) {
  read_fields(r, d, *this, own_fields(), stage);
  read_fields(r, d, game_.player, PlayerData::save_fields(), stage);
  read_fields(r, d, game_.monster, MonsterData::save_fields(), stage);
  read_fields(r, d, game_.progress, ProgressSystem::save_fields(), stage);
}

// The pets, each of the three parts only when present.
void SaveSystem::_read_pets(SaveReader& r, const ordered_json* pd) {
  if (!pd || !pd->is_object()) return;
  ordered_json* taken_pets = taken_pets_;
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
      r.make_whole(rec, {"level"}, 1, PlayerData::MAX_LEVEL);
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

// The warehouse entries wait until a warehouse exists.
void SaveSystem::_read_warehouse(SaveReader& r, const ordered_json* list) {
  pending_warehouse_items.clear();
  if (!list || !list->is_array()) return;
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
    // A stack's max_stack is at most the warehouse's own. Its count may pass it: an entry
    // appended with what a full stack could not take keeps all of it, and a rebirth brings
    // back the white temper stones of a whole warehouse as one purple entry.
    const ordered_json* name = find_key(rec, "name");
    const ordered_json* marked = find_key(rec, "stackable");
    const bool stackable =
        (name && name->is_string() && Warehouse::is_stackable_name(name->get<std::string>())) ||
        (marked && marked->is_boolean() && marked->get<bool>());
    if (stackable) {
      r.make_whole(rec, {"max_stack"}, 1, Warehouse::DEFAULT_MAX_STACK);
      const std::int64_t max_stack = rec.value("max_stack", Warehouse::DEFAULT_MAX_STACK);
      r.bound(rec, "count", 1, max_stack * Warehouse::max_slots);
    }
    pending_warehouse_items.emplace_back(std::move(rec));
  }
  if (skipped) {
    game_.log(fmt::format("[SaveSystem] 跳过 {} 个无效的仓库条目", skipped));
    r.note("warehouse_items");
  }
}

}  // namespace idle
