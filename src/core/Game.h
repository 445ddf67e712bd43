// The composition root: one of each service, plus the scheduler, the random source and
// the clock they share. No globals: a test builds as many games as it likes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/automation/AutoBattle.h"
#include "core/automation/Automation.h"
#include "core/battle/BattleManager.h"
#include "core/battle/BattleSystem.h"
#include "core/Color.h"
#include "core/challenges/DungeonSystem.h"
#include "core/feedback/GlobalInfo.h"
#include "core/feedback/MessageBar.h"
#include "core/hero/MonsterData.h"
#include "core/growth/PetSystem.h"
#include "core/hero/PlayerData.h"
#include "core/battle/ProgressSystem.h"
#include "core/growth/RebirthSystem.h"
#include "core/growth/RecycleSystem.h"
#include "core/growth/RenameSystem.h"
#include "core/save/SaveSystem.h"
#include "core/growth/TemperSystem.h"
#include "core/feedback/ToastSystem.h"
#include "core/challenges/TowerSystem.h"
#include "core/items/Warehouse.h"
#include "platform/Clock.h"
#include "platform/Rng.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"
#include "core/feedback/Notices.h"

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

 private:
  // Declared first: the hero draws its player number while being built.
  std::unique_ptr<Rng> rng_;
  std::unique_ptr<Clock> clock_;
  bool echo_log_;

 public:
  Scheduler scheduler;

  // The services, in start-up order: the hero draws its number and resets, the foe spawns
  // at level 1, then the fight, the progress and the rest.
  PlayerData player;
  MonsterData monster;
  Warehouse warehouse;  // the one inventory; exists for the whole run
  BattleManager battle_manager;
  AutoBattle auto_battle;
  BattleSystem battle;
  ProgressSystem progress;
  DungeonSystem dungeon;
  TowerSystem tower;
  PetSystem pets;
  ToastSystem toasts;
  GlobalInfo info;
  MessageBar messages;
  RebirthSystem rebirth;
  TemperSystem temper;
  RecycleSystem recycle;
  RenameSystem rename;
  Automation automation;
  SaveSystem save;  // loading applies the file to every service above
  Notices notices;  // listens to the services above

  Rng& rng() { return *rng_; }
  Clock& clock() { return *clock_; }

  // A log line, "[Service] text": written to stdout and announced to listeners (traces).
  void log(std::string_view line);
  Signal<const std::string&> logged;

  // What the main screen does for the core at start-up: start the main-stage fight.
  void start();

  Warehouse& get_warehouse() { return warehouse; }

  // A message-bar line.
  void add_danmaku(std::string text, Color color = {0, 1, 0.53});

  // Asks every view to redraw what it shows, then runs the automatic-rebirth check.
  void force_refresh_ui();

  // Writes the save file (the rename and the automation toggles save at once).
  void save_game();
  Signal<> ui_refresh_requested;

  // Records the screen a service asked for ("battle" closes the others) for views to follow.
  void switch_to_scene(const std::string& name);
  std::string current_scene = "battle";
  Signal<const std::string&> scene_switch_requested;
};

}  // namespace idle
