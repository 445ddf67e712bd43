// The save service's lifecycle: auto-save, loading once, the migration of old files.
#include "core/save/SaveSystem.h"

#include <fmt/format.h>

#include "core/Game.h"

namespace idle {

SaveSystem::SaveSystem(Game& game)
    : game_(game), store_({}, [&game](std::string_view line) { game.log(line); }) {}

void SaveSystem::set_data_dir(std::string dir) { store_.set_folder(std::move(dir)); }

void SaveSystem::start() {
  start_auto_save();
  // A 0-second timer fires in the next tick after the frame's sequences have run.
  game_.scheduler.start_timer(0.0, [this] { load_game(); });
}

void SaveSystem::start_auto_save() {
  if (auto_save_running()) return;
  auto_save_timer_ = game_.scheduler.start_repeating(AUTO_SAVE_INTERVAL, [this] { save_game(); });
}

void SaveSystem::stop_auto_save() {
  if (auto_save_timer_) game_.scheduler.cancel(auto_save_timer_);
  auto_save_timer_ = 0;
}

bool SaveSystem::auto_save_running() const {
  return auto_save_timer_ != 0 && game_.scheduler.is_active(auto_save_timer_);
}

bool SaveSystem::save_game() {
  if (writes_held_) return true;
  std::string text;
  try {
    text = dump_sorted(collect_state());
  } catch (const std::exception& e) {
    game_.log(fmt::format("[SaveSystem] 收集存档数据失败: {}", e.what()));
    text.clear();
  }
  // An empty text is refused by the store, which logs the failure.
  return store_.write(text);
}

void SaveSystem::load_game() {
  if (load_attempted_) return;
  load_attempted_ = true;

  SaveStore::Loaded loaded = store_.load(game_.clock().now_seconds());
  loaded_from_ = loaded.source;
  if (loaded.source == SaveStore::Source::none) {
    _pending_migration = false;
  } else {
    apply_state(loaded.data);
    if (_pending_migration) _start_migration_timer();
  }
  archive_loaded = true;
  data_loaded.emit();
}

void SaveSystem::load_state(const ordered_json& data) {
  apply_state(data);
  if (_pending_migration) _start_migration_timer();
}

void SaveSystem::_start_migration_timer() {
  if (migration_timer_) game_.scheduler.cancel(migration_timer_);
  migration_timer_ = game_.scheduler.start_timer(MIGRATION_DELAY, [this] {
    migration_timer_ = 0;
    _run_migration();
  });
}

void SaveSystem::apply_pending_warehouse_items() { _apply_warehouse_entries(); }

}  // namespace idle
