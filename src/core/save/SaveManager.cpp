#include "core/save/SaveManager.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <cmath>

#include "core/Game.h"
#include "core/save/Preferences.h"
#include "core/save/SaveIntegrity.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace idle {

SaveManager::SaveManager(Game& game) : game_(game) {}

Backups SaveManager::backups() const {
  return Backups(game_.save.data_dir(), [this](std::string_view line) { game_.log(line); });
}

void SaveManager::start() {
  if (started_) return;
  started_ = true;
  rebirth_conn_ = game_.rebirth.rebirth_started.connect([this] {
    if (!replaying_) take_snapshot(SnapshotKind::rebirth);
  });
  if (game_.save.archive_loaded) {
    _on_loaded();
  } else {
    loaded_conn_ = game_.save.data_loaded.connect([this] { _on_loaded(); });
  }
}

void SaveManager::_on_loaded() {
  if (loaded_seen_) return;
  loaded_seen_ = true;
  Backups b = backups();
  b.clean_stale_temp();
  // A kill during a pruning leaves what it had not removed yet.
  b.prune(game_.clock().now_seconds(), game_.statistics.play_seconds);
  // A game read from a file gets the day's first snapshot now, so that a player who plays
  // less than an hour a day still has one per day; a new game has nothing to keep yet.
  if (game_.save.loaded_from() != SaveStore::Source::none) _day_snapshot_if_due();
  _start_hourly();
}

void SaveManager::_start_hourly() {
  if (hourly_timer_) game_.scheduler.cancel(hourly_timer_);
  hourly_timer_ = game_.scheduler.start_repeating(SNAPSHOT_INTERVAL, [this] {
    if (!replaying_) take_snapshot(SnapshotKind::automatic);
  });
}

void SaveManager::_day_snapshot_if_due() {
  const std::int64_t now = game_.clock().now_seconds();
  const auto newest = backups().newest_automatic();
  if (newest && Backups::local_day(*newest) == Backups::local_day(now)) return;
  load_snapshot_.clear();
  if (take_snapshot(SnapshotKind::automatic)) {
    load_snapshot_ = last_written_;
    load_snapshot_frame_ = game_.scheduler.frame_count();
  }
}

bool SaveManager::take_snapshot(SnapshotKind kind) {
  std::string text;
  try {
    // Stamped like the main save, so that a damaged snapshot is shown as damaged.
    text = game_.save.text_to_write();
  } catch (const std::exception& e) {
    game_.log(fmt::format("[SaveManager] 备份失败: {}", e.what()));
    return false;
  }
  const auto path =
      backups().write(kind, game_.clock().now_seconds(), game_.statistics.play_seconds, text);
  if (!path) return false;
  last_written_ = *path;
  return true;
}

void SaveManager::begin_offline_replay() {
  if (!started_ || replaying_) return;
  replaying_ = true;
  // The day's snapshot loading took a moment ago holds this very state: it becomes the
  // restore point, and the day gets its snapshot after the replay, of what it earned.
  if (!load_snapshot_.empty() && load_snapshot_frame_ == game_.scheduler.frame_count() &&
      backups().change_kind(load_snapshot_, SnapshotKind::offline)) {
    load_snapshot_.clear();
    return;
  }
  take_snapshot(SnapshotKind::offline);
}

void SaveManager::end_offline_replay() {
  if (!started_ || !replaying_) return;
  replaying_ = false;
  load_snapshot_.clear();
  _day_snapshot_if_due();
  _start_hourly();
}

