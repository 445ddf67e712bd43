// The save file on disk: where it lives, how it is read back after any kind of damage,
// and how it is replaced so that a crash at any moment leaves a loadable file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/SaveJson.h"

namespace idle {

class SaveStore {
 public:
  static constexpr std::string_view FILE_NAME = "save_data.json";
  static constexpr std::string_view BACKUP_SUFFIX = ".bak";
  static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt-";
  static constexpr std::string_view KEPT_BACKUP_INFIX = "-";  // save_data.json.bak-{time}
  static constexpr std::string_view TEMP_SUFFIX = ".tmp";
  // Of each kind of copy set aside next to the save, start-up keeps the newest this many.
  static constexpr std::size_t KEEP_SET_ASIDE = 5;

  // A copy set aside next to the save: an old backup kept under its time
  // (save_data.json.bak-{time}[-n]) or a damaged file moved away
  // (save_data.json.corrupt-{time}[-n]).
  struct SetAside {
    std::string path;
    bool damaged = false;   // moved away as damaged; else a backup kept
    std::int64_t time = 0;  // Unix seconds from its name
  };
  // Every such copy in `folder`, newest first.
  static std::vector<SetAside> set_aside_files(const std::string& folder);

  using LogFn = std::function<void(std::string_view)>;

  // An empty folder means none was given: nothing is read or written (a game made by a
  // test or a tool must never touch a save file in whatever folder it runs from).
  explicit SaveStore(std::string folder = {}, LogFn log = {});

  void set_folder(std::string folder);
  const std::string& folder() const { return folder_; }
  std::string path() const;         // FOLDER/save_data.json
  std::string backup_path() const;  // FOLDER/save_data.json.bak

  enum class Source { none, main, backup };
  struct Loaded {
    Source source = Source::none;
    ordered_json data;     // the object read, when source is not none
    std::string moved_to;  // where an unreadable file was set aside, if one was
    bool clean = false;    // read with no repair (and its checksum matched, if it has one)
  };

  // Reads the save. A file that exists but is not a readable JSON object, or whose
  // checksum does not match, is never left to be overwritten: it is renamed to
  // save_data.json.corrupt-{now_unix} (logged with both paths) and the backup is tried;
  // a missing main file falls back on the backup too. No file, or nothing readable:
  // source none. Stale temp files of interrupted writes are removed first, and the copies
  // set aside beyond the newest KEEP_SET_ASIDE of each kind last.
  Loaded load(std::int64_t now_unix);

  // The game had to repair what it loaded (a number out of bounds, a value of the wrong
  // kind): that file never becomes the backup, and the backup is kept aside before it is
  // first replaced.
  void mark_repaired();
  // True after a load that read a file and needed no repair.
  bool loaded_cleanly() const { return loaded_cleanly_; }

  // Replaces the file with `text`. The previous good file first becomes the backup; the
  // new one is written through a temp file, flushed, renamed and the folder flushed. On
  // failure the old file is untouched, "[SaveSystem] 保存失败" is logged, false returned
  // and last_error() holds the errno value of the failure. A text the loader would refuse
  // (empty, or above MAX_SAVE_BYTES) is never written.
  bool write(std::string_view text);
  int last_error() const { return last_error_; }

  // True when FOLDER is an existing folder we may read and write.
  bool folder_usable(std::string* why = nullptr) const;

 private:
  void log(std::string_view line) const;
  void keep_backup();
  // Renames `file` to `target_base`, with a counter when that name is taken; the new
  // name, or empty when the rename failed.
  std::string rename_aside(const std::string& file, const std::string& target_base);
  std::string set_aside(const std::string& file, std::int64_t now_unix);
  void remove_stale_temp_files();
  Loaded read_save(std::int64_t now_unix);
  void prune_set_aside();

  std::string folder_;
  LogFn log_;
  bool main_is_good_ = false;  // the file on disk may become the backup
  // The backup may hold a game this run did not start from cleanly: before the first
  // save replaces it, it is renamed aside with its time.
  bool keep_backup_aside_ = true;
  bool loaded_cleanly_ = false;
  int last_error_ = 0;
};

}  // namespace idle
