// The snapshot folder next to the save: timestamped copies of the whole game taken every
// hour of play, one kept per day, and restore points before a rebirth, an import or a
// restore. Each snapshot is written like the save itself (temp file, flush, rename, folder
// flush), and the folder is pruned by kind after every write.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idle {

// In this order in the name table of Backups.cpp.
enum class SnapshotKind { automatic, rebirth, import, restore };

struct SnapshotInfo {
  std::string path;  // FOLDER/backups/{kind}-{YYYYMMDD-HHMMSS}[-n].json
  SnapshotKind kind = SnapshotKind::automatic;
  std::int64_t time = 0;  // Unix seconds when it was taken (from its name, in UTC)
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

  // Writes `text` as a new snapshot of `kind` taken at `now`, then prunes. Returns the new
  // file's path, or nothing (the reason logged) when it could not be written.
  std::optional<std::string> write(SnapshotKind kind, std::int64_t now, std::string_view text);

  // Every snapshot in the folder, newest first; files of other names are left out.
  std::vector<SnapshotInfo> list() const;

  // Removes the snapshots the keeping rules no longer hold, as of `now`: a snapshot dated
  // after it (taken while the clock ran ahead) counts as older than every one dated before,
  // so it never pushes out the snapshots of the game now running. The game prunes after
  // every write and at start-up (a write or a pruning may have been killed half-way).
  void prune(std::int64_t now);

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
  void prune_keeping(const std::string& just_written, std::int64_t now);

  std::string save_folder_;
  LogFn log_;
};

}  // namespace idle
