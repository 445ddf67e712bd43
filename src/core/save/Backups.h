// The snapshot folder next to the save: timestamped copies of the whole game taken every
// hour of play, one kept per day, and restore points before a rebirth, an import, a
// restore or the replay of the time away. Each snapshot is written like the save itself
// (temp file, flush, rename, folder flush), and the folder is pruned by kind after every
// write. A snapshot's name carries the play time of the state it holds, so that the folder
// is ordered by progress, whatever the clock said when each was taken.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idle {

// In this order in the name table of Backups.cpp. The last two are no snapshots but the
// copies the save file sets aside next to itself (SaveStore), listed with them.
enum class SnapshotKind { automatic, rebirth, import, restore, offline, kept_backup, set_aside };

struct SnapshotInfo {
  // FOLDER/backups/{kind}-{YYYYMMDD-HHMMSS}-p{play seconds}[-n].json (older games wrote
  // no play time).
  std::string path;
  SnapshotKind kind = SnapshotKind::automatic;
  std::int64_t time = 0;  // Unix seconds when it was taken (from its name, in UTC)
  // The play time of the state it holds; -1 when the name does not say.
  std::int64_t play_seconds = -1;
};

class Backups {
 public:
  static constexpr std::string_view FOLDER_NAME = "backups";
  // Automatic snapshots: the newest 24, and the newest of each of the last 7 days that
  // have one (a snapshot may count for both).
  static constexpr std::size_t KEEP_HOURLY = 24;
  static constexpr std::size_t KEEP_DAILY = 7;
  // Restore points, of each kind.
  static constexpr std::size_t KEEP_RESTORE_POINTS = 10;

  using LogFn = std::function<void(std::string_view)>;

  // `save_folder` is the folder of save_data.json; an empty one means no snapshots at all.
  explicit Backups(std::string save_folder, LogFn log = {});

  std::string folder() const;

  // Writes `text`, a state of `play_seconds` of play, as a new snapshot of `kind` taken at
  // `now`, then prunes. Returns the new file's path, or nothing (the reason logged) when
  // it could not be written.
  std::optional<std::string> write(SnapshotKind kind, std::int64_t now, std::int64_t play_seconds,
                                   std::string_view text);
  // Gives a snapshot another kind (the same state, another reason to keep it); its new
  // path, or nothing when it could not be renamed.
  std::optional<std::string> change_kind(const std::string& path, SnapshotKind kind);

  // Every snapshot in the folder, the most play first (a state reached later before one
  // reached earlier, whatever their dates), then those of older games, newest first;
  // files of other names are left out.
  std::vector<SnapshotInfo> list() const;

  // Removes the snapshots the keeping rules no longer hold, for a game now at `now` with
  // `play_seconds` of play. The snapshots of the game now running come first, the most
  // play first; a snapshot of more play than that (a game left by a restore or an
  // import) counts as older than all of them, and so does one dated after `now` (taken
  // while the clock ran ahead), so neither ever pushes out the running game's. The
  // snapshots of older games, without a play time, come between, newest first. The game
  // prunes after every write and at start-up (a write or a pruning may have been killed
  // half-way).
  void prune(std::int64_t now, std::int64_t play_seconds);

  // Removes temp files a write killed half-way left behind.
  void clean_stale_temp() const;

  // The newest automatic snapshot's time, when there is one.
  std::optional<std::int64_t> newest_automatic() const;

  // The name part of a kind ("auto", "rebirth", ...) and the player-facing word.
  static std::string_view file_word(SnapshotKind kind);
  static std::string_view label(SnapshotKind kind);
  // The local calendar day of a Unix time, as YYYYMMDD.
  static std::int64_t local_day(std::int64_t unix_time);

 private:
  void log(std::string_view line) const;
  void prune_keeping(const std::string& just_written, std::int64_t now, std::int64_t play_seconds);

  std::string save_folder_;
  LogFn log_;
};

}  // namespace idle
