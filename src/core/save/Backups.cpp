#include "core/save/Backups.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "platform/Clock.h"
#include "platform/Files.h"

namespace idle {

namespace fs = std::filesystem;

namespace {

// The kinds of the snapshot folder.
constexpr std::array<SnapshotKind, 5> KINDS{SnapshotKind::automatic, SnapshotKind::rebirth,
                                            SnapshotKind::import, SnapshotKind::restore,
                                            SnapshotKind::offline};
// In the order of SnapshotKind: the word in the file name and the word the player reads.
struct KindNames {
  std::string_view word, label;
};
constexpr KindNames NAMES[] = {{"auto", "自动"},       {"rebirth", "转生前"}, {"import", "导入前"},
                               {"restore", "恢复前"},  {"offline", "离线前"}, {"bak", "旧备份"},
                               {"corrupt", "损坏存档"}};
static_assert(std::size(NAMES) == static_cast<std::size_t>(SnapshotKind::set_aside) + 1);

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
constexpr std::string_view SUFFIX = ".json";
// A snapshot's temp file: "{name}.json.{pid}.tmp" (or "{name}.json.tmp" of older games).
constexpr std::string_view TEMP_SUFFIX = ".tmp";

std::string utc_stamp(std::int64_t t) { return format_unix_time(t, "%Y%m%d-%H%M%S", false); }

// "{word}-YYYYMMDD-HHMMSS[-n].json" back into its kind and time.
std::optional<SnapshotInfo> parse_name(const fs::path& p) {
  const std::string name = p.filename().string();
  if (name.size() <= SUFFIX.size() || !name.ends_with(SUFFIX)) return std::nullopt;
  for (SnapshotKind kind : KINDS) {
    const std::string word = std::string(Backups::file_word(kind)) + "-";
    if (!name.starts_with(word)) continue;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    const std::string rest = name.substr(word.size());
    if (std::sscanf(rest.c_str(), "%4d%2d%2d-%2d%2d%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
        used != 15)
      return std::nullopt;
    // "-p{play seconds}" (absent in older games' names), then "-{n}" for a second one of
    // the same second.
    std::string_view tail = std::string_view(rest).substr(15, rest.size() - 15 - SUFFIX.size());
    std::int64_t play = -1;
    if (tail.starts_with("-p")) {
      const std::size_t end = std::min(tail.find('-', 2), tail.size());
      const std::string_view digits = tail.substr(2, end - 2);
      if (!all_digits(digits) || digits.size() > 15) return std::nullopt;
      play = std::stoll(std::string(digits));
      tail.remove_prefix(end);
    }
    if (!tail.empty() && (tail[0] != '-' || !all_digits(tail.substr(1)))) return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    SnapshotInfo info;
    info.path = p.string();
    info.kind = kind;
    info.time = static_cast<std::int64_t>(timegm(&tm));
    info.play_seconds = play;
    return info;
  }
  return std::nullopt;
}

}  // namespace

Backups::Backups(std::string save_folder, LogFn log)
    : save_folder_(std::move(save_folder)), log_(std::move(log)) {}

std::string Backups::folder() const {
  if (save_folder_.empty()) return {};
  return (fs::path(save_folder_) / std::string(FOLDER_NAME)).string();
}

void Backups::log(std::string_view line) const {
  if (log_) log_(line);
}

std::string_view Backups::file_word(SnapshotKind kind) {
  return NAMES[static_cast<std::size_t>(kind)].word;
}

std::string_view Backups::label(SnapshotKind kind) {
  return NAMES[static_cast<std::size_t>(kind)].label;
}

std::int64_t Backups::local_day(std::int64_t unix_time) {
  const std::time_t tt = static_cast<std::time_t>(unix_time);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return (tm.tm_year + 1900) * 10000LL + (tm.tm_mon + 1) * 100LL + tm.tm_mday;
}

namespace {

// A free name for a snapshot: two within one second (a rebirth right after an import)
// keep both.
std::string free_name(const std::string& dir, SnapshotKind kind, std::int64_t time,
                      std::int64_t play_seconds) {
  std::string base =
      (fs::path(dir) / fmt::format("{}-{}", Backups::file_word(kind), utc_stamp(time))).string();
  if (play_seconds >= 0) base += fmt::format("-p{}", play_seconds);
  std::string path = base + std::string(SUFFIX);
  for (int n = 1; file_exists(path) && n < 1000; ++n)
    path = fmt::format("{}-{}{}", base, n, SUFFIX);
  return path;
}

}  // namespace

std::optional<std::string> Backups::write(SnapshotKind kind, std::int64_t now,
                                          std::int64_t play_seconds, std::string_view text) {
  const std::string dir = folder();
  if (dir.empty() || text.empty()) return std::nullopt;
  std::error_code ec;
  fs::create_directories(dir, ec);
  play_seconds = std::max<std::int64_t>(play_seconds, 0);
  const std::string path = free_name(dir, kind, now, play_seconds);
  std::string error;
  if (!write_file_atomic(path, text, &error)) {
    log(fmt::format("[SaveManager] 备份失败: {}", error));
    return std::nullopt;
  }
  prune_keeping(path, now, play_seconds);
  return path;
}

std::optional<std::string> Backups::change_kind(const std::string& path, SnapshotKind kind) {
  const auto info = parse_name(fs::path(path));
  if (!info) return std::nullopt;
  const std::string target = free_name(folder(), kind, info->time, info->play_seconds);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    log(fmt::format("[SaveManager] 无法改名备份 {}: {}", path, ec.message()));
    return std::nullopt;
  }
  return target;
}

std::vector<SnapshotInfo> Backups::list() const {
  std::vector<SnapshotInfo> out;
  const std::string dir = folder();
  if (dir.empty()) return out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (auto info = parse_name(it->path())) out.push_back(std::move(*info));
  }
  // The most play first, then the older games' ones newest first; within one second the
  // later write (higher counter) first.
  std::sort(out.begin(), out.end(), [](const SnapshotInfo& a, const SnapshotInfo& b) {
    if (a.play_seconds != b.play_seconds) return a.play_seconds > b.play_seconds;
    if (a.time != b.time) return a.time > b.time;
    if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
    return a.path > b.path;
  });
  return out;
}

