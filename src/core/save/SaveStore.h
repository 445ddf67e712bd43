// The save file on disk: where it lives, how it is read back after any kind of damage,
// and how it is replaced so that a crash at any moment leaves a loadable file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/save/SaveJson.h"

namespace idle {

class SaveStore {
 public:
  static constexpr std::string_view FILE_NAME = "save_data.json";
  static constexpr std::string_view BACKUP_SUFFIX = ".bak";
  static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt-";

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
  };

  // Reads the save. A file that exists but is not a readable JSON object is never left to
  // be overwritten: it is renamed to save_data.json.corrupt-{now_unix} (logged with both
  // paths) and the backup is tried. No file, or nothing readable: source none.
  Loaded load(std::int64_t now_unix);

  // Replaces the file with `text`. The previous good file first becomes the backup; the
  // new one is written through a temp file, flushed, renamed and the folder flushed. On
  // failure the old file is untouched, "[SaveSystem] 保存失败" is logged, false returned.
  bool write(std::string_view text);

  // True when FOLDER is an existing folder we may read and write.
  bool folder_usable(std::string* why = nullptr) const;

 private:
  void log(std::string_view line) const;
  void keep_backup();
  std::string set_aside(const std::string& file, std::int64_t now_unix);

  std::string folder_;
  LogFn log_;
  bool main_is_good_ = false;  // the file on disk is one we read or wrote successfully
};

}  // namespace idle
