// Saves written by earlier builds (the fuzzer's seeds, one of them stamped with its
// checksum) keep loading, play on, and write back as they read.
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveTestSupport.h"
#include "core/save/SaveJson.h"

namespace idle {
namespace {

namespace fs = std::filesystem;
using testing_support::read_text;
using testing_support::SaveRun;
using testing_support::TempDir;
using testing_support::write_text;

TEST(SaveCorpus, EverySeedLoadsAndRoundTrips) {
  const fs::path corpus = fs::path(IDLE_SOURCE_DIR) / "fuzz" / "corpus";
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  int seen = 0;
  for (const auto& e : fs::directory_iterator(corpus)) {
    ++seen;
    TempDir dir;
    write_text(dir.file("save_data.json"), read_text(e.path().string()));
    std::string first;
    {
      SaveRun a(dir.path.string());
      a.load();
      EXPECT_EQ(a.g().save.loaded_from(), SaveStore::Source::main) << e.path();
      // Nothing needed repair, and a stamped seed still matches its checksum: the
      // canonical text a checksum covers must not change between versions.
      EXPECT_TRUE(a.g().save.loaded_cleanly()) << e.path();
      a.g().start();
      a.run_seconds(1);
      ASSERT_TRUE(a.g().save.save_game()) << e.path();
      ordered_json s = a.g().save.collect_state();
      s.erase("save_time");
      first = dump_sorted(s);
    }
    // An old file changes once (its stones merge at the next start); from then on a load
    // gives back exactly what was saved.
    std::string second;
    for (int round = 0; round < 2; ++round) {
      SaveRun b(dir.path.string());
      b.load();
      ASSERT_TRUE(b.g().save.save_game());
      ordered_json s = b.g().save.collect_state();
      s.erase("save_time");
      if (round == 0) {
        second = dump_sorted(s);
      } else {
        EXPECT_EQ(dump_sorted(s), second) << e.path();
      }
    }
    EXPECT_EQ(first == second, e.path().filename() != "v6_pets_stones.json") << e.path();
  }
  EXPECT_GE(seen, 3);
}

}  // namespace
}  // namespace idle
