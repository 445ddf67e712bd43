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
      fight(*this),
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
      statistics(*this),
      achievements(scheduler, statistics, player, pets, warehouse, toasts, messages,
                   [this] { return clock().now(); }),
      offline(*this),
      save(*this),
      save_manager(*this),
      notices(*this) {
  PetEggs::connect_sources(*this);
  statistics.connect_sources();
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
  if (started_) return;
  started_ = true;
  begin_play();
}

void Game::begin_play() {
  // The toggles first: an automatic challenge whose time ran out while the game was
  // closed must not fight the first iteration.
  automation.restore();
  fight.enter(FightPhase::main);
  battle_manager.start_battle(std::string(BattleManager::MODE_MAIN));
}

void Game::set_feedback_quiet(bool quiet) {
  toasts.set_quiet(quiet);
  info.set_quiet(quiet);
  messages.set_quiet(quiet);
}

void Game::add_danmaku(std::string_view text, Color color) { messages.add(text, color); }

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
