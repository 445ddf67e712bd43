// The save service's lifecycle: auto-save, loading once, the migration of old files.
#include "core/save/SaveSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>

#include "core/Game.h"
#include "core/save/SaveIntegrity.h"
#include "core/save/SaveLimits.h"

namespace idle {

SaveSystem::SaveSystem(Game& game)
    : game_(game), store_({}, [&game](std::string_view line) { game.log(line); }) {
  warehouse_changed_ = game.warehouse.data_changed.connect([this] { _place_waiting_items(); });
}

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

namespace {

// What the player reads after "⚠️ 存档失败：".
std::string save_failure_reason(int error) {
  switch (error) {
    case ENOSPC:
      return "磁盘空间不足";
    case EDQUOT:
      return "磁盘配额已满";
    case EACCES:
    case EPERM:
      return "没有写入权限";
    case EROFS:
      return "存档文件夹只读";
    case EFBIG:
      return "存档过大";
    case ENOMEM:
      return "内存不足";
    case EIO:
      return "磁盘读写错误";
    default:
      return "无法写入存档文件";
  }
}

}  // namespace

bool SaveSystem::save_game() {
  if (writes_held_) return true;
  std::string text;
  try {
    text = text_to_write();
    if (text.size() > MAX_SAVE_BYTES && !foreign_keys_.empty()) {
      // The loader would refuse the file: what the game owns comes first.
      game_.log(
          fmt::format("[SaveSystem] 存档将超过上限，丢弃 {} 个未知的存档键", foreign_keys_.size()));
      foreign_keys_ = ordered_json::object();
      text = text_to_write();
    }
  } catch (const std::exception& e) {
    game_.log(fmt::format("[SaveSystem] 收集存档数据失败: {}", e.what()));
    text.clear();
  }
  // An empty or oversized text is refused by the store, which logs the failure.
  const bool ok = store_.write(text);
  _report_save_result(ok);
  return ok;
}

double SaveSystem::save_time_to_write() const {
  const double now = game_.clock().now();
  return loaded_save_time_ ? std::max(now, *loaded_save_time_) : now;
}

ordered_json SaveSystem::state_to_write() const {
  ordered_json d = collect_state();
  d["save_time"] = save_time_to_write();
  return d;
}

void SaveSystem::_report_save_result(bool ok) {
  if (store_.folder().empty()) return;  // a game without a save folder saves nothing
  if (!ok) {
    if (save_failing_) return;
    save_failing_ = true;
    const std::string line =
        fmt::format("⚠️ 存档失败：{}", save_failure_reason(store_.last_error()));
    game_.add_danmaku(line, ToastSystem::ERROR);
    game_.toasts.show_error(line, "进度尚未保存，游戏会继续尝试");
  } else if (save_failing_) {
    save_failing_ = false;
    game_.add_danmaku("✅ 存档已恢复正常", Color{0, 1, 0.5});
    game_.toasts.show_success("✅ 存档已恢复正常");
  }
}

void SaveSystem::load_game() {
  if (load_attempted_) return;
  load_attempted_ = true;

  SaveStore::Loaded loaded = store_.load(game_.clock().now_seconds());
  loaded_from_ = loaded.source;
  if (loaded.source == SaveStore::Source::none) {
    _pending_migration = false;
  } else {
    // A file edited beyond what the game can write back loads with its lists cut.
    const auto log = [this](std::string_view l) { game_.log(l); };
    const auto cut = SaveLimits::cut_to_bounds(loaded.data, log);
    const std::size_t dropped_keys = SaveLimits::trim_unknown_keys(loaded.data, log);
    applying_ = true;
    waiting_items_.clear();
    apply_state(std::move(loaded.data));
    applying_ = false;
    for (const SaveLimits::Overrun& o : cut) load_repairs_.push_back(o.where);
    if (dropped_keys) load_repairs_.push_back("records: unknown keys");
    if (!load_repairs_.empty()) {
      // Kept as the game, but never as the backup.
      store_.mark_repaired();
      std::string keys;
      for (std::size_t i = 0; i < load_repairs_.size() && i < 8; ++i)
        keys += (i ? ", " : "") + load_repairs_[i];
      if (load_repairs_.size() > 8) keys += ", …";
      game_.log(
          fmt::format("[SaveSystem] 存档中有 {} 处数值已修正: {}", load_repairs_.size(), keys));
    }
    if (_pending_migration) _start_migration_timer();
  }
  archive_loaded = true;
  data_loaded.emit();
}

void SaveSystem::load_state(const ordered_json& data) {
  applying_ = true;
  waiting_items_.clear();
  apply_state(data);
  applying_ = false;
  if (_pending_migration) _start_migration_timer();
}

void SaveSystem::_start_migration_timer() {
  if (migration_timer_) game_.scheduler.cancel(migration_timer_);
  migration_timer_ = game_.scheduler.start_timer(MIGRATION_DELAY, [this] {
    migration_timer_ = 0;
    _run_migration();
  });
}

}  // namespace idle
