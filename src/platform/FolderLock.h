// One process per folder: a lock file in the folder that names its holder (PID, program,
// host, start time). The kernel's lock on the open file is what excludes a second process,
// so a holder killed at any moment leaves a lock the next process simply takes over; the
// file's text only tells a refused process who holds the folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace idle {

class FolderLock {
 public:
  static constexpr std::string_view FILE_NAME = "save.lock";

  struct Holder {
    std::int64_t pid = 0;
    std::string program;
    std::string host;
    std::int64_t started = 0;  // Unix seconds
  };

  enum class Result {
    acquired,    // the folder was free
    taken_over,  // a lock left by a process that ended was taken over (holder() names it)
    held,        // another process holds the folder (holder() names it)
    error,       // the lock file could not be made (error() says why)
  };

  FolderLock(std::string folder, std::string program);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  Result acquire();
  // Gives the folder up (the destructor does too): the lock file is removed.
  void release();
  bool locked() const { return fd_ >= 0; }

  std::string path() const;
  const Holder& holder() const { return holder_; }
  const std::string& error() const { return error_; }

  // "PID 123 (idle-sim) on host, since 2026-12-30 13:05:09 UTC".
  static std::string describe(const Holder& h);
  // The lock file's text, and back.
  static std::string format(const Holder& h);
  static Holder parse(std::string_view text);

 private:
  std::string folder_;
  std::string program_;
  int fd_ = -1;
  Holder holder_;
  std::string error_;
};

}  // namespace idle
