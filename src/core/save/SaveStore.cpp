#include "core/save/SaveStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/save/SaveIntegrity.h"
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

std::string SaveStore::rename_aside(const std::string& file, const std::string& target_base) {
  // Never replace an earlier one: add a counter when the name is taken.
  std::string target = target_base;
  for (int n = 1; file_exists(target) && n < 1000; ++n)
    target = fmt::format("{}-{}", target_base, n);
  if (::rename(file.c_str(), target.c_str()) != 0) return {};
  return target;
}

std::string SaveStore::set_aside(const std::string& file, std::int64_t now_unix) {
  // Both files are set aside under the main file's name, so one listing shows them all.
  const std::string target =
      rename_aside(file, fmt::format("{}{}{}", path(), CORRUPT_SUFFIX, now_unix));
  if (target.empty()) {
    log(fmt::format("[SaveSystem] 无法移走损坏的存档 {}: {}", file, std::strerror(errno)));
    return {};
  }
  log(fmt::format("[SaveSystem] 存档损坏，已将 {} 移至 {}", file, target));
  return target;
}

void SaveStore::remove_stale_temp_files() {
  // A write killed before its rename leaves its temp file; the file it was meant to
  // replace is still whole, so the leftover is only clutter (and a stale .bak.tmp would
  // make the next backup step fail for ever on a file system without hard links).
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < TEMP_SUFFIX.size() || !name.starts_with(FILE_NAME) ||
        !name.ends_with(TEMP_SUFFIX))
      continue;
    std::error_code kind_ec;
    if (entry.is_directory(kind_ec)) continue;
    if (::unlink(entry.path().c_str()) == 0)
      log(fmt::format("[SaveSystem] 已清理残留的临时文件 {}", entry.path().string()));
  }
}

std::vector<SaveStore::SetAside> SaveStore::set_aside_files(const std::string& folder) {
  std::vector<SetAside> out;
  if (folder.empty()) return out;
  const std::string kept = fmt::format("{}{}{}", FILE_NAME, BACKUP_SUFFIX, KEPT_BACKUP_INFIX);
  const std::string corrupt = fmt::format("{}{}", FILE_NAME, CORRUPT_SUFFIX);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    SetAside s;
    std::string_view rest;
    if (name.starts_with(kept)) {
      rest = std::string_view(name).substr(kept.size());
    } else if (name.starts_with(corrupt)) {
      rest = std::string_view(name).substr(corrupt.size());
      s.damaged = true;
    } else {
      continue;
    }
    // {time}, then "-{n}" for a second one of the same second.
    const std::size_t digits = std::min(rest.find('-'), rest.size());
    const std::string_view time = rest.substr(0, digits);
    const std::string_view counter = rest.substr(digits);
    const auto is_digits = [](std::string_view d) {
      return !d.empty() && d.size() <= 15 &&
             std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!is_digits(time) || (!counter.empty() && !is_digits(counter.substr(1)))) continue;
    std::error_code kind_ec;
    if (!it->is_regular_file(kind_ec)) continue;
    s.path = it->path().string();
    s.time = std::stoll(std::string(time));
    out.push_back(std::move(s));
  }
  std::sort(out.begin(), out.end(), [](const SetAside& a, const SetAside& b) {
    if (a.time != b.time) return a.time > b.time;
    if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
    return a.path > b.path;
  });
  return out;
}

void SaveStore::prune_set_aside() {
  std::size_t kept[2] = {0, 0};
  for (const SetAside& s : set_aside_files(folder_)) {
    if (kept[s.damaged]++ < KEEP_SET_ASIDE) continue;
    if (::unlink(s.path.c_str()) == 0)
      log(fmt::format("[SaveSystem] 已删除较早的存档副本 {}", s.path));
  }
}

SaveStore::Loaded SaveStore::load(std::int64_t now_unix) {
  Loaded out = read_save(now_unix);
  if (!folder_.empty()) prune_set_aside();
  return out;
}