void Backups::prune(std::int64_t now, std::int64_t play_seconds) {
  prune_keeping({}, now, play_seconds);
}

void Backups::prune_keeping(const std::string& just_written, std::int64_t now,
                            std::int64_t play_seconds) {
  std::vector<SnapshotInfo> all = list();
  // The order of keeping: the running game's states (no more play than it has, dated no
  // later than now), the most play first; then the older games' ones, newest first; last
  // the others (dated ahead of the clock, or of more play than the running game's).
  const auto rank = [now, play_seconds](const SnapshotInfo& s) {
    if (s.time > now) return 2;
    if (s.play_seconds < 0) return 1;
    return s.play_seconds <= play_seconds ? 0 : 2;
  };
  std::stable_sort(all.begin(), all.end(), [&rank](const SnapshotInfo& a, const SnapshotInfo& b) {
    return rank(a) < rank(b);
  });
  // A file dated after a clock that was set back would otherwise push the new one out at
  // once, and a restore point reported as taken must exist.
  std::set<std::string> keep{just_written};
  std::map<SnapshotKind, std::size_t> restore_points;
  std::set<std::int64_t> days;
  std::size_t hourly = 0;
  for (const SnapshotInfo& s : all) {  // newest first
    if (s.kind == SnapshotKind::automatic) {
      if (hourly < KEEP_HOURLY) {
        keep.insert(s.path);
        ++hourly;
      }
      // The first one met of a day is that day's newest.
      const std::int64_t day = local_day(s.time);
      if (!days.contains(day) && days.size() < KEEP_DAILY) {
        days.insert(day);
        keep.insert(s.path);
      }
    } else if (restore_points[s.kind]++ < KEEP_RESTORE_POINTS) {
      keep.insert(s.path);
    }
  }
  for (const SnapshotInfo& s : all) {
    if (keep.contains(s.path)) continue;
    std::error_code ec;
    if (!fs::remove(s.path, ec) && ec)
      log(fmt::format("[SaveManager] 无法删除旧备份 {}: {}", s.path, ec.message()));
  }
}

void Backups::clean_stale_temp() const {
  const std::string dir = folder();
  if (dir.empty()) return;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.ends_with(TEMP_SUFFIX) || name.find(".json.") == std::string::npos) continue;
    std::error_code rm;
    fs::remove(it->path(), rm);
  }
}

std::optional<std::int64_t> Backups::newest_automatic() const {
  for (const SnapshotInfo& s : list())
    if (s.kind == SnapshotKind::automatic) return s.time;
  return std::nullopt;
}

}  // namespace idle
