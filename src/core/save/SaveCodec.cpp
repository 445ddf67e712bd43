// The save file's keys, written: every service's table of saved keys collected into one
// record (the writer sorts the keys), and the keys the save gathers itself. Reading them
// back is SaveApply.cpp.
#include <fmt/format.h>

#include <array>
#include <cmath>

#include "core/Game.h"
#include "core/save/SaveIntegrity.h"
#include "core/save/SaveSystem.h"

namespace idle {

namespace {

// About the number of keys collect_state() writes of its own (70 now): a few more keys
// than this cost one more copy as the object grows, nothing else.
constexpr std::size_t KEY_ROOM = 76;

}  // namespace

SaveTable<SaveSystem> SaveSystem::own_fields() {
  using F = SaveField<SaveSystem>;
  using S = SaveSystem;
  using LoadStage::header, LoadStage::auto_battle, LoadStage::foe, LoadStage::pets,
      LoadStage::warehouse, LoadStage::closing;
  using R = SaveReader;
  using J = ordered_json;
  static const auto table = std::to_array<F>({
      F::custom(
          header, "save_version", [](const S&) { return J(SAVE_VERSION); },
          [](S& s, R& r, const J& d, const char* k) {
            const std::int64_t version = r.whole(d, k, 0);
            s._pending_migration = version < SAVE_VERSION;
            if (s._pending_migration)
              s.game_.log(fmt::format("[SaveSystem] 存档版本 {} 低于 {}，稍后修正物品品级", version,
                                      SAVE_VERSION));
          }),
      // Only a saved flag changes the auto-battle state.
      F::custom(
          auto_battle, "auto_battle_enabled",
          [](const S& s) { return J(s.game_.auto_battle.is_running); },
          [](S& s, R& r, const J& d, const char* k) {
            if (auto on = r.flag_if_present(d, k)) {
              if (*on) {
                s.game_.auto_battle.start();
              } else {
                s.game_.auto_battle.stop();
              }
            }
          }),
      // Inside a run (or its hand-back, or a rebirth that broke one off) the foe may be the
      // run's: the file keeps the main-stage foe instead, so that a loaded game never meets
      // a run's boss on the main stage.
      F::custom(
          foe, "monster_level",
          [](const S& s) {
            const MonsterData& m = s.game_.monster;
            if (!s.game_.fight.run_owns_foe()) return J(m.level());
            return J(m.normal_level() > 0 ? m.normal_level() : 1);
          },
          [](S& s, R& r, const J& d, const char* k) {
            s.game_.monster.set_loaded_level(r.whole(d, k, 1, 1, MonsterData::MAX_LEVEL));
          }),
      F::custom(
          foe, "monster_is_boss",
          [](const S& s) {
            return J(s.game_.fight.run_owns_foe() ? false : s.game_.monster.is_boss());
          },
          [](S& s, R& r, const J& d, const char* k) {
            s.game_.monster.set_loaded_boss(r.flag(d, k, false));
          }),
      F::custom(
          pets, "pet_data", [](const S& s) { return J(s.game_.player.get_pet_data()); },
          [](S& s, R& r, const J& d, const char* k) { s._read_pets(r, find_key(d, k)); }),
      F::custom(
          warehouse, "warehouse_items", [](const S& s) { return s._collect_warehouse_entries(); },
          [](S& s, R& r, const J& d, const char* k) { s._read_warehouse(r, find_key(d, k)); }),
      // When the file was written, for the time away: a positive, finite number or nothing.
      F::custom(
          closing, "save_time", [](const S& s) { return J(s.game_.clock().now()); },
          [](S& s, R&, const J& d, const char* k) {
            s.loaded_save_time_.reset();
            if (const J* t = find_key(d, k); t && t->is_number()) {
              const double when = t->get<double>();
              if (std::isfinite(when) && when > 0.0) s.loaded_save_time_ = when;
            }
          }),
      // The cap on what the time away grants (a key older files lack: they get the
      // default).
      F::custom(
          closing, "offline_cap_hours", [](const S& s) { return J(s.game_.offline.cap_hours()); },
          [](S& s, R&, const J& d, const char* k) {
            s.game_.offline.load_cap_hours(as_whole(find_key(d, k)));
          }),
      F::custom(
          closing, "number_format",
          [](const S& s) {
            return J(std::string(number_style_key(s.game_.display.number_style())));
          },
          [](S& s, R& r, const J& d, const char* k) {
            s.game_.display.set_number_style(number_style_from_key(r.text(d, k, "full")));
          }),
      F::custom(
          closing, "message_filter",
          [](const S& s) { return J(std::string(message_filter_key(s.game_.messages.filter()))); },
          [](S& s, R& r, const J& d, const char* k) {
            s.game_.messages.set_filter(message_filter_from_key(r.text(d, k, "all")));
          }),
      F::custom(
          closing, Tips::ENABLED_KEY, [](const S& s) { return J(s.game_.tips.enabled()); },
          [](S& s, R& r, const J& d, const char* k) {
            s.game_.tips.set_enabled(r.flag(d, k, true));
          }),
      // After the hero and the foe: a file without statistics takes the records the
      // hero's state proves.
      F::custom(
          closing, "statistics", [](const S& s) { return s.game_.statistics.to_json(); },
          [](S& s, R&, const J& d, const char* k) { s.game_.statistics.load(find_key(d, k)); }),
      // The achievements, last: what the counters above prove is reached.
      F::custom(
          closing, Achievements::SAVE_KEY,
          [](const S& s) { return s.game_.achievements.to_json(); },
          [](S& s, R& r, const J& d, const char* k) {
            if (s.game_.achievements.load(find_key(d, k))) r.note(k);
          }),
      // Last: a file without the list counts as seen what the state above has passed.
      F::custom(
          closing, Tips::SAVE_KEY, [](const S& s) { return s.game_.tips.to_json(); },
          [](S& s, R&, const J& d, const char* k) { s.game_.tips.load(find_key(d, k)); }),
      F::elsewhere(CHECKSUM_KEY.data()),
  });
  return table;
}

const std::vector<std::string_view>& SaveSystem::owned_keys() {
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> all;
    auto add = [&all](auto table) {
      for (const auto& f : table) all.emplace_back(f.key);
    };
    add(own_fields());
    add(PlayerData::save_fields());
    add(MonsterData::save_fields());
    add(ProgressSystem::save_fields());
    return all;
  }();
  return keys;
}

ordered_json SaveSystem::collect_state() const {
  ordered_json d = ordered_json::object();
  // Room for every key first: an ordered object copies its members (the warehouse's entries
  // and all) each time it grows.
  d.get_ref<ordered_json::object_t&>().reserve(KEY_ROOM + foreign_keys_.size());
  write_fields(d, *this, own_fields());
  write_fields(d, game_.player, PlayerData::save_fields());
  write_fields(d, game_.monster, MonsterData::save_fields());
  write_fields(d, game_.progress, ProgressSystem::save_fields());
  for (const auto& [k, v] : foreign_keys_.items())
    if (!d.contains(k)) d[k] = v;
  return d;
}

}  // namespace idle
