// The composition root: one of each service, plus the scheduler, the random source and
// the clock they share. No globals: a test builds as many games as it likes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Rng.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

struct GameOptions {
  std::uint32_t seed = 1;
  std::unique_ptr<Rng> rng;      // defaults to SeededRng(seed)
  std::unique_ptr<Clock> clock;  // defaults to SystemClock
  bool echo_log = true;          // log lines also go to stdout
};

class Game {
 public:
  explicit Game(GameOptions options = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Scheduler scheduler;

  Rng& rng() { return *rng_; }
  Clock& clock() { return *clock_; }

  // A log line, "[Service] text": written to stdout and announced to listeners (traces).
  void log(std::string_view line);
  Signal<const std::string&> logged;

 private:
  std::unique_ptr<Rng> rng_;
  std::unique_ptr<Clock> clock_;
  bool echo_log_;
};

}  // namespace idle
