// The one fight: a loop that advances exactly 1/60 s of fight time per frame, lets the hero
// and the foe strike when their timers are due and hands each death to the current mode.
// Between strikes it sleeps: it works out the frame of the next strike and is resumed then,
// or earlier when something it reads changes (a death, the attack speed, the boss with
// automatic challenges, its own replacement); the frames in between add their 1/60 s to
// the timers when it wakes, exactly as running through them one by one would have.
// The mode is the fight's phase, held by FightState alone; this service keeps only whether
// a loop runs and its generation (_battle_loop_id), which every start, stop and hand-over
// raises, so a replaced loop ends itself.
#pragma once

#include <cstdint>

#include "core/battle/FightPhase.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class AutoBattle;
class BattleSystem;
class DungeonSystem;
class FightState;
class MonsterData;
class PlayerData;
class ProgressSystem;
class TowerSystem;

namespace test {
class BattleManagerInsides;
}

class BattleManager {
 public:
  // The battle modes are the phases a loop fights in.
  static constexpr FightPhase MODE_IDLE = FightPhase::idle;
  static constexpr FightPhase MODE_MAIN = FightPhase::main;
  static constexpr FightPhase MODE_BOSS = FightPhase::boss;
  static constexpr FightPhase MODE_DUNGEON = FightPhase::dungeon;
  static constexpr FightPhase MODE_TOWER = FightPhase::tower;
  // Fight time per loop iteration, whatever the real frame time.
  static constexpr double STEP = 1.0 / 60.0;
  static constexpr double NEXT_FOE_DELAY = 0.5;

  // What the loop reads, and the handlers it hands deaths to.
  struct Services {
    Scheduler& scheduler;
    FightState& fight;
    PlayerData& hero;
    MonsterData& foe;
    ProgressSystem& progress;
    AutoBattle& auto_battle;
    BattleSystem& battle;
    DungeonSystem& dungeon;
    TowerSystem& tower;
  };

  explicit BattleManager(const Services& services);

  // The battle mode of a phase: a revival belongs to the main stage, a hand-back to its
  // run, a rebirth to the idle fight it forces.
  static constexpr FightPhase mode_of(FightPhase phase) {
    switch (phase) {
      case FightPhase::hero_down:
      case FightPhase::reviving:
        return MODE_MAIN;
      case FightPhase::dungeon_exit:
        return MODE_DUNGEON;
      case FightPhase::tower_exit:
        return MODE_TOWER;
      case FightPhase::rebirth:
        return MODE_IDLE;
      default:
        return phase;
    }
  }
  // The mode the fight is in (one of the MODE_ values), as the fight's state says.
  FightPhase mode() const;
  // A loop is meant to run.
  bool fighting() const { return is_fighting; }

  // Starts a fight in `mode`. Refused (nothing changes) for a mode the fight's state does
  // not hold (the main stage during a run, a revival, a hand-back or a rebirth) and while
  // a loop already fights the state as it is. When another fight runs, it is stopped and
  // the new one starts one frame later, unless the fight's state has moved on meanwhile;
  // otherwise its first iteration runs inside this call.
  void start_battle(FightPhase mode);
  void stop_battle();
  // Forced idle, the last step before a run or a rebirth takes the fight: no loop runs,
  // under a new generation, so that the caller's own start is never refused. Callers
  // stop_battle() and wait first.
  void force_idle();
  // The hand-back after a dungeon run or a tower climb (after its forced idle): the main
  // stage holds the fight again and its loop starts straight away, the attack timers kept.
  void resume_main();

  Signal<FightPhase> battle_started;  // the mode
  Signal<> battle_stopped;
  Signal<FightPhase, FightPhase> battle_mode_changed;  // (old, new)

 private:
  friend class test::BattleManagerInsides;

  // Whether a fight in `mode` fits the fight's state (anything fits before the first one).
  bool _fits(FightPhase mode) const;
  Sequence _start_after_frame(FightPhase mode);
  void _begin(FightPhase mode);
  void _start_loop();
  Sequence _battle_loop();
  void _hand_monster_death();
  void _hand_player_death();

  // What a sleeping loop would notice in a frame it sleeps through. It is looked at in
  // every such frame, so it holds what it reads one step away.
  class LoopWatch final : public FrameWatch {
   public:
    LoopWatch(const BattleManager& bm, const PlayerData& hero, const MonsterData& foe,
              const ProgressSystem& progress, const AutoBattle& auto_battle)
        : bm_(&bm), hero_(&hero), foe_(&foe), progress_(&progress), auto_(&auto_battle) {}
    bool woken() const override;
    std::int64_t loop_id = 0;
    double aspd = 0.0;

   private:
    const BattleManager* bm_;
    const PlayerData* hero_;
    const MonsterData* foe_;
    const ProgressSystem* progress_;
    const AutoBattle* auto_;
  };

  bool _replaced(std::int64_t loop_id) const { return !is_fighting || _battle_loop_id != loop_id; }
  // The boss hand-over of the loop's first step is due.
  bool _boss_hand_over_due() const;
  // The frames the loop may sleep after this iteration: up to the next strike of either
  // side, 1 when the next iteration has something to do whatever happens.
  std::uint64_t _frames_to_sleep(double interval);
  // The timers as they stand after `frames` iterations without a strike from the ones
  // the loop fell asleep with.
  void _timers_after(std::uint64_t frames, double& player, double& monster) const;
  // Puts the iterations a sleeping loop has been through into the timers, before anyone
  // replaces the loop or reads them.
  void _settle();
  // The timers as they stand now, a sleeping loop's iterations included.
  void _timers_now(double& player, double& monster) const {
    if (asleep_)
      _timers_after(watch_.frames_slept(), player, monster);
    else
      player = _player_timer, monster = _monster_timer;
  }

  Services s_;
  LoopWatch watch_;
  bool asleep_ = false;
  // Where the planned sleep ends: the timers before the iteration it wakes for.
  std::uint64_t planned_frames_ = 0;
  double planned_player_ = 0.0, planned_monster_ = 0.0;
  bool is_fighting = false;
  std::int64_t _battle_loop_id = 0;
  // The fight state's serial under which the running loop began: a loop fights the state
  // it began in, and a transition since then asks for a new one.
  std::uint64_t loop_serial_ = 0;
  double _player_timer = 0.0;
  double _monster_timer = 0.0;
};

}  // namespace idle
