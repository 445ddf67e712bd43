// A Game for tests: scripted or seeded random numbers, a fake clock, a temp data folder,
// frame stepping, and what the player was told (toasts, message-bar lines, info line, log).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/Game.h"

namespace idle {
// Phases and modes print by name in failed expectations.
inline void PrintTo(FightPhase phase, std::ostream* os) { *os << FightState::name(phase); }
}  // namespace idle

namespace idle::test {

// The battle loop's own bookkeeping, for the tests of the loop itself: its generation and
// its attack timers.
class BattleManagerInsides {
 public:
  explicit BattleManagerInsides(const BattleManager& bm) : bm_(bm) {}
  std::int64_t loop_id() const { return bm_._battle_loop_id; }
  double player_timer() const { return bm_._player_timer; }
  double monster_timer() const { return bm_._monster_timer; }

 private:
  const BattleManager& bm_;
};

enum class RngKind { scripted, seeded };

class TestGame {
 public:
  static constexpr double FRAME = 1.0 / 60.0;

  explicit TestGame(RngKind kind = RngKind::scripted, std::uint32_t seed = 1) {
    GameOptions o;
    o.seed = seed;
    if (kind == RngKind::scripted) {
      auto r = std::make_unique<ScriptedRng>(seed);
      rng = r.get();
      o.rng = std::move(r);
    }
    auto c = std::make_unique<FakeClock>();
    clock = c.get();
    o.clock = std::move(c);
    o.echo_log = false;
    game_ = std::make_unique<Game>(std::move(o));
    // The one-time tips add their lines to what the player is told; the tests of other
    // rules read those lines exactly, so the tips' own tests switch them on.
    game_->tips.set_enabled(false);
    log_conn_ = game_->logged.connect([this](const std::string& l) { log_lines.push_back(l); });
    msg_conn_ = game_->messages.changed.connect([this] {
      if (!game_->messages.lines().empty()) posted.push_back(game_->messages.lines().back());
    });
    std::string tmpl = (std::filesystem::temp_directory_path() / "idle-test-XXXXXX").string();
    if (mkdtemp(tmpl.data())) data_dir = tmpl;
    // Clicks that save (toggles, renaming) write here, never into the working folder.
    if (!data_dir.empty()) game_->save.set_data_dir(data_dir);
  }
  ~TestGame() {
    log_conn_.disconnect();
    msg_conn_.disconnect();
    game_.reset();
    std::error_code ec;
    if (!data_dir.empty()) std::filesystem::remove_all(data_dir, ec);
  }
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  Game& game() { return *game_; }
  Game* operator->() { return game_.get(); }

  // Frames of 1/60 s each, like the app at 60 Hz; the fake clock follows.
  void run_frames(int n) {
    for (int i = 0; i < n; ++i) {
      game_->scheduler.tick(FRAME);
      clock->advance(FRAME);
    }
  }
  void run_seconds(double s) { run_frames(static_cast<int>(std::lround(s * 60.0))); }
  // Frames until `done()` holds (checked before each frame), at most max_frames; true if it held.
  template <class Pred>
  bool run_until(Pred done, int max_frames = 60 * 600) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      run_frames(1);
    }
    return done();
  }

  // Toast texts shown so far, oldest first ("main\nsub" when there is a second line).
  std::vector<std::string> toast_texts() const {
    std::vector<std::string> out;
    for (const auto& t : game_->toasts.history()) out.push_back(t.text);
    return out;
  }
  // Message-bar lines now held, oldest first.
  std::vector<std::string> message_texts() const {
    std::vector<std::string> out;
    for (const auto& l : game_->messages.lines()) out.push_back(l.text);
    return out;
  }
  const std::string& info_text() const { return game_->info.text(); }
  // The first posted line with this text, or null. Drops post their own lines between the
  // kill's, so tests look lines up instead of counting from the end.
  const MessageLine* find_posted(const std::string& text) const {
    for (const auto& l : posted)
      if (l.text == text) return &l;
    return nullptr;
  }
  // True when these lines were posted in this order (other lines may come between).
  bool posted_in_order(std::initializer_list<std::string> texts) const {
    auto it = texts.begin();
    for (const auto& l : posted)
      if (it != texts.end() && l.text == *it) ++it;
    return it == texts.end();
  }
  std::vector<std::string> posted_texts() const {
    std::vector<std::string> out;
    for (const auto& l : posted) out.push_back(l.text);
    return out;
  }

  ScriptedRng* rng = nullptr;  // null for a seeded game
  FakeClock* clock = nullptr;
  std::string data_dir;
  std::vector<std::string> log_lines;
  std::vector<MessageLine> posted;  // every message-bar line posted, oldest first

 private:
  std::unique_ptr<Game> game_;
  Connection log_conn_;
  Connection msg_conn_;
};

}  // namespace idle::test
