// idle-sim's --import and --export, and what a kill -9 at a random moment of a run full of
// snapshots, an import and a restore point leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

#include "HeroSetup.h"
#include "SaveTestSupport.h"
#include "core/save/SaveJson.h"
#include "sim/Simulator.h"

namespace idle {
namespace {

namespace fs = std::filesystem;
using testing_support::read_text;
using testing_support::SaveRun;
using testing_support::TempDir;
using testing_support::write_text;

int sim_status(const std::vector<std::string>& args, std::string* err = nullptr) {
  std::ostringstream out, e;
  const int rc = sim_main(args, out, e);
  if (err) *err = e.str();
  return rc;
}

// A save at the rebirth level in `dir`, and its export text in `file`.
void make_rebirth_ready_save(const std::string& dir, const std::string& file) {
  SaveRun r(dir);
  r.load();
  HeroSetup(r.g().player).level = 100;
  HeroSetup(r.g().player).player_name = "不死鸟";
  r.g().player.recalc_stats();
  ASSERT_TRUE(r.g().save.save_game());
  write_text(file, r.g().save_manager.export_text());
}

TEST(SimSaveTransfer, ExportThenImportCarriesTheGameAndABadFileChangesNothing) {
  TempDir a, b;
  make_rebirth_ready_save(a.path.string(), a.file("seed.txt"));
  ASSERT_EQ(
      sim_status({"--data-dir", a.path.string(), "--seconds", "5", "--export", a.file("out.txt")}),
      0);
  ASSERT_EQ(
      sim_status({"--data-dir", b.path.string(), "--seconds", "0", "--import", a.file("out.txt")}),
      0);
  ParsedSave imported = parse_save_text(read_text(b.file("save_data.json")));
  ASSERT_TRUE(imported.ok);
  EXPECT_EQ(imported.value["player_name"], "不死鸟");
  EXPECT_EQ(imported.value["level"], 100);

  const std::string before = read_text(b.file("save_data.json"));
  write_text(a.file("bad.txt"), read_text(a.file("out.txt")).substr(0, 100));
  std::string err;
  EXPECT_EQ(
      sim_status({"--data-dir", b.path.string(), "--seconds", "0", "--import", a.file("bad.txt")},
                 &err),
      2);
  EXPECT_NE(err.find("存档无效：文本不完整或已损坏"), std::string::npos) << err;
  EXPECT_EQ(read_text(b.file("save_data.json")), before);
}

// How many times the run is killed. Each kill lands in its own slice of the run's length
// (at a random point inside it), so even a few kills spread over the whole run: the
// sanitizers, which make every run many times longer, get a quarter of the kills of an
// optimised build, where the many kills catch the writes' short windows.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr int KILLS = 30;
#else
constexpr int KILLS = 120;
#endif

// A run that imports (restore point, load, save), rebirths (restore point), reaches the
// hourly snapshot and saves, killed at a random moment, over and over in one folder.
TEST(SimSaveTransfer, KillNineAtAnyMomentLeavesTheMainSaveLoadable) {
  TempDir dir;
  const std::string folder = dir.path.string();
  const std::string seed = dir.file("seed.txt");
  make_rebirth_ready_save(folder, seed);
  const std::vector<std::string> args = {"--data-dir", folder,          "--seconds",
                                         "3610",       "--no-autosave", "--import",
                                         seed,         "--do",          "0.5:rebirth"};
  const auto spawn = [&args] {
    const pid_t pid = fork();
    if (pid == 0) _exit(sim_status(args));
    return pid;
  };

  // Two whole runs first: they must succeed, and the shorter sets the range of kill moments
  // (the first of them also pays for cold caches, which would spread the kills too thin).
  int status = 0;
  std::int64_t whole = std::numeric_limits<std::int64_t>::max();
  for (int run = 0; run < 2; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = spawn();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    whole = std::min<std::int64_t>(whole, std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - t0)
                                              .count());
  }

  // The kill moments reach a fifth past the whole run's length: some runs end by themselves.
  std::mt19937 rng(16);
  const std::int64_t slice = whole * 6 / 5 / KILLS;
  std::uniform_int_distribution<std::int64_t> within(0, slice);
  int killed = 0, left_temp = 0;
  for (int i = 0; i < KILLS; ++i) {
    const pid_t pid = spawn();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(i * slice + within(rng)));
    kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) ++killed;

    SaveStore store(folder);
    const SaveStore::Loaded loaded = store.load(0);
    ASSERT_EQ(loaded.source, SaveStore::Source::main) << "run " << i;
    for (const auto& e : fs::directory_iterator(folder + "/backups")) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(".tmp")) {
        ++left_temp;
        continue;
      }
      ASSERT_TRUE(parse_save_text(read_text(e.path().string())).ok) << name;
    }
  }
  // Most runs were cut short; the count says how many kills caught a write half-way.
  EXPECT_GT(killed, KILLS / 2);
  RecordProperty("killed", killed);
  RecordProperty("temp_files_left", left_temp);
  std::printf("kill -9: %d of %d runs killed, %d left a snapshot temp file\n", killed, KILLS,
              left_temp);
}

}  // namespace
}  // namespace idle
