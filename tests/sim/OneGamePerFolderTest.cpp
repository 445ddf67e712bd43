// Real processes on one data folder: while one game or idle-sim holds it, another idle-sim
// ends with status 2 and another window with "游戏已在运行", and nothing is written
// twice; a holder killed outright leaves a lock the next start takes over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "SaveTestSupport.h"
#include "platform/FolderLock.h"

extern char** environ;

namespace idle {
namespace {

using testing_support::read_text;
using testing_support::TempDir;

struct Process {
  pid_t pid = -1;
  std::string out, err;  // files
};

Process start(const std::vector<std::string>& args, const TempDir& logs, const std::string& name) {
  Process p;
  p.out = logs.file(name + ".out");
  p.err = logs.file(name + ".err");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, p.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, p.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (posix_spawn(&p.pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) p.pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return p;
}

// The exit status of a process that has ended, nothing while it runs.
std::optional<int> exited(const Process& p) {
  int status = 0;
  if (::waitpid(p.pid, &status, WNOHANG) == 0) return std::nullopt;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void kill_hard(const Process& p) {
  ::kill(p.pid, SIGKILL);
  int status = 0;
  ::waitpid(p.pid, &status, 0);
}

// The exit status, or -1 when it ran past `seconds` (it is killed then).
int finish(const Process& p, double seconds = 60) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (const std::optional<int> status = exited(p)) return *status;
    if (std::chrono::steady_clock::now() > until) {
      kill_hard(p);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Waits until the folder's lock names `pid`.
bool holds(const TempDir& dir, pid_t pid) {
  const std::string lock = dir.file(std::string(FolderLock::FILE_NAME));
  for (int i = 0; i < 1000; ++i) {
    if (FolderLock::parse(read_text(lock)).pid == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A run long enough to still hold the folder while the others start.
std::vector<std::string> long_sim(const TempDir& dir) {
  return {IDLE_SIM_BINARY, "--data-dir", dir.path.string(),
          "--seconds",     "100000000",  "--no-autosave"};
}

std::vector<std::string> short_sim(const TempDir& dir) {
  return {IDLE_SIM_BINARY, "--data-dir", dir.path.string(), "--seconds", "30"};
}

TEST(OneGamePerFolder, SecondIdleSimEndsWithStatusTwoAndKilledHolderIsTakenOver) {
  TempDir dir, logs;
  const Process first = start(long_sim(dir), logs, "first");
  ASSERT_GT(first.pid, 0);
  ASSERT_TRUE(holds(dir, first.pid));
  const Process second = start(short_sim(dir), logs, "second");
  EXPECT_EQ(finish(second), 2);
  const std::string err = read_text(second.err);
  EXPECT_NE(err.find("is in use by PID " + std::to_string(first.pid) + " (idle-sim)"),
            std::string::npos)
      << err;
  EXPECT_EQ(read_text(second.out), "");  // no summary: it never ran

  kill_hard(first);
  const Process next = start(short_sim(dir), logs, "next");
  EXPECT_EQ(finish(next), 0) << read_text(next.err);
  EXPECT_NE(read_text(next.err).find("took over the lock left by PID " + std::to_string(first.pid)),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(FolderLock::FILE_NAME))));
}

TEST(OneGamePerFolder, ThreeIdleSimsAtOnceLetExactlyOneRun) {
  TempDir dir, logs;
  std::vector<Process> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(start(long_sim(dir), logs, "sim" + std::to_string(i)));
  // The two that lose end at once, however slowly a busy machine starts them; the one that
  // won plays on until it is killed.
  std::vector<std::optional<int>> statuses(runs.size());
  const auto ended = [&statuses] {
    return std::count_if(statuses.begin(), statuses.end(),
                         [](const auto& s) { return s.has_value(); });
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ended() < 2 && std::chrono::steady_clock::now() < until) {
    for (std::size_t i = 0; i < runs.size(); ++i)
      if (!statuses[i]) statuses[i] = exited(runs[i]);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (statuses[i]) continue;
    kill_hard(runs[i]);
    statuses[i] = -1;
  }
  int refused = 0;
  const Process* holder = nullptr;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Process& p = runs[i];
    const int status = *statuses[i];
    if (status == 2) {
      ++refused;
      EXPECT_NE(read_text(p.err).find("is in use by PID"), std::string::npos);
    } else {
      EXPECT_EQ(status, -1) << "still running, so killed";
      holder = &p;
    }
  }
  EXPECT_EQ(refused, 2);
  ASSERT_NE(holder, nullptr);
  for (const Process& p : runs) EXPECT_EQ(read_text(p.err).find("保存失败"), std::string::npos);
  // Temp files carry their writer's PID: no two writers ever share one.
  const Process next = start(short_sim(dir), logs, "next");
  EXPECT_EQ(finish(next), 0) << read_text(next.err);
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    EXPECT_FALSE(e.path().string().ends_with(".tmp")) << e.path();
}

#ifdef IDLE_HERO_BINARY
TEST(OneGamePerFolder, WindowAndIdleSimAndSecondWindowOnOneFolder) {
  TempDir dir, logs;
  const Process window = start(
      {IDLE_HERO_BINARY, "--data-dir", dir.path.string(), "--frame-stats", "60"}, logs, "window");
  ASSERT_GT(window.pid, 0);
  ASSERT_TRUE(holds(dir, window.pid));

  const Process sim = start(short_sim(dir), logs, "sim");
  EXPECT_EQ(finish(sim), 2);
  EXPECT_NE(read_text(sim.err).find("(idle-hero)"), std::string::npos) << read_text(sim.err);

  const Process second = start(
      {IDLE_HERO_BINARY, "--data-dir", dir.path.string(), "--frame-stats", "60"}, logs, "second");
  EXPECT_EQ(finish(second, 20), 2);
  EXPECT_NE(read_text(second.err).find("游戏已在运行"), std::string::npos) << read_text(second.err);
  // It brought nothing up: no frames were played.
  EXPECT_EQ(read_text(second.out).find("frames "), std::string::npos);

  // The other way round: the window refuses a folder idle-sim holds.
  kill_hard(window);
  const Process holder = start(long_sim(dir), logs, "holder");
  ASSERT_TRUE(holds(dir, holder.pid));
  const Process late = start(
      {IDLE_HERO_BINARY, "--data-dir", dir.path.string(), "--frame-stats", "60"}, logs, "late");
  EXPECT_EQ(finish(late, 20), 2);
  EXPECT_NE(read_text(late.err).find("(idle-sim)"), std::string::npos);
  kill_hard(holder);
}
#endif

}  // namespace
}  // namespace idle
