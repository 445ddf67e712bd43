// The pet collection: pets of four qualities that level up from half of the hero's raw
// experience; the one equipped pet adds its attributes to the hero. The collection is
// mirrored into the hero's pet box, which the save file stores: a change marks the box
// out of date and it is rebuilt when read.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Color.h"
#include "platform/Signal.h"

namespace idle {

class PlayerData;

// The equipped pet's bonus, by attribute; all 0 without a pet.
struct PetBonus {
  double atk = 0, def = 0, hp = 0, hit = 0, dodge = 0, reduce = 0, crit = 0, crit_dmg = 0, aspd = 0,
         exp_rate = 0;
};

struct PetQualityRow {
  const char* quality;
  Color color;
  double multiplier;
  std::int64_t hit, dodge, reduce, crit, crit_dmg, aspd, exp_rate;
  const char* default_name;
};

// One pet. Every value the game creates is whole (growths 4/6/8/10 ...), so the record
// keeps whole numbers; a real in a hand-edited save truncates on load.
struct PetRecord {
  std::string id;
  std::string name;
  std::string quality;
  std::int64_t level = 1;
  std::int64_t exp = 0;
  std::int64_t base_atk = 50, base_def = 10, base_hp = 300;
  std::int64_t atk_growth = 0, def_growth = 0, hp_growth = 0;
  std::int64_t hit = 0, dodge = 0, reduce = 0, crit = 0, crit_dmg = 0, aspd = 0, exp_rate = 0;
  bool equipped = false;
  std::int64_t atk = 50, def = 10, hp = 300;
  // Keys of the saved record the game does not know (a newer game's), written back as
  // they came; the loader keeps them within a budget (SaveLimits). Null when none.
  nlohmann::ordered_json extra;

  // The record's own keys in the save file.
  static constexpr std::array<std::string_view, 22> KEYS = {
      "aspd",  "atk",      "atk_growth", "base_atk",   "base_def",  "base_hp",
      "crit",  "crit_dmg", "def",        "def_growth", "dodge",     "equipped",
      "exp",   "exp_rate", "hit",        "hp",         "hp_growth", "id",
      "level", "name",     "quality",    "reduce"};
  static bool is_own_key(std::string_view key);

  bool empty() const { return id.empty(); }
  // atk/def/hp from the level: base + (level - 1) x growth.
  void recompute();
  nlohmann::ordered_json to_json() const;
  static PetRecord from_json(const nlohmann::ordered_json& j);
  friend bool operator==(const PetRecord&, const PetRecord&) = default;
};

class PetSystem {
 public:
  using LogFn = std::function<void(std::string_view)>;
  static const std::array<PetQualityRow, 4> PET_QUALITY_CONFIG;
  // The pet screen has 60 slots; hatching stops there so every pet can be seen and worn.
  // Other sources (a loaded save, the designer tool) may hold more.
  static constexpr std::size_t MAX_PETS = 60;
  static const PetQualityRow* find_quality(std::string_view quality);

  PetSystem(PlayerData& player, LogFn log);

  // A new record with the next id (the counter moves even though nothing is added);
  // an empty record for an unknown quality.
  PetRecord generate_pet(std::string_view quality, std::string_view custom_name = "");
  bool add_pet(std::string_view quality, std::string_view custom_name = "");
  bool equip_pet(std::string_view pet_id);
  bool unequip_pet();
  // Takes a pet out of the collection for good (its id is never given again). Refused,
  // changing nothing, for an unknown id and for the equipped pet.
  bool release_pet(std::string_view pet_id);
  // How many more pets hatching may add before the collection holds MAX_PETS.
  std::size_t hatch_room() const { return pets_.size() < MAX_PETS ? MAX_PETS - pets_.size() : 0; }
  void add_pet_exp(std::int64_t amount);
  static std::int64_t get_pet_exp_needed(std::int64_t level);
  PetBonus get_pet_bonus() const;
  static Color get_pet_color(std::string_view quality);

  // nullptr when there is no such pet / none equipped.
  const PetRecord* get_pet(std::string_view pet_id) const;
  const std::vector<PetRecord>& get_all_pets() const { return pets_; }
  const PetRecord* get_equipped_pet() const;
  std::size_t get_pet_count() const { return pets_.size(); }
  const std::string& equipped_pet_id() const { return equipped_pet_id_; }
  std::int64_t pet_id_counter() const { return pet_id_counter_; }

  void recalc_all_pets();
  // Writes the collection into the hero's pet box now. After a change the service only
  // marks the box out of date; the box calls this when it is read.
  void save_to_player_data();
  // The pet box as the save file writes it: dump_sorted of what save_to_player_data builds.
  // Each pet's text is kept from the last call and written again only when that pet has
  // changed, so a save of thousands of pets costs a copy of their text.
  std::string box_text() const;
  // The save file's "pet_data": each of its three keys is applied only when present,
  // pets in the file's order; then every pet is recomputed and mirrored.
  void load_from_json(const nlohmann::ordered_json& pet_data);

  Signal<const std::string&, const PetRecord&> pet_obtained;
  Signal<const std::string&> pet_equipped;
  Signal<> pet_unequipped;
  Signal<const std::string&, std::int64_t> pet_leveled_up;
  Signal<const std::string&, std::int64_t, std::int64_t> pet_exp_changed;
  Signal<const std::string&, const PetRecord&> pet_released;  // id, the record as it was

 private:
  PetRecord* find(std::string_view pet_id);
  void _mark_mirror_stale();

  PlayerData& player_;
  LogFn log_;
  std::vector<PetRecord> pets_;  // order of acquisition (after a load: the file's order)
  std::string equipped_pet_id_;
  std::int64_t pet_id_counter_ = 0;
  // Where the worn pet was last found in pets_; a hint, checked before every use.
  mutable std::size_t equipped_index_ = 0;
  // box_text's cache, by position in pets_: the record each text was written from.
  struct PetText {
    PetRecord record;
    std::string key;   // the id as the writer writes a key
    std::string text;  // the record
  };
  mutable std::vector<PetText> texts_;
  mutable std::vector<std::size_t> id_order_;  // positions in pets_, by id
  mutable bool order_known_ = false;           // false after pets were added or taken out
  mutable bool ids_unique_ = true;
};

}  // namespace idle
