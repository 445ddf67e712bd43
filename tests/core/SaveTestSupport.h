// A game with a fake clock, a seeded random source and its own temp data folder, for the
// save tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Game.h"

namespace idle::testing_support {

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_text(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

// A temp folder removed at the end of the test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    static int n = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = std::filesystem::temp_directory_path() /
           ("idle_save_" + std::to_string(::getpid()) + "_" + (info ? info->name() : "x") + "_" +
            std::to_string(n++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// One run of the game over a data folder; make another for "the next start".
struct SaveRun {
  explicit SaveRun(const std::string& dir, std::uint32_t seed = 7, double now = 1'800'000'000.0) {
    GameOptions o;
    o.seed = seed;
    auto c = std::make_unique<FakeClock>(now);
    clock = c.get();
    o.clock = std::move(c);
    o.echo_log = false;
    game = std::make_unique<Game>(std::move(o));
    game->logged.connect([this](const std::string& l) { logs.push_back(l); });
    game->save.set_data_dir(dir);
  }
  Game& g() { return *game; }
  void load() { game->save.load_game(); }
  void run_seconds(double s) {
    const int frames = static_cast<int>(s * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
      clock->advance(1.0 / 60.0);
      game->scheduler.tick(1.0 / 60.0);
    }
  }
  bool logged(const std::string& needle) const {
    for (const auto& l : logs)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }

  FakeClock* clock = nullptr;
  std::unique_ptr<Game> game;
  std::vector<std::string> logs;
};

}  // namespace idle::testing_support
