#include "platform/FolderLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/Clock.h"

namespace idle {

namespace {

std::string this_host() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

std::string read_all(int fd) {
  std::string text;
  char buf[512];
  ::lseek(fd, 0, SEEK_SET);
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || text.size() > 4096) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text;
}

bool write_all(int fd, std::string_view text) {
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return false;
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The holder writes its name just after it takes the lock: one that is caught in between
// leaves an empty file, so give it a moment before calling it "another process".
FolderLock::Holder read_holder(int fd) {
  FolderLock::Holder h = FolderLock::parse(read_all(fd));
  for (int wait = 0; h.pid <= 0 && wait < 50; ++wait) {
    ::usleep(2000);
    h = FolderLock::parse(read_all(fd));
  }
  return h;
}

// A process named by a lock file of this host that no longer runs.
bool ended_here(const FolderLock::Holder& h) {
  if (h.pid <= 0 || h.host != this_host()) return false;
  return ::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

FolderLock::FolderLock(std::string folder, std::string program)
    : folder_(std::move(folder)), program_(std::move(program)) {}

FolderLock::~FolderLock() { release(); }

std::string FolderLock::path() const {
  return (std::filesystem::path(folder_) / std::string(FILE_NAME)).string();
}

std::string FolderLock::format(const Holder& h) {
  return std::to_string(h.pid) + "\n" + h.program + "\n" + h.host + "\n" +
         std::to_string(h.started) + "\n";
}

FolderLock::Holder FolderLock::parse(std::string_view text) {
  Holder h;
  std::string_view lines[4];
  for (auto& line : lines) {
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  std::from_chars(lines[0].data(), lines[0].data() + lines[0].size(), h.pid);
  h.program = std::string(lines[1]);
  h.host = std::string(lines[2]);
  std::from_chars(lines[3].data(), lines[3].data() + lines[3].size(), h.started);
  return h;
}

std::string FolderLock::describe(const Holder& h) {
  std::string s = h.pid > 0 ? "PID " + std::to_string(h.pid) : std::string("another process");
  if (!h.program.empty()) s += " (" + h.program + ")";
  if (!h.host.empty()) s += " on " + h.host;
  if (h.started > 0)
    s += ", since " + format_unix_time(h.started, "%Y-%m-%d %H:%M:%S", false) + " UTC";
  return s;
}

FolderLock::Result FolderLock::acquire() {
  if (fd_ >= 0) return Result::acquired;
  holder_ = Holder{};
  error_.clear();
  const std::string file = path();
  // A holder that gives the folder up removes the file it locked: whoever opened that file
  // meanwhile finds it gone once locked, and starts again on the new one.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      error_ = file + ": " + std::strerror(errno);
      return Result::error;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int code = errno;
      if (code == EWOULDBLOCK || code == EINTR) {
        holder_ = read_holder(fd);
        ::close(fd);
        return Result::held;
      }
      // A file system without locks: the text alone decides, a holder that still runs (or
      // runs elsewhere) keeps the folder.
      const Holder other = parse(read_all(fd));
      if (other.pid > 0 && !ended_here(other)) {
        holder_ = other;
        ::close(fd);
        return Result::held;
      }
    }
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) != 0 || ::stat(file.c_str(), &named) != 0 ||
        opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    // Text left behind means its writer ended without giving the folder up.
    const Holder before = parse(read_all(fd));
    Holder me;
    me.pid = ::getpid();
    me.program = program_;
    me.host = this_host();
    me.started = static_cast<std::int64_t>(std::time(nullptr));
    if (!write_all(fd, format(me))) {
      error_ = file + ": " + std::strerror(errno);
      ::close(fd);
      return Result::error;
    }
    fd_ = fd;
    if (before.pid > 0 || !before.host.empty()) {
      holder_ = before;
      return Result::taken_over;
    }
    return Result::acquired;
  }
  error_ = file + ": the lock file keeps changing";
  return Result::error;
}

void FolderLock::release() {
  if (fd_ < 0) return;
  ::unlink(path().c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace idle
