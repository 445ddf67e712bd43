// The save file on disk: backup, setting aside damaged files, failed and interrupted writes.
#include <gtest/gtest.h>
#include <signal.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/save/SaveStore.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace idle {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void spit(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("idle_store_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    store.set_folder(dir.string());
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> corrupt_files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos)
        out.push_back(e.path().string());
    return out;
  }

  fs::path dir;
  std::vector<std::string> lines;
  SaveStore store{".", [this](std::string_view l) { lines.emplace_back(l); }};
};

TEST_F(SaveStoreTest, MissingFileLoadsNothingAndLeavesNoTrace) {
  const auto r = store.load(1000);
  EXPECT_EQ(r.source, SaveStore::Source::none);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(corrupt_files().empty());
}

TEST_F(SaveStoreTest, EachSaveKeepsThePreviousGoodFileAsBackup) {
  ASSERT_TRUE(store.write(R"({"n":1})"));
  EXPECT_FALSE(fs::exists(store.backup_path()));  // nothing good to keep yet
  ASSERT_TRUE(store.write(R"({"n":2})"));
  EXPECT_EQ(slurp(store.backup_path()), R"({"n":1})");
  ASSERT_TRUE(store.write(R"({"n":3})"));
  EXPECT_EQ(slurp(store.path()), R"({"n":3})");
  EXPECT_EQ(slurp(store.backup_path()), R"({"n":2})");

  // A fresh run reads the main file.
  SaveStore again(dir.string());
  const auto r = again.load(1000);
  EXPECT_EQ(r.source, SaveStore::Source::main);
  EXPECT_EQ(r.data["n"], 3);
}

TEST_F(SaveStoreTest, DamagedFileIsSetAsideAndTheBackupLoads) {
  spit(store.backup_path(), R"({"n":7})");
  const std::string damaged = std::string(R"({"n":8,"x":)") + std::string(64, '\0');
  spit(store.path(), damaged);

  const auto r = store.load(1234);
  EXPECT_EQ(r.source, SaveStore::Source::backup);
  EXPECT_EQ(r.data["n"], 7);
  const std::string aside = store.path() + ".corrupt-1234";
  EXPECT_EQ(r.moved_to, aside);
  EXPECT_EQ(slurp(aside), damaged);  // kept byte for byte
  EXPECT_FALSE(fs::exists(store.path()));
  bool named_both = false;
  for (const auto& l : lines)
    named_both |= l.find(store.path()) != std::string::npos && l.find(aside) != std::string::npos;
  EXPECT_TRUE(named_both);

  // The first save writes a new main file and leaves the good backup alone.
  ASSERT_TRUE(store.write(R"({"n":9})"));
  EXPECT_EQ(slurp(store.backup_path()), R"({"n":7})");
}

TEST_F(SaveStoreTest, NeitherFileReadableGivesDefaultsAndKeepsBoth) {
  spit(store.path(), "garbage");
  spit(store.backup_path(), "[1,2,3]");
  spit(store.path() + ".corrupt-50", "earlier casualty");
  const auto r = store.load(50);
  EXPECT_EQ(r.source, SaveStore::Source::none);
  EXPECT_EQ(corrupt_files().size(), 3u);
  EXPECT_EQ(slurp(store.path() + ".corrupt-50"), "earlier casualty");
}

TEST_F(SaveStoreTest, HugeFileIsSetAsideWithoutBeingRead) {
  {
    std::ofstream out(store.path(), std::ios::binary);
    out << "{}";
  }
  fs::resize_file(store.path(), std::uintmax_t{3} << 30);  // sparse 3 GiB
  const auto r = store.load(77);
  EXPECT_EQ(r.source, SaveStore::Source::none);
  EXPECT_TRUE(fs::exists(store.path() + ".corrupt-77"));
}

