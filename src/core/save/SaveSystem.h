// The save service: writes the whole game to one file every 10 seconds, on request and at
// close; reads it back once at start-up and repairs files of older versions.
//
// The file lifecycle (backup, damaged files, atomic writes) is SaveStore; the key-by-key
// collecting and applying of the state is SaveCodec.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/items/ItemRecord.h"
#include "core/save/SaveField.h"
#include "core/save/SaveJson.h"
#include "core/save/SaveStore.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class Game;

class SaveSystem {
 public:
  static constexpr double AUTO_SAVE_INTERVAL = 10.0;
  static constexpr std::int64_t SAVE_VERSION = 7;
  static constexpr double MIGRATION_DELAY = 0.5;

  explicit SaveSystem(Game& game);

  // The folder of save_data.json: the app passes the per-user data folder, tests and
  // idle-sim their own. Set it before loading.
  void set_data_dir(std::string dir);
  const std::string& data_dir() const { return store_.folder(); }
  std::string save_path() const { return store_.path(); }
  std::string backup_path() const { return store_.backup_path(); }
  // True when the data folder exists and may be read and written.
  bool data_dir_usable(std::string* why = nullptr) const { return store_.folder_usable(why); }

  // What the game does at start-up: the auto-save starts now, and loading runs at the end
  // of the next frame (after the frame's sequences, with the frame's timers).
  void start();
  // The repeating 10-second auto-save on scheduler time; stop_auto_save() ends it.
  void start_auto_save();
  void stop_auto_save();
  bool auto_save_running() const;

  // Collects the state and writes the file, stamped with its checksum. False (and
  // "[SaveSystem] 保存失败" logged) when the file could not be written; the old file then
  // stays as it was. The first failure of a streak is told to the player (a red
  // message-bar line and a toast with the reason), and so is the first success after it.
  bool save_game();
  // While held, a save is deferred: nothing is collected or written (the file on disk
  // stays the one loaded) and the caller is told it succeeded; whoever holds the writes
  // saves once when letting go. The replay of the time away holds them.
  void hold_writes(bool held) { writes_held_ = held; }
  bool writes_held() const { return writes_held_; }

  // Reads the file and applies it; runs once per run (later calls do nothing).
  void load_game();

  // The state written by save_game(), as the file would hold it (keys in file order of
  // collecting; the writer sorts them). For tests and tools.
  ordered_json collect_state() const;
  // collect_state() as it is written to disk (the save, a snapshot, an export): its
  // save_time never stands before the loaded file's, so a clock set back (or ahead, then
  // back) never makes time away out of nothing at a later start.
  ordered_json state_to_write() const;
  double save_time_to_write() const;
  // state_to_write() as the file's text, stamped with its checksum: what save_game writes
  // and a snapshot holds. The pets' records and the warehouse's entries come as their
  // services keep them written (PetSystem::box_text, Warehouse::entries_text), so neither
  // is copied nor written again while unchanged.
  std::string text_to_write() const;
  // Applies a parsed save object to the services, in the game's order. For load_game()
  // and the fuzzer; never throws.
  void apply_state(const ordered_json& data);
  // The same, taking the pets' records over instead of copying them.
  void apply_state(ordered_json&& data);
  // apply_state() as loading does it, with the migration of an older file scheduled: for
  // a save loaded into a game that is already running.
  void load_state(const ordered_json& data);
  // True while a loaded save is being applied: the state is half the old game's and half
  // the file's, so no rule may act on it (the warehouse's refresh would start the automatic
  // rebirth in the middle, and the game's start after the load another one).
  bool applying() const { return applying_; }

  // Every top-level key the save owns, made from the services' tables, in table order;
  // the file's other keys are kept as they are.
  static const std::vector<std::string_view>& owned_keys();

  std::vector<ItemRecord> pending_warehouse_items;
  // Saved entries the full warehouse had no slot for: kept in the save, and placed in the
  // first slots that free up, in their saved order.
  const std::vector<ItemRecord>& waiting_warehouse_items() const { return waiting_items_; }
  // For a game about to be replaced by a restore or an import: its waiting entries go with it.
  void forget_waiting_items() { waiting_items_.clear(); }
  static constexpr const char* WAREHOUSE_WAITING_TEXT =
      "仓库已满，{} 件物品暂存，腾出空位后自动放入";
  bool archive_loaded = false;
  Signal<> data_loaded;

  bool pending_migration() const { return _pending_migration; }
  // "save_time" of the loaded file: when it was written. Empty when nothing was loaded or
  // the value is not a positive, finite number.
  std::optional<double> loaded_save_time() const { return loaded_save_time_; }
  // Where this run's load came from.
  SaveStore::Source loaded_from() const { return loaded_from_; }
  // True when this run loaded a file that needed no repair at all: only such a file
  // becomes the next backup.
  bool loaded_cleanly() const { return store_.loaded_cleanly(); }
  // The values apply_state() had to mend (out of bounds, wrong kind), by key.
  const std::vector<std::string>& load_repairs() const { return load_repairs_; }
  // True while saves fail; the player was told when the streak began.
  bool save_failing() const { return save_failing_; }

 private:
  // The keys the save gathers itself from several services (the file's version, the foe
  // as the file keeps it, the pets, the warehouse, the save time, the settings it
  // carries, the statistics) and the checksum the store writes.
  static SaveTable<SaveSystem> own_fields();
  // apply_state(), with the pets' records already taken out of `data` when not null.
  void _apply_state(const ordered_json& data, ordered_json* taken_pets);
  // The keys of one loading stage, from every table.
  void _read_stage(SaveReader& r, const ordered_json& data, LoadStage stage);
  void _read_pets(SaveReader& r, const ordered_json* box);
  void _read_warehouse(SaveReader& r, const ordered_json* list);
  void _start_migration_timer();
  Sequence _run_migration();
  void _apply_warehouse_entries();
  // Moves waiting entries into free slots.
  void _place_waiting_items();
  // Tells the player once when saves begin to fail, and once when they work again.
  void _report_save_result(bool ok);
  ordered_json _collect_warehouse_entries() const;

  Game& game_;
  SaveStore store_;
  bool _pending_migration = false;
  bool load_attempted_ = false;
  bool writes_held_ = false;
  bool applying_ = false;
  std::vector<ItemRecord> waiting_items_;
  bool placing_ = false;
  ScopedConnection warehouse_changed_;
  std::optional<double> loaded_save_time_;
  TimerId auto_save_timer_ = 0;
  TimerId migration_timer_ = 0;
  SaveStore::Source loaded_from_ = SaveStore::Source::none;
  // Top-level keys of the loaded file that no service here owns (a newer game's, or a
  // service that is not built yet): written back as they were read.
  ordered_json foreign_keys_ = ordered_json::object();
  std::vector<std::string> load_repairs_;
  // The pets' records taken out of the file being applied, while it is applied.
  ordered_json* taken_pets_ = nullptr;
  bool save_failing_ = false;
  // While text_to_write() collects: the pet box and the warehouse are left out.
  mutable bool pets_as_text_ = false;
};

}  // namespace idle
