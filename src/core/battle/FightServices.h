// What the fight and its runs work with: the time and the random source, the fight's
// state and its two sides, the loop, where drops go and what the player is told. The
// battle, the dungeon and the tower get these, each with the few extra services it needs.
#pragma once

#include <functional>
#include <string_view>

namespace idle {

class BattleManager;
class Clock;
class DisplaySettings;
class FightState;
class MessageBar;
class MonsterData;
class PlayerData;
class Rng;
class Scheduler;
class Statistics;
class ToastSystem;
class Warehouse;

struct FightServices {
  Scheduler& scheduler;
  Rng& rng;
  const Clock& clock;  // the game's, or the replay's while the time away is played
  FightState& fight;
  PlayerData& hero;
  MonsterData& foe;
  BattleManager& battle_manager;
  Warehouse& warehouse;
  Statistics& statistics;
  ToastSystem& toasts;
  MessageBar& messages;
  const DisplaySettings& display;
};

// A log line, "[Service] text".
using LogFn = std::function<void(std::string_view)>;

}  // namespace idle