TEST_F(SaveStoreTest, SomethingOtherThanAFileIsSetAsideWithoutOpeningIt) {
  ASSERT_EQ(::mkfifo(store.path().c_str(), 0644), 0);  // opening it would block for ever
  const auto r = store.load(88);
  EXPECT_EQ(r.source, SaveStore::Source::none);
  EXPECT_TRUE(fs::is_fifo(store.path() + ".corrupt-88"));
  EXPECT_TRUE(store.write("{}"));
}

TEST_F(SaveStoreTest, FailedWriteKeepsTheOldFileAndTheNextSaveRetries) {
  ASSERT_TRUE(store.write(R"({"n":1})"));
  // A folder where the temp file must go makes every write fail, even for root.
  fs::create_directory(temp_path(store.path()));
  lines.clear();
  EXPECT_FALSE(store.write(R"({"n":2})"));
  EXPECT_EQ(slurp(store.path()), R"({"n":1})");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "[SaveSystem] 保存失败");

  fs::remove(temp_path(store.path()));
  EXPECT_TRUE(store.write(R"({"n":3})"));
  EXPECT_EQ(slurp(store.path()), R"({"n":3})");
}

TEST_F(SaveStoreTest, FirstSaveCreatesTheDataFolder) {
  SaveStore fresh((dir / "a" / "b").string());
  EXPECT_EQ(fresh.load(1).source, SaveStore::Source::none);
  ASSERT_TRUE(fresh.write("{}"));
  EXPECT_EQ(slurp(fresh.path()), "{}");
}

TEST_F(SaveStoreTest, FolderChecks) {
  EXPECT_TRUE(store.folder_usable());
  SaveStore missing((dir / "nope").string());
  std::string why;
  EXPECT_FALSE(missing.folder_usable(&why));
  EXPECT_FALSE(why.empty());
  spit((dir / "file").string(), "x");
  SaveStore not_a_folder((dir / "file").string());
  EXPECT_FALSE(not_a_folder.folder_usable());
}

// A writer killed at random moments never leaves a file that does not load.
TEST_F(SaveStoreTest, KilledWriterAlwaysLeavesALoadableFile) {
  std::mt19937 rng(42);
  for (int round = 0; round < 25; ++round) {
    // The child says when its first write is done, so that a slow start on a busy machine
    // never lets the kill land before any file exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      SaveStore w(dir.string());
      w.load(0);
      for (int i = 0;; ++i) {
        // Sizes that vary, so a torn write would show as a truncated object.
        std::string text = "{\"i\":" + std::to_string(i) + ",\"pad\":\"" +
                           std::string(static_cast<std::size_t>(i % 50) * 400, 'x') + "\"}";
        w.write(text);
        if (i == 0) {
          const char one = 1;
          (void)!::write(ready[1], &one, 1);
        }
      }
    }
    ::close(ready[1]);
    char one = 0;
    ASSERT_EQ(::read(ready[0], &one, 1), 1);
    ::close(ready[0]);
    ::usleep(1000 + rng() % 20000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    SaveStore reader(dir.string());
    const auto r = reader.load(round);
    EXPECT_NE(r.source, SaveStore::Source::none) << "round " << round;
    EXPECT_TRUE(corrupt_files().empty()) << "round " << round;
  }
}

TEST_F(SaveStoreTest, MissingMainFileLoadsTheBackup) {
  spit(store.backup_path(), R"({"n":7})");
  for (const bool dangling_link : {false, true}) {
    if (dangling_link) {
      ASSERT_EQ(::symlink((dir / "gone").c_str(), store.path().c_str()), 0);
    }
    lines.clear();
    const auto r = store.load(5);
    EXPECT_EQ(r.source, SaveStore::Source::backup) << dangling_link;
    EXPECT_EQ(r.data["n"], 7);
    EXPECT_TRUE(r.clean);
    bool told = false;
    for (const auto& l : lines) told |= l.find("已从备份") != std::string::npos;
    EXPECT_TRUE(told);
  }
  // Two saves later the backup holds the game that was loaded from it, carried on.
  ASSERT_TRUE(store.write(R"({"n":8})"));
  EXPECT_EQ(slurp(store.backup_path()), R"({"n":7})");
  ASSERT_TRUE(store.write(R"({"n":9})"));
  EXPECT_EQ(slurp(store.backup_path()), R"({"n":8})");
}

