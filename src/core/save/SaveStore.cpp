#include "core/save/SaveStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Files.h"

namespace idle {

namespace {

// Reads a save only when it is a regular file: opening a FIFO or a device in its place
// would block or never end.
ReadResult read_regular(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    ReadResult r;
    r.status = errno == ENOENT ? ReadStatus::missing : ReadStatus::error;
    return r;
  }
  if (!S_ISREG(st.st_mode)) return ReadResult{ReadStatus::error, {}};
  return read_file(path, MAX_SAVE_BYTES);
}

}  // namespace

SaveStore::SaveStore(std::string folder, LogFn log)
    : folder_(std::move(folder)), log_(std::move(log)) {}

void SaveStore::set_folder(std::string folder) {
  folder_ = std::move(folder);
  main_is_good_ = false;
}

std::string SaveStore::path() const {
  return (std::filesystem::path(folder_) / std::string(FILE_NAME)).string();
}

std::string SaveStore::backup_path() const { return path() + std::string(BACKUP_SUFFIX); }

void SaveStore::log(std::string_view line) const {
  if (log_) log_(line);
}

bool SaveStore::folder_usable(std::string* why) const {
  struct stat st {};
  if (::stat(folder_.c_str(), &st) != 0) {
    if (why) *why = fmt::format("{}: {}", folder_, std::strerror(errno));
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (why) *why = fmt::format("{}: not a folder", folder_);
    return false;
  }
  if (::access(folder_.c_str(), R_OK | W_OK | X_OK) != 0) {
    if (why) *why = fmt::format("{}: {}", folder_, std::strerror(errno));
    return false;
  }
  return true;
}

std::string SaveStore::set_aside(const std::string& file, std::int64_t now_unix) {
  // Never replace an earlier casualty: add a counter when the name is taken.
  std::string target = fmt::format("{}{}{}", path(), CORRUPT_SUFFIX, now_unix);
  for (int n = 1; file_exists(target) && n < 1000; ++n)
    target = fmt::format("{}{}{}-{}", path(), CORRUPT_SUFFIX, now_unix, n);
  if (::rename(file.c_str(), target.c_str()) != 0) {
    log(fmt::format("[SaveSystem] 无法移走损坏的存档 {}: {}", file, std::strerror(errno)));
    return {};
  }
  log(fmt::format("[SaveSystem] 存档损坏，已将 {} 移至 {}", file, target));
  return target;
}

SaveStore::Loaded SaveStore::load(std::int64_t now_unix) {
  Loaded out;
  main_is_good_ = false;
  if (folder_.empty()) return out;
  const std::string main = path();
  ReadResult read = read_regular(main);
  if (read.status == ReadStatus::missing) return out;
  if (read.status == ReadStatus::ok) {
    ParsedSave parsed = parse_save_text(read.data);
    if (parsed.ok) {
      main_is_good_ = true;
      out.source = Source::main;
      out.data = std::move(parsed.value);
      return out;
    }
    log(fmt::format("[SaveSystem] 存档无法解析: {}", parsed.error));
  } else {
    log(fmt::format("[SaveSystem] 存档无法读取: {}",
                    read.status == ReadStatus::too_large ? "file too large" : "read error"));
  }
  out.moved_to = set_aside(main, now_unix);

  const std::string backup = backup_path();
  ReadResult bread = read_regular(backup);
  if (bread.status == ReadStatus::missing) return out;
  if (bread.status == ReadStatus::ok) {
    ParsedSave parsed = parse_save_text(bread.data);
    if (parsed.ok) {
      log(fmt::format("[SaveSystem] 已从备份 {} 恢复", backup));
      out.source = Source::backup;
      out.data = std::move(parsed.value);
      return out;
    }
  }
  // A bad backup would be replaced by the next save's backup: keep it for inspection.
  set_aside(backup, now_unix);
  return out;
}

void SaveStore::keep_backup() {
  const std::string main = path();
  const std::string backup = backup_path();
  const std::string tmp = backup + ".tmp";
  // A second name for the old file's data: nothing is copied, and the data is already on
  // disk. The rename over the backup is atomic; the folder is flushed by the write that
  // follows.
  ::unlink(tmp.c_str());
  if (::link(main.c_str(), tmp.c_str()) == 0) {
    if (::rename(tmp.c_str(), backup.c_str()) != 0) ::unlink(tmp.c_str());
    return;
  }
  // A file system without hard links: copy.
  ReadResult old = read_file(main, MAX_SAVE_BYTES);
  if (old.status == ReadStatus::ok) write_file_atomic(backup, old.data);
}

bool SaveStore::write(std::string_view text) {
  if (folder_.empty()) return false;
  if (text.empty()) {
    log("[SaveSystem] 保存失败");
    return false;
  }
  // The per-user data folder may not exist yet on a first run.
  std::error_code ec;
  if (!std::filesystem::exists(folder_, ec)) std::filesystem::create_directories(folder_, ec);
  if (main_is_good_ && file_exists(path())) keep_backup();
  std::string error;
  if (!write_file_atomic(path(), text, &error)) {
    log("[SaveSystem] 保存失败");
    log(fmt::format("[SaveSystem] {}", error));
    return false;
  }
  main_is_good_ = true;
  return true;
}

}  // namespace idle
