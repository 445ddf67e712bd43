// The folder lock: one holder at a time, the holder named to whoever is refused, and a lock
// left by a process that ended taken over.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/FolderLock.h"

namespace idle {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path = fs::temp_directory_path() / ("idle_lock_" + std::to_string(::getpid()));
  Folder() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

TEST(FolderLock, SecondHolderIsRefusedAndToldWhoHoldsIt) {
  Folder f;
  FolderLock first(f.path.string(), "idle-hero");
  ASSERT_EQ(first.acquire(), FolderLock::Result::acquired);
  FolderLock second(f.path.string(), "idle-sim");
  EXPECT_EQ(second.acquire(), FolderLock::Result::held);
  EXPECT_FALSE(second.locked());
  EXPECT_EQ(second.holder().pid, ::getpid());
  EXPECT_EQ(second.holder().program, "idle-hero");
  EXPECT_FALSE(second.holder().host.empty());
  EXPECT_GT(second.holder().started, 0);
  // Given up, the folder is free again and the lock file is gone.
  first.release();
  EXPECT_FALSE(fs::exists(f.path / FolderLock::FILE_NAME));
  EXPECT_EQ(second.acquire(), FolderLock::Result::acquired);
}

TEST(FolderLock, LockOfAProcessThatEndedIsTakenOver) {
  Folder f;
  // A child takes the lock and dies without giving it up, as a killed game does.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLock l(f.path.string(), "idle-sim");
    _exit(l.acquire() == FolderLock::Result::acquired ? 0 : 1);  // no destructor runs
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(f.path / FolderLock::FILE_NAME));

  FolderLock next(f.path.string(), "idle-hero");
  ASSERT_EQ(next.acquire(), FolderLock::Result::taken_over);
  EXPECT_EQ(next.holder().pid, child);
  EXPECT_EQ(next.holder().program, "idle-sim");
  std::ifstream in(f.path / FolderLock::FILE_NAME);
  std::string pid_line;
  std::getline(in, pid_line);
  EXPECT_EQ(pid_line, std::to_string(::getpid()));
}

TEST(FolderLock, TextRoundTripsAndDescribesTheHolder) {
  FolderLock::Holder h{4242, "idle-sim", "box", 1'800'000'000};
  const FolderLock::Holder back = FolderLock::parse(FolderLock::format(h));
  EXPECT_EQ(back.pid, 4242);
  EXPECT_EQ(back.program, "idle-sim");
  EXPECT_EQ(back.host, "box");
  EXPECT_EQ(back.started, 1'800'000'000);
  EXPECT_EQ(FolderLock::describe(h), "PID 4242 (idle-sim) on box, since 2027-01-15 08:00:00 UTC");
  // Damaged text names nobody rather than someone wrong.
  EXPECT_EQ(FolderLock::parse("garbage").pid, 0);
}

}  // namespace
}  // namespace idle
