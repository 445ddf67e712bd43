#include "core/Game.h"

#include "core/growth/PetEggs.h"
#include "platform/Numbers.h"

#include <cstdio>
#include <utility>

namespace idle {

Game::Game(GameOptions options)
    : rng_(options.rng ? std::move(options.rng) : std::make_unique<SeededRng>(options.seed)),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      clock_switch_(*clock_),
      echo_log_(options.echo_log),
      toasts(scheduler),
      info(scheduler),
      feedback{toasts, messages, [this] { force_refresh_ui(); }},
      player(*this),
      monster(*this),
      warehouse(player, feedback),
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
      pets(player, log_fn()),
      rebirth({scheduler, player, monster, warehouse, battle_manager, fight, auto_battle, progress,
               dungeon, tower, feedback}),
      temper(player, warehouse, toasts),
      recycle(player, feedback),
      rename(player, feedback, save),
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
      statistics({scheduler, player, monster, battle, progress, dungeon, tower, rebirth, pets}),
      achievements(scheduler, statistics, player, pets, warehouse, toasts, messages,
                   [this] { return clock().now(); }),
      hatchery{warehouse, pets, toasts},
      item_actions(player, warehouse, statistics, feedback, hatchery),
      refining(player, warehouse, toasts, rng()),
      shop(player, warehouse, feedback),
      offline({.scheduler = scheduler,
               .save = save,
               .save_manager = save_manager,
               .clock = clock_switch_,
               .statistics = statistics,
               .automation = automation,
               .tally = {player, monster, warehouse, battle, battle_manager, rebirth, pets,
                         achievements},
               .start = [this] { start(); },
               .set_feedback_quiet = [this](bool quiet) { set_feedback_quiet(quiet); },
               .log = log_fn()}),
      save(*this),
      save_manager(*this),
      notices({scheduler, warehouse, battle, progress, rebirth, fight, monster, save, messages}),
      tips({.warehouse = warehouse,
            .save = save,
            .automation = automation,
            .notices = notices,
            .hero = player,
            .rebirth = rebirth,
            .pets = pets,
            .statistics = statistics,
            .messages = messages}) {
  connect_egg_sources();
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

void Game::connect_egg_sources() {
  // A completed dungeon run draws once below 0.25, after every draw of its last kill; a
  // sweep of n runs batch-rounds 0.25 x n after the sweep's draws; the first clear of
  // every 100th tower floor grants its egg without a draw. The connections live as long
  // as the signals, that is as long as the game.
  dungeon.dungeon_completed.connect([this] {
    if (rng().probability(PetEggs::DUNGEON_EGG_CHANCE))
      PetEggs::grant(warehouse, messages, PetEggs::PURPLE, 1);
  });
  dungeon.dungeon_scanned.connect([this](const DungeonScanReward& reward) {
    const std::int64_t n =
        batch_round(PetEggs::DUNGEON_EGG_CHANCE * static_cast<double>(reward.runs), rng());
    PetEggs::grant(warehouse, messages, PetEggs::PURPLE, n);
  });
  tower.floor_cleared.connect([this](std::int64_t floor) {
    // Every floor of a climb is a new record; the test keeps it to first clears anyway.
    if (floor != tower.highest_floor()) return;
    if (const char* egg = PetEggs::tower_egg_for_floor(floor))
      PetEggs::grant(warehouse, messages, egg, 1);
  });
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

void Game::open(std::string data_dir, OpenOptions options) {
  save.set_data_dir(std::move(data_dir));
  if (options.load_now) {
    save.load_game();
    if (options.after_load) options.after_load();
    if (options.auto_save) save.start_auto_save();
  } else {
    save.start();  // the auto-save now, the file at the end of the next frame
  }
  save_manager.start();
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

}  // namespace idle