std::vector<std::string> names_with(const fs::path& dir, const std::string& part) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(part) != std::string::npos)
      out.push_back(e.path().filename().string());
  return out;
}

// A run that did not start from a clean load never overwrites the backup: it is kept
// under its own time the first time a save would replace it.
TEST_F(SaveStoreTest, BackupOfAGameNotLoadedCleanlyIsKeptAside) {
  struct Case {
    const char* name;
    bool repaired;  // loaded, then the game reported repairs
  };
  for (const Case c : {Case{"new game", false}, Case{"repaired load", true}}) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.repaired) spit(store.path(), R"({"n":1})");
    const auto r = store.load(10);
    if (c.repaired) store.mark_repaired();
    EXPECT_FALSE(store.loaded_cleanly()) << c.name;
    // A backup that holds a game (here: one that appeared after loading).
    spit(store.backup_path(), R"({"n":"old game"})");
    ASSERT_TRUE(store.write(R"({"n":2})"));
    EXPECT_EQ(slurp(store.backup_path()), R"({"n":"old game"})") << c.name;
    ASSERT_TRUE(store.write(R"({"n":3})"));
    EXPECT_EQ(slurp(store.backup_path()), R"({"n":2})") << c.name;
    const auto kept = names_with(dir, ".bak-");
    ASSERT_EQ(kept.size(), 1u) << c.name;
    EXPECT_EQ(slurp((dir / kept[0]).string()), R"({"n":"old game"})");
    // Only once per run.
    ASSERT_TRUE(store.write(R"({"n":4})"));
    EXPECT_EQ(names_with(dir, ".bak-").size(), 1u);
    (void)r;
  }
  // A clean load rotates the backup as always.
  fs::remove_all(dir);
  fs::create_directories(dir);
  spit(store.path(), R"({"n":1})");
  spit(store.backup_path(), R"({"n":0})");
  store.load(10);
  EXPECT_TRUE(store.loaded_cleanly());
  ASSERT_TRUE(store.write(R"({"n":2})"));
  EXPECT_EQ(slurp(store.backup_path()), R"({"n":1})");
  EXPECT_TRUE(names_with(dir, ".bak-").empty());
}

TEST_F(SaveStoreTest, ARepairedFileNeverBecomesTheBackup) {
  spit(store.path(), R"({"n":"repaired"})");
  spit(store.backup_path(), R"({"n":"good"})");
  store.load(10);
  store.mark_repaired();
  ASSERT_TRUE(store.write(R"({"n":1})"));
  EXPECT_EQ(slurp(store.backup_path()), R"({"n":"good"})");
}

TEST_F(SaveStoreTest, StaleTempFilesAreRemovedAtStartUp) {
  spit(store.path() + ".tmp", "half a save");
  spit(store.backup_path() + ".tmp", "");
  spit((dir / "other.tmp").string(), "not ours");
  fs::create_directory(dir / "save_data.json.dir.tmp");
  store.load(1);
  EXPECT_FALSE(fs::exists(store.path() + ".tmp"));
  EXPECT_FALSE(fs::exists(store.backup_path() + ".tmp"));
  EXPECT_TRUE(fs::exists(dir / "other.tmp"));
  EXPECT_TRUE(fs::is_directory(dir / "save_data.json.dir.tmp"));
}

