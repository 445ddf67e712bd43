/*
 * Exercises file writing and reading on the real disk, in a folder made anew for each test and
 * deleted after it. Writes go through a temporary file next to the target, so the tests look both
 * at the target's contents and at what happens to that second file.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace idle {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() /
           ("idle_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // A test may have taken away the write permission; without giving it back, the files inside
    // could not be deleted.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(FilesTest, WritesAndReadsBack) {
  const std::string p = path("save.json");
  ASSERT_TRUE(write_file_atomic(p, "{\"a\":1}"));
  ReadResult r = read_file(p, 1024);
  EXPECT_EQ(r.status, ReadStatus::ok);
  EXPECT_EQ(r.data, "{\"a\":1}");
  ASSERT_TRUE(write_file_atomic(p, "second"));
  EXPECT_EQ(read_file(p, 1024).data, "second");
  EXPECT_FALSE(fs::exists(temp_path(p)));
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileIntact) {
  const std::string p = path("save.json");
  ASSERT_TRUE(write_file_atomic(p, "old contents"));
  if (::geteuid() == 0) {
    // Root ignores folder permissions: make the temp file's name a folder instead, so
    // opening it for writing fails the way a full or read-only disk would.
    fs::create_directory(temp_path(p));
  } else {
    // Without write permission no temporary file can be created here, while the old file can still
    // be read for the check below.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  std::string error;
  EXPECT_FALSE(write_file_atomic(p, "new contents", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(read_file(p, 1024).data, "old contents");
}

TEST_F(FilesTest, ReadRefusesMissingAndOversizedFiles) {
  EXPECT_EQ(read_file(path("nope.json"), 1024).status, ReadStatus::missing);
  ASSERT_TRUE(write_file_atomic(path("big.json"), std::string(2048, 'x')));
  // A file over the limit is refused as a whole: the data stays empty instead of holding the first
  // 1024 bytes.
  ReadResult r = read_file(path("big.json"), 1024);
  EXPECT_EQ(r.status, ReadStatus::too_large);
  EXPECT_TRUE(r.data.empty());
  EXPECT_EQ(read_file(dir_.string(), 1024).status, ReadStatus::error);  // a folder
}

TEST_F(FilesTest, KeepsBinaryContentExactly) {
  // The explicit length keeps the zero byte and what follows it; as a C string the data would end
  // after the first letter.
  const std::string data("a\0b\xff\n", 5);
  ASSERT_TRUE(write_file_atomic(path("bin"), data));
  EXPECT_EQ(read_file(path("bin"), 16).data, data);
  EXPECT_TRUE(file_exists(path("bin")));
}

}  // namespace
}  // namespace idle