SaveStore::Loaded SaveStore::read_save(std::int64_t now_unix) {
  Loaded out;
  main_is_good_ = false;
  keep_backup_aside_ = true;
  loaded_cleanly_ = false;
  if (folder_.empty()) return out;
  remove_stale_temp_files();

  // One file: read, parse, check. False (with the reason logged) when it is damaged.
  const auto try_read = [this](const std::string& file, ReadResult& read, CheckedSave& got) {
    if (read.status != ReadStatus::ok) {
      log(fmt::format("[SaveSystem] 存档无法读取 {}: {}", file,
                      read.status == ReadStatus::too_large ? "file too large" : "read error"));
      return false;
    }
    got = read_save_text(read.data);
    if (!got.ok) log(fmt::format("[SaveSystem] 存档无法解析 {}: {}", file, got.error));
    return got.ok;
  };

  const std::string main = path();
  ReadResult read = read_regular(main);
  CheckedSave got;
  // A main file whose JSON reads but whose checksum does not match, kept as the last
  // resort: a game from a file that may be damaged beats a new game.
  ordered_json last_resort;
  if (read.status == ReadStatus::missing) {
    // Moved aside by an earlier start, deleted, or a dangling link: the backup may
    // still hold the game.
    struct stat st {};
    if (::lstat(backup_path().c_str(), &st) == 0)
      log(fmt::format("[SaveSystem] 存档 {} 不存在，尝试备份", main));
  } else if (try_read(main, read, got)) {
    out.source = Source::main;
    out.data = std::move(got.value);
    out.clean = !got.repaired;
    main_is_good_ = out.clean;
    keep_backup_aside_ = !out.clean;
    loaded_cleanly_ = out.clean;
    return out;
  } else {
    if (got.check == SaveCheck::damaged) last_resort = std::move(got.value);
    out.moved_to = set_aside(main, now_unix);
  }

  const std::string backup = backup_path();
  ReadResult bread = read_regular(backup);
  if (bread.status != ReadStatus::missing && try_read(backup, bread, got)) {
    log(fmt::format("[SaveSystem] 已从备份 {} 恢复", backup));
    out.source = Source::backup;
    out.data = std::move(got.value);
    out.clean = !got.repaired;
    keep_backup_aside_ = !out.clean;
    loaded_cleanly_ = out.clean;
    return out;
  }
  // A bad backup would be replaced by the next save's backup: keep it for inspection.
  if (bread.status != ReadStatus::missing) set_aside(backup, now_unix);
  if (last_resort.is_object()) {
    log(fmt::format("[SaveSystem] 没有可用的备份，载入校验未通过的存档（原文件保留在 {}）",
                    out.moved_to));
    out.source = Source::main;
    out.data = std::move(last_resort);
    // Not clean: the backup slot is kept aside and the file never becomes a backup.
  }
  return out;
}

void SaveStore::mark_repaired() {
  main_is_good_ = false;
  keep_backup_aside_ = true;
  loaded_cleanly_ = false;
}

void SaveStore::keep_backup() {
  const std::string main = path();
  const std::string backup = backup_path();
  if (keep_backup_aside_) {
    struct stat st {};
    if (::lstat(backup.c_str(), &st) == 0) {
      // The backup may be the last good copy of a game this run did not load cleanly:
      // keep it under its own time instead of replacing it.
      const std::string kept = rename_aside(
          backup, fmt::format("{}{}{}", backup, KEPT_BACKUP_INFIX, std::int64_t{st.st_mtime}));
      if (kept.empty()) {
        log(fmt::format("[SaveSystem] 无法保留旧备份 {}: {}", backup, std::strerror(errno)));
        return;  // never replace a backup we could not keep
      }
      log(fmt::format("[SaveSystem] 已将旧备份 {} 保留为 {}", backup, kept));
    }
    keep_backup_aside_ = false;
  }
  const std::string tmp = temp_path(backup);
  // A second name for the old file's data: nothing is copied, and the data is already on
  // disk. The rename over the backup is atomic; the folder is flushed by the write that
  // follows. A save that is a link has its target's data kept, not a second link.
  ::unlink(tmp.c_str());
  if (::linkat(AT_FDCWD, main.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    if (::rename(tmp.c_str(), backup.c_str()) != 0) ::unlink(tmp.c_str());
    return;
  }
  // A file system without hard links: copy.
  ReadResult old = read_file(main, MAX_SAVE_BYTES);
  if (old.status == ReadStatus::ok) write_file_atomic(backup, old.data);
}

bool SaveStore::write(std::string_view text) {
  if (folder_.empty()) return false;
  if (text.empty() || text.size() > MAX_SAVE_BYTES) {
    // The loader would refuse it and start a new game: keep the old file instead.
    last_error_ = text.empty() ? ENOMEM : EFBIG;
    log("[SaveSystem] 保存失败");
    if (!text.empty())
      log(fmt::format("[SaveSystem] 存档 {} 字节，超过上限 {} 字节，未写入", text.size(),
                      MAX_SAVE_BYTES));
    return false;
  }
  // The per-user data folder may not exist yet on a first run.
  std::error_code ec;
  if (!std::filesystem::exists(folder_, ec)) std::filesystem::create_directories(folder_, ec);
  if (main_is_good_ && file_exists(path())) keep_backup();
  std::string error;
  int code = 0;
  if (!write_file_atomic(path(), text, &error, &code)) {
    last_error_ = code;
    log("[SaveSystem] 保存失败");
    log(fmt::format("[SaveSystem] {}", error));
    return false;
  }
  last_error_ = 0;
  main_is_good_ = true;
  return true;
}

}  // namespace idle
