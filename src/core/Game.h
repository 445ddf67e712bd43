// The composition root: one of each service, plus the scheduler, the random source and
// the clock they share. No globals: a test builds as many games as it likes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/Color.h"
#include "core/Palette.h"
#include "core/achievements/Achievements.h"
#include "core/automation/AutoBattle.h"
#include "core/automation/Automation.h"
#include "core/battle/BattleManager.h"
#include "core/battle/BattleSystem.h"
#include "core/battle/FightServices.h"
#include "core/battle/FightState.h"
#include "core/battle/ProgressSystem.h"
#include "core/challenges/DungeonSystem.h"
#include "core/challenges/TowerSystem.h"
#include "core/feedback/DisplaySettings.h"
#include "core/feedback/Feedback.h"
#include "core/feedback/GlobalInfo.h"
#include "core/feedback/MessageBar.h"
#include "core/feedback/Notices.h"
#include "core/feedback/Tips.h"
#include "core/feedback/ToastSystem.h"
#include "core/growth/PetEggs.h"
#include "core/growth/PetSystem.h"
#include "core/growth/RebirthSystem.h"
#include "core/growth/RecycleSystem.h"
#include "core/growth/RenameSystem.h"
#include "core/growth/TemperSystem.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"
#include "core/items/ItemActions.h"
#include "core/items/Refining.h"
#include "core/items/Shop.h"
#include "core/items/Warehouse.h"
#include "core/offline/OfflineProgress.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveSystem.h"
#include "core/stats/Statistics.h"
#include "platform/Clock.h"
#include "platform/Rng.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

// How Game::open reads the save folder.
struct OpenOptions {
  // The window reads the file at the end of its first frame, before the main screen
  // builds, and always saves every 10 seconds; idle-sim and the benches read it at once
  // and choose.
  bool load_now = false;
  bool auto_save = true;  // with load_now: the 10-second auto-save
  // With load_now: runs once the file is read, before the auto-save and the snapshots
  // start (idle-sim moves its clock to the end of the time away here).
  std::function<void()> after_load;
};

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

 private:
  // Declared first: the hero draws its player number while being built.
  std::unique_ptr<Rng> rng_;
  std::unique_ptr<Clock> clock_;
  ClockSwitch clock_switch_;  // what the services read: clock_, or the override
  bool echo_log_;
  bool started_ = false;

 public:
  Scheduler scheduler;

  // The services, in start-up order, each handed the few others it uses: the player's
  // feedback first (every service may tell from its first moment), then the hero draws
  // its number and resets, the foe spawns at level 1, then the fight, the progress and
  // the rest.
  ToastSystem toasts;
  GlobalInfo info;
  MessageBar messages;
  Feedback feedback;  // the toasts, the message bar and the redraw request, for services
  PlayerData player;
  MonsterData monster;
  Warehouse warehouse;  // the one inventory; exists for the whole run
  BattleManager battle_manager;
  FightState fight;  // what the fight is doing; every entry asks it
  AutoBattle auto_battle;
  BattleSystem battle;
  ProgressSystem progress;
  DungeonSystem dungeon;
  TowerSystem tower;
  PetSystem pets;
  RebirthSystem rebirth;
  TemperSystem temper;
  RecycleSystem recycle;
  RenameSystem rename;
  Automation automation;
  DisplaySettings display;     // how figures are written
  Statistics statistics;       // counts what the services above announce
  Achievements achievements;   // goals over the statistics and the hero
  PetEggs::Hatchery hatchery;  // what hatching an egg touches
  ItemActions item_actions;    // equip, enhance, decompose and use warehouse entries
  Refining refining;           // an equipment piece's affixes washed again
  Shop shop;                   // diamonds spent on goods
  OfflineProgress offline;
  SaveSystem save;           // loading applies the file to every service above
  SaveManager save_manager;  // snapshots, restore, export and import over the save
  Notices notices;           // listens to the services above
  Tips tips;                 // the one-time tips; listens to the services above

  Rng& rng() { return *rng_; }
  // The game's clock: the system's (or a test's), or the replay's while the time away is
  // played again.
  Clock& clock() { return clock_switch_.current(); }
  void set_clock_override(Clock* clock) { clock_switch_.set_override(clock); }

  // Toasts, the info line and the message bar's notifications stay quiet while nobody
  // watches (the replay of the time away); the message bar still keeps its last lines,
  // and tips wait for the end of the quiet.
  void set_feedback_quiet(bool quiet);

  // A log line, "[Service] text": written to stdout and announced to listeners (traces).
  void log(std::string_view line);
  Signal<const std::string&> logged;

  // The start-up of every program that plays (the window, idle-sim, the benches): the
  // save folder set, its file read, the auto-save and the snapshots and restore points in
  // backups/ started. Then play begins: OfflineProgress::start_game(), or start().
  void open(std::string data_dir, OpenOptions options = {});

  // What the main screen does for the core at start-up: restore the toggles, then start the
  // main-stage fight. Once per game; later calls do nothing.
  void start();
  bool started() const { return started_; }
  // The same steps again for a game loaded into the running one (a restore or an import).
  void begin_play();

  Warehouse& get_warehouse() { return warehouse; }

  // A figure as the player chose to see it ("完整" or "万/亿").
  std::string num(std::int64_t n) const { return display.num(n); }

  // A message-bar line.
  void add_danmaku(std::string_view text, Color color = palette::MESSAGE_GREEN);

  // Asks every view to redraw what it shows; the automatic-rebirth check runs at this
  // moment too, after the views' redraw.
  void force_refresh_ui();

  // Writes the save file (the rename and the automation toggles save at once).
  void save_game();
  Signal<> ui_refresh_requested;

 private:
  // What the services are built with (references to members built before or after them).
  FightServices fight_services();
  LogFn log_fn();
  // The dungeon and the tower grant pet eggs.
  void connect_egg_sources();
};

}  // namespace idle