// Copies set aside pile up over months (a backup kept at every repaired load, a damaged
// file at every bad start): start-up keeps the newest few of each kind and nothing else.
TEST_F(SaveStoreTest, StartUpKeepsOnlyTheNewestCopiesSetAside) {
  spit(store.path(), R"({"n":1})");
  std::vector<std::string> kept, corrupt;
  for (int i = 0; i < 9; ++i) {
    kept.push_back(store.backup_path() + "-" + std::to_string(1'700'000'000 + i * 100));
    corrupt.push_back(store.path() + ".corrupt-" + std::to_string(1'700'000'000 + i * 100));
  }
  // A second copy of one second sorts after the first of it.
  kept.push_back(kept.back() + "-1");
  for (const auto& f : kept) spit(f, "{}");
  for (const auto& f : corrupt) spit(f, "x");
  const std::vector<std::string> not_ours = {(dir / "save_data.json.bak-notes").string(),
                                             (dir / "notes.corrupt-1").string()};
  for (const auto& f : not_ours) spit(f, "x");

  const auto listed = SaveStore::set_aside_files(dir.string());
  ASSERT_EQ(listed.size(), kept.size() + corrupt.size());
  for (std::size_t i = 1; i < listed.size(); ++i) EXPECT_GE(listed[i - 1].time, listed[i].time);
  store.load(2'000'000'000);
  std::set<std::string> left;
  for (const auto& s : SaveStore::set_aside_files(dir.string())) left.insert(s.path);
  const std::set<std::string> want = {kept[9],    kept[8],    kept[7],    kept[6],    kept[5],
                                      corrupt[8], corrupt[7], corrupt[6], corrupt[5], corrupt[4]};
  EXPECT_EQ(left, want);
  for (const auto& f : not_ours) EXPECT_TRUE(fs::exists(f)) << f;
  EXPECT_TRUE(fs::exists(store.path()));
}

TEST_F(SaveStoreTest, ATextTheLoaderWouldRefuseIsNeverWritten) {
  ASSERT_TRUE(store.write(R"({"n":1})"));
  EXPECT_FALSE(store.write(std::string(MAX_SAVE_BYTES + 1, ' ')));
  EXPECT_EQ(store.last_error(), EFBIG);
  EXPECT_FALSE(store.write(""));
  EXPECT_EQ(slurp(store.path()), R"({"n":1})");
}

}  // namespace
}  // namespace idle

namespace idle {
namespace {

// A save folder that keeps the save elsewhere through a link (a synced folder, a second
// disk): every write lands in the linked file and the link stays a link.
TEST_F(SaveStoreTest, SaveThatIsALinkIsWrittenThroughIt) {
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere / "deeper");
  const std::string target = (elsewhere / "deeper" / "real.json").string();
  spit(target, R"({"n":0})");
  // Two hops, the first one relative.
  fs::create_symlink(target, elsewhere / "hop.json");
  fs::create_symlink("elsewhere/hop.json", store.path());
  ASSERT_EQ(store.load(0).source, SaveStore::Source::main);

  ASSERT_TRUE(store.write(R"({"n":1})"));
  ASSERT_TRUE(store.write(R"({"n":2})"));
  EXPECT_TRUE(fs::is_symlink(store.path()));
  EXPECT_TRUE(fs::is_symlink(elsewhere / "hop.json"));
  EXPECT_EQ(slurp(target), R"({"n":2})");
  // The backup holds the linked file's previous text, as a file of its own.
  EXPECT_FALSE(fs::is_symlink(store.backup_path()));
  EXPECT_EQ(slurp(store.backup_path()), R"({"n":1})");
  for (const auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_FALSE(e.path().string().ends_with(".tmp")) << e.path();
}

TEST(WriteTarget, FollowsLinksAndRefusesALoop) {
  const fs::path d = fs::temp_directory_path() / ("idle_links_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  fs::create_symlink("missing.json", d / "dangling");
  EXPECT_EQ(write_target((d / "dangling").string()), (d / "missing.json").string());
  // A dangling link's target is made, and the link keeps pointing at it.
  ASSERT_TRUE(write_file_atomic((d / "dangling").string(), "x"));
  EXPECT_TRUE(fs::is_symlink(d / "dangling"));
  EXPECT_EQ(slurp((d / "missing.json").string()), "x");
  fs::create_symlink("b", d / "a");
  fs::create_symlink("a", d / "b");
  EXPECT_EQ(write_target((d / "a").string()), "");
  std::string error;
  EXPECT_FALSE(write_file_atomic((d / "a").string(), "y", &error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(d);
}

}  // namespace
}  // namespace idle
