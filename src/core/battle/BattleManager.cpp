// The battle loop and its modes.
#include "core/battle/BattleManager.h"

#include "core/automation/AutoBattle.h"
#include "core/battle/BattleSystem.h"
#include "core/battle/FightState.h"
#include "core/battle/ProgressSystem.h"
#include "core/challenges/DungeonSystem.h"
#include "core/challenges/TowerSystem.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"

namespace idle {

BattleManager::BattleManager(const Services& services)
    : s_(services),
      watch_(*this, services.hero, services.foe, services.progress, services.auto_battle) {}

FightPhase BattleManager::mode() const { return mode_of(s_.fight.phase()); }

bool BattleManager::_fits(FightPhase mode) const {
  const FightPhase phase = s_.fight.phase();
  // Before the first fight nothing is owned yet.
  return phase == FightPhase::idle || phase == mode;
}

void BattleManager::start_battle(FightPhase mode) {
  // Only a mode the fight's state holds: a run cannot be left by asking for the main
  // stage, nor can a late request (the dungeon screen's return, say) start the main stage
  // during a revival, a hand-back or a rebirth.
  if (!_fits(mode)) return;
  // The state this loop fights in is still the state: the timers run on untouched.
  if (is_fighting && loop_serial_ == s_.fight.serial()) return;
  if (is_fighting) {
    stop_battle();
    _start_after_frame(mode);
    return;
  }
  _begin(mode);
}

Sequence BattleManager::_start_after_frame(FightPhase mode) {
  // The replaced loop gets its frame to notice the stop before the new one fights.
  co_await s_.scheduler.next_frame();
  // A run that began while this start waited keeps the fight, as at the call itself; so
  // does anything else that took the fight over meanwhile.
  if (!_fits(mode)) co_return;
  _begin(mode);
}

void BattleManager::_begin(FightPhase mode) {
  _start_loop();
  _player_timer = 0.0;
  _monster_timer = 0.0;
  battle_started.emit(mode);
  battle_mode_changed.emit(mode_of(s_.fight.previous()), mode);
  _battle_loop();
}

void BattleManager::stop_battle() {
  if (!is_fighting) return;
  _settle();
  is_fighting = false;
  ++_battle_loop_id;
  battle_stopped.emit();
}

void BattleManager::force_idle() {
  _settle();
  is_fighting = false;
  ++_battle_loop_id;
}

void BattleManager::resume_main() {
  s_.fight.enter(FightPhase::main);
  _start_loop();
  _battle_loop();
}

void BattleManager::_start_loop() {
  _settle();
  is_fighting = true;
  ++_battle_loop_id;
  loop_serial_ = s_.fight.serial();
}

bool BattleManager::_boss_hand_over_due() const {
  const FightState& fight = s_.fight;
  return s_.progress.is_boss_available && fight.phase() == FightPhase::main &&
         s_.auto_battle.is_active() && fight.allows(FightEntry::auto_challenge);
}

bool BattleManager::LoopWatch::woken() const {
  return bm_->_replaced(loop_id) || hero_->is_dead() || foe_->is_dead() || hero_->aspd() != aspd ||
         (progress_->is_boss_available && bm_->_boss_hand_over_due());
}

std::uint64_t BattleManager::_frames_to_sleep(double interval) {
  // Whatever is already due for the next iteration (the foe's blow felled the hero, say).
  if (s_.hero.is_dead() || s_.foe.is_dead() || _boss_hand_over_due()) return 1;
  // The iterations ahead, as the loop would run them, up to the first with a strike. The
  // foe strikes once a second, so this ends within a second's frames.
  constexpr std::uint64_t MOST = 600;
  const bool strikes = s_.hero.aspd() > 0.0;
  double player = _player_timer, monster = _monster_timer;
  for (std::uint64_t n = 1; n < MOST; ++n) {
    const double p = player + STEP;
    const double m = monster + STEP;
    if ((strikes && p >= interval) || m >= 1.0) {
      planned_frames_ = n;
      planned_player_ = player;
      planned_monster_ = monster;
      return n;
    }
    player = p;
    monster = m;
  }
  planned_frames_ = MOST;
  planned_player_ = player;
  planned_monster_ = monster;
  return MOST;
}

void BattleManager::_timers_after(std::uint64_t frames, double& player, double& monster) const {
  if (frames + 1 == planned_frames_) {
    player = planned_player_;
    monster = planned_monster_;
    return;
  }
  player = _player_timer;
  monster = _monster_timer;
  for (std::uint64_t i = 0; i < frames; ++i) {
    player += STEP;
    monster += STEP;
  }
}

void BattleManager::_settle() {
  if (!asleep_) return;
  asleep_ = false;
  _timers_after(watch_.frames_slept(), _player_timer, _monster_timer);
}

Sequence BattleManager::_battle_loop() {
  const std::int64_t my_id = _battle_loop_id;
  auto replaced = [this, my_id] { return _replaced(my_id); };
  PlayerData& hero = s_.hero;
  MonsterData& foe = s_.foe;
  const FightState& fight = s_.fight;
  // The hero's strike interval, worked out again only when the attack speed changes: a
  // division is the costliest step of a frame without a strike.
  double interval_aspd = 0.0, interval = 0.0;

  while (!replaced()) {
    // 1. Boss hand-over: an unlocked boss with automatic challenges on, on the main stage.
    if (_boss_hand_over_due()) {
      is_fighting = false;
      ++_battle_loop_id;
      s_.battle.auto_challenge_boss();
      co_return;
    }
    // 2. The hero's death ends this loop.
    if (hero.is_dead()) {
      _hand_player_death();
      co_return;
    }
    // 3. The foe's death, also the one dealt in this same frame.
    if (foe.is_dead()) {
      _hand_monster_death();
      if (replaced()) co_return;
      if (fight.phase() == FightPhase::tower || fight.phase() == FightPhase::dungeon) {
        // The run has loaded its next foe. Should it have loaded none, wait a frame rather
        // than spin on the same dead foe inside this one.
        if (foe.is_dead()) co_await s_.scheduler.next_frame();
        continue;
      }
      _player_timer = 0.0;
      _monster_timer = 0.0;
      co_await s_.scheduler.seconds(NEXT_FOE_DELAY);
      if (replaced()) co_return;
      foe.spawn(foe.level(), false);
      continue;
    }
    // 4. The hero strikes, possibly several times. A speed that is not positive never
    // strikes (a negative interval would never drain the timer).
    _player_timer += STEP;
    if (hero.aspd() > 0.0) {
      if (hero.aspd() != interval_aspd) {
        interval_aspd = hero.aspd();
        interval = 1.0 / interval_aspd;
      }
      while (_player_timer >= interval && !foe.is_dead()) {
        _player_timer -= interval;
        s_.battle.player_attack_monster();
      }
    }
    // 5. A kill is handled by step 3 within this frame, before the foe could strike.
    if (foe.is_dead()) continue;
    // 6. The foe strikes at most once, once a second.
    _monster_timer += STEP;
    if (_monster_timer >= 1.0 && !hero.is_dead()) {
      _monster_timer -= 1.0;
      s_.battle.monster_attack_player();
    }
    // 7. and 8.: the next iteration. A replaced loop ends at it, as any other loop.
    if (replaced()) {
      co_await s_.scheduler.next_frame();
      continue;
    }
    // Until the next strike every iteration only adds its step to both timers: sleep
    // through them, then add those steps at once.
    if (hero.aspd() > 0.0 && hero.aspd() != interval_aspd) {
      interval_aspd = hero.aspd();
      interval = 1.0 / interval_aspd;
    }
    const std::uint64_t frames = _frames_to_sleep(interval);
    if (frames == 1) {
      co_await s_.scheduler.next_frame();
      continue;
    }
    watch_.loop_id = my_id;
    watch_.aspd = hero.aspd();
    asleep_ = true;
    co_await s_.scheduler.sleep_frames(frames, watch_);
    // A loop replaced meanwhile has had its iterations put into the timers already.
    if (asleep_) {
      asleep_ = false;
      _timers_after(watch_.frames_slept(), _player_timer, _monster_timer);
    }
  }
}

// Deaths go to the mode the fight's state is in: a run's to the run (a boss of the
// dungeon's included), every other to the main stage.
void BattleManager::_hand_monster_death() {
  switch (s_.fight.phase()) {
    case FightPhase::dungeon:
      s_.dungeon.on_current_monster_died();
      break;
    case FightPhase::tower:
      s_.tower._on_tower_monster_died();
      break;
    default:
      s_.battle._on_monster_died();
      break;
  }
}

void BattleManager::_hand_player_death() {
  switch (s_.fight.phase()) {
    case FightPhase::dungeon:
      s_.dungeon._on_player_died();
      return;
    case FightPhase::tower:
      is_fighting = false;
      ++_battle_loop_id;
      s_.tower._on_tower_player_died();
      return;
    default:
      break;
  }
  const std::int64_t id = _battle_loop_id;
  s_.battle._on_player_died();
  // No loop runs now; unless the handler has already moved the fight on, mark it stopped
  // (the mode stays) so that the revival's start_battle is not refused.
  if (is_fighting && _battle_loop_id == id) is_fighting = false;
}

}  // namespace idle