namespace {

// A file's size and modification time, which tell a snapshot read before.
bool stamp_of(const std::string& path, std::uintmax_t& size, std::int64_t& mtime) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  size = static_cast<std::uintmax_t>(st.st_size);
  mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace

std::vector<SaveManager::Entry> SaveManager::snapshot_entries() const {
  std::vector<Entry> out;
  std::map<std::string, Checked> seen;
  std::vector<SnapshotInfo> all = backups().list();
  // The copies the save file set aside, after the snapshots: a player may still want one.
  for (const SaveStore::SetAside& s : SaveStore::set_aside_files(game_.save.data_dir()))
    all.push_back(
        {s.path, s.damaged ? SnapshotKind::set_aside : SnapshotKind::kept_backup, s.time, -1});
  for (SnapshotInfo& info : all) {
    Entry e;
    if (const auto it = checked_.find(info.path); it != checked_.end()) {
      // Trusted while the file stays as it was; read_snapshot() checks the stamp again.
      e.check = it->second.check;
      e.read = true;
      seen.emplace(info.path, it->second);
    }
    e.info = std::move(info);
    out.push_back(std::move(e));
  }
  checked_ = std::move(seen);  // pruned files drop out
  return out;
}

void SaveManager::read_snapshot(Entry& entry) const {
  Checked c;
  const bool known = stamp_of(entry.info.path, c.size, c.mtime);
  const auto it = checked_.find(entry.info.path);
  if (known && it != checked_.end() && it->second.size == c.size && it->second.mtime == c.mtime) {
    entry.check = it->second.check;
  } else {
    entry.check = SaveTransfer::peek_file(entry.info.path);
    if (known) checked_[entry.info.path] = Checked{c.size, c.mtime, entry.check};
  }
  entry.read = true;
}

std::vector<SaveManager::Entry> SaveManager::list_snapshots() const {
  std::vector<Entry> out = snapshot_entries();
  for (Entry& e : out) read_snapshot(e);
  return out;
}

ImportCheck SaveManager::check_import_text(std::string_view text) const {
  return SaveTransfer::check_text(text);
}

ImportCheck SaveManager::check_import_file(const std::string& path) const {
  return SaveTransfer::check_file(path);
}

SaveOutcome SaveManager::restore_snapshot(const std::string& path) {
  // Checked again: the file may have changed since the list was read.
  return _replace_game(SaveTransfer::check_file(path), SnapshotKind::restore, "✅ 存档已恢复");
}

SaveOutcome SaveManager::import_checked(const ImportCheck& check) {
  return _replace_game(check, SnapshotKind::import, "✅ 存档已导入");
}

SaveOutcome SaveManager::_replace_game(const ImportCheck& check, SnapshotKind point,
                                       const char* done) {
  if (!check.ok) {
    const std::string text = SaveTransfer::refusal(check.reason);
    game_.toasts.show_error(text);
    return {false, text};
  }
  // The rebirth's next frames would work on the loaded hero.
  if (game_.rebirth.in_progress()) {
    game_.toasts.show_error("转生进行中，请稍后再试");
    return {false, "转生进行中，请稍后再试"};
  }
  // The player was promised a backup of what is replaced: without one, nothing changes.
  if (!take_snapshot(point)) {
    game_.toasts.show_error("⚠️ 无法备份当前进度", "存档未改变");
    return {false, "⚠️ 无法备份当前进度"};
  }
  _load_into_running_game(check.data);
  game_.save.save_game();
  const PlayerData& p = game_.player;
  game_.toasts.show_success(done, fmt::format("{} Lv.{}", p.player_name(), p.level()));
  game_.log(fmt::format("[SaveManager] {}", done));
  game_restored.emit();
  return {true, done};
}

void SaveManager::_load_into_running_game(const ordered_json& data) {
  Game& g = game_;
  // The person's preferences are theirs, not the backup's: taken before anything resets.
  ordered_json loaded = with_preferences_of(g.save.collect_state(), data);
  // Whatever the fight is doing ends here, without reward, as a rebirth ends it. The fight
  // goes idle, so every wait under way (a revival, a hand-back) finds itself overtaken.
  if (g.dungeon.is_in_dungeon()) g.dungeon.break_off_run();
  if (g.tower.is_in_tower()) g.tower.break_off_climb();
  g.battle_manager.stop_battle();
  g.battle_manager.force_idle();
  g.fight.enter(FightPhase::idle);
  g.battle.boss_fail_count = 0;
  g.auto_battle.stop();
  // The start values of a new run, for everything the file leaves out.
  g.player.reset();
  g.pets.load_from_json(g.player.get_pet_data());
  g.save.forget_waiting_items();
  g.warehouse.clear_all();
  g.progress.reset();
  // Then the file, as at start-up, and the main screen's part of start-up.
  g.save.load_state(loaded);
  g.begin_play();
  g.force_refresh_ui();
}

std::string SaveManager::export_text() const {
  return SaveTransfer::export_text(dump_sorted(game_.save.state_to_write()));
}

SaveOutcome SaveManager::export_to_file(const std::string& path) {
  std::string error;
  if (path.empty() || !write_file_atomic(path, export_text() + "\n", &error)) {
    game_.log(fmt::format("[SaveManager] 导出失败: {}", error));
    game_.toasts.show_error("导出失败", "无法写入所选文件");
    return {false, "导出失败"};
  }
  game_.toasts.show_success("✅ 存档已导出", path);
  return {true, "✅ 存档已导出"};
}

std::string SaveManager::summary_line(const SaveSummary& s) {
  return fmt::format("{}  Lv.{}  转生{}次  关卡{}", s.name, s.level, s.rebirth_count, s.stage);
}

std::string SaveManager::local_time_text(std::int64_t unix_time) {
  return format_unix_time(unix_time, "%Y-%m-%d %H:%M", true);
}

std::vector<std::string> SaveManager::restore_confirm_lines(const Entry& entry) {
  return {
      fmt::format("{}  【{}】", local_time_text(entry.info.time), Backups::label(entry.info.kind)),
      summary_line(entry.check.summary), "恢复后当前进度将被覆盖（已自动备份）"};
}

std::vector<std::string> SaveManager::import_confirm_lines(const ImportCheck& check) {
  const SaveSummary& s = check.summary;
  const std::string saved = s.save_time > 0 && std::isfinite(s.save_time)
                                ? local_time_text(static_cast<std::int64_t>(s.save_time))
                                : std::string("未知");
  return {fmt::format("名字：{}", s.name),
          fmt::format("等级：Lv.{}", s.level),
          fmt::format("转生：{}次", s.rebirth_count),
          fmt::format("关卡：{}", s.stage),
          fmt::format("保存时间：{}", saved),
          "导入后当前进度将被覆盖（已自动备份）"};
}

}  // namespace idle
