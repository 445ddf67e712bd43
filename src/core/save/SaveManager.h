// Managing saves as a player: rolling snapshots and restore points next to the save,
// restoring one into the running game, and moving a game out (export) and in (import).
//
// The folder rules are Backups; the text rules SaveTransfer. This service decides when a
// snapshot is taken and replaces the running game's state without a restart: every
// service takes the loaded state, the fight starts over on the main stage, the views are
// told, and the save file is written at once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/save/Backups.h"
#include "core/save/SaveTransfer.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class Game;

struct SaveOutcome {
  bool ok = false;
  std::string text;  // what the player was told (the toast's first line)
};

class SaveManager {
 public:
  // An automatic snapshot per hour of play.
  static constexpr double SNAPSHOT_INTERVAL = 3600.0;

  explicit SaveManager(Game& game);

  // Switches the snapshots on (the game and idle-sim call it with the save service's
  // start): once loading has ended, stale temp files go, the day's first snapshot is
  // taken when the game came from a file, and the hourly timer runs; from now on every
  // rebirth first leaves a restore point.
  void start();
  bool started() const { return started_; }

  Backups backups() const;

  // Writes the current game as a snapshot of `kind`; false (logged) when it could not be
  // written. Never stops the game.
  bool take_snapshot(SnapshotKind kind);

  // The replay of the time away (OfflineProgress calls them): one restore point of the
  // game as loaded before it begins, no snapshot for the replayed hours (nor a rebirth's
  // restore point within them), and at its end the hourly rule starts again, with the
  // day's first snapshot if the day has none.
  void begin_offline_replay();
  void end_offline_replay();

  struct Entry {
    SnapshotInfo info;
    ImportCheck check;  // check.ok false: damaged, cannot be chosen (once read)
    bool read = false;  // the file has been looked at
  };
  // Every snapshot, the most play first (see Backups::list), then the copies the save
  // file set aside (an old backup kept, a damaged file moved away), newest first, without
  // reading any file: those read before (a snapshot is never rewritten, so the same size
  // and time is the same content) come with what they hold, the others unread. A
  // directory listing: quick even for thousands.
  std::vector<Entry> snapshot_entries() const;
  // Reads one unread entry (see SaveTransfer::peek_file) and remembers what it holds.
  void read_snapshot(Entry& entry) const;
  // snapshot_entries() with every entry read: for tools and tests. The screen reads them
  // a few per frame instead.
  std::vector<Entry> list_snapshots() const;

  // Restores a snapshot: checked again, a restore point of the current game, then loaded
  // into the running game. Refused with a toast when the file does not load, a rebirth
  // is under way, or the restore point could not be written.
  SaveOutcome restore_snapshot(const std::string& path);

  // Import, in two steps: check what a text or file holds (nothing changes), then, once
  // the player confirmed, load a checked save after an import restore point.
  ImportCheck check_import_text(std::string_view text) const;
  ImportCheck check_import_file(const std::string& path) const;
  SaveOutcome import_checked(const ImportCheck& check);

  // The current game as one line of export text, and written to a file of the player's.
  std::string export_text() const;
  SaveOutcome export_to_file(const std::string& path);

  // The running game now holds a restored or imported save.
  Signal<> game_restored;

  // --- what the save-management screen shows ------------------------------------------
  // "{name}  Lv.{level}  转生{n}次  关卡{stage}".
  static std::string summary_line(const SaveSummary& s);
  // A Unix time as the player's local "YYYY-MM-DD HH:MM".
  static std::string local_time_text(std::int64_t unix_time);
  // The lines of the confirmation before a restore or an import.
  static std::vector<std::string> restore_confirm_lines(const Entry& entry);
  static std::vector<std::string> import_confirm_lines(const ImportCheck& check);

 private:
  void _on_loaded();
  void _start_hourly();
  // The day's first snapshot, when the day has none yet.
  void _day_snapshot_if_due();
  SaveOutcome _replace_game(const ImportCheck& check, SnapshotKind point, const char* done);
  void _load_into_running_game(const ordered_json& data);

  struct Checked {
    std::uintmax_t size = 0;
    std::int64_t mtime = 0;
    ImportCheck check;
  };

  Game& game_;
  mutable std::map<std::string, Checked> checked_;  // by path
  bool started_ = false;
  bool loaded_seen_ = false;
  TimerId hourly_timer_ = 0;
  bool replaying_ = false;
  // The day's first snapshot when loading took it, and the frame it was taken in: a
  // replay that begins in that frame makes it its restore point.
  std::string load_snapshot_;
  std::uint64_t load_snapshot_frame_ = 0;
  std::string last_written_;
  ScopedConnection loaded_conn_;
  ScopedConnection rebirth_conn_;
};

}  // namespace idle
