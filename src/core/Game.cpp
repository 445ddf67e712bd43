#include "core/Game.h"

#include "core/growth/PetEggs.h"

#include <cstdio>
#include <utility>

namespace idle {

Game::Game(GameOptions options)
    : rng_(options.rng ? std::move(options.rng) : std::make_unique<SeededRng>(options.seed)),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      echo_log_(options.echo_log),
      player(*this),
      monster(*this),
      warehouse(*this),
      battle_manager(*this),
      auto_battle(*this),
      battle(*this),
      progress(*this),
      dungeon(*this),
      tower(*this),
      pets(*this),
      toasts(*this),
      info(*this),
      messages(*this),
      rebirth(*this),
      temper(*this),
      recycle(*this),
      rename(*this),
      automation(*this),
      save(*this),
      notices(*this) {
  PetEggs::connect_sources(*this);
}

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

void Game::start() {
  battle_manager.start_battle(std::string(BattleManager::MODE_MAIN));
  automation.restore();
}

void Game::add_danmaku(std::string text, Color color) { messages.add(std::move(text), color); }

void Game::force_refresh_ui() {
  ui_refresh_requested.emit();
  automation._check_auto_rebirth();
}

void Game::save_game() { save.save_game(); }

void Game::switch_to_scene(const std::string& name) {
  current_scene = name;
  scene_switch_requested.emit(current_scene);
}

}  // namespace idle
