#include "core/Game.h"

#include <cstdio>

namespace idle {

Game::Game(GameOptions options)
    : rng_(options.rng ? std::move(options.rng) : std::make_unique<SeededRng>(options.seed)),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      echo_log_(options.echo_log) {}

Game::~Game() {
  // Sequences hold `this` of services; destroy them while every service still lives.
  scheduler.clear();
}

void Game::log(std::string_view line) {
  std::string text(line);
  if (echo_log_) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  }
  logged.emit(text);
}

}  // namespace idle
