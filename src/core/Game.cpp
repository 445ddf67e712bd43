#include "core/Game.h"

#include "core/growth/PetEggs.h"

#include <cstdio>
#include <utility>

namespace idle {

Game::Game(GameOptions options)
    : rng_(options.rng ? std::move(options.rng) : std::make_unique<SeededRng>(options.seed)),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      clock_switch_(*clock_),
      echo_log_(options.echo_log),
      player(*this),
      monster(*this),
      warehouse(*this),
      // The fight's services get references to those built after them; none reads another
      // before the whole game stands.
      battle_manager({.scheduler = scheduler,
                      .fight = fight,
                      .hero = player,
                      .foe = monster,
                      .progress = progress,
                      .auto_battle = auto_battle,
                      .battle = battle,
                      .dungeon = dungeon,
                      .tower = tower}),
      fight(player, monster, toasts),
      battle(fight_services(), {.progress = progress,
                                .auto_battle = auto_battle,
                                .dungeon = dungeon,
                                .force_refresh_ui = [this] { force_refresh_ui(); }}),
      progress({.hero = player,
                .foe = monster,
                .fight = fight,
                .battle_manager = battle_manager,
                .rng = *rng_,
                .messages = messages}),
      dungeon(fight_services(), log_fn()),
      tower(fight_services(), save, log_fn()),
      pets(*this),
      toasts(*this),
      info(*this),
      messages(*this),
      rebirth(*this),
      temper(*this),
      recycle(*this),
      rename(*this),
      automation({.scheduler = scheduler,
                  .clock = clock_switch_,
                  .hero = player,
                  .auto_battle = auto_battle,
                  .fight = fight,
                  .progress = progress,
                  .battle = battle,
                  .rebirth = rebirth,
                  .save = save,
                  .info = info,
                  .toasts = toasts,
                  .messages = messages}),
      statistics(*this),
      achievements(scheduler, statistics, player, pets, warehouse, toasts, messages,
                   [this] { return clock().now(); }),
      offline(*this),
      save(*this),
      save_manager(*this),
      notices(*this),
      tips(*this) {
  PetEggs::connect_sources(*this);
  statistics.connect_sources();
}

FightServices Game::fight_services() {
  return {.scheduler = scheduler,
          .rng = *rng_,
          .clock = clock_switch_,
          .fight = fight,
          .hero = player,
          .foe = monster,
          .battle_manager = battle_manager,
          .warehouse = warehouse,
          .statistics = statistics,
          .toasts = toasts,
          .messages = messages,
          .display = display};
}

LogFn Game::log_fn() {
  return [this](std::string_view line) { log(line); };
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
  battle_manager.start_battle(BattleManager::MODE_MAIN);
}

void Game::set_feedback_quiet(bool quiet) {
  // Tips waiting for the end of the quiet post their lines while the bar is still quiet:
  // the bar then notifies once for all of them.
  tips.set_quiet(quiet);
  toasts.set_quiet(quiet);
  info.set_quiet(quiet);
  messages.set_quiet(quiet);
}

void Game::add_danmaku(std::string_view text, Color color) { messages.add(text, color); }

void Game::force_refresh_ui() {
  ui_refresh_requested.emit();
  // Not on a save half applied: the load's own start runs the check once it is whole.
  if (!save.applying()) automation.check_auto_rebirth();
}

void Game::save_game() { save.save_game(); }

void Game::switch_to_scene(const std::string& name) {
  current_scene = name;
  scene_switch_requested.emit(current_scene);
}

}  // namespace idle
