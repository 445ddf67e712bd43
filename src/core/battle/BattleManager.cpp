// The battle loop and its modes.
#include "core/battle/BattleManager.h"

#include <utility>

#include "core/Game.h"

namespace idle {

BattleManager::BattleManager(Game& game) : game_(game) {}

void BattleManager::start_battle(std::string_view mode) {
  // A run cannot be left by asking for the main stage.
  if ((current_mode == MODE_DUNGEON || current_mode == MODE_TOWER) && mode == MODE_MAIN) return;
  // Nor can a late request (the dungeon screen's return, say) start a fight the fight's
  // state no longer holds: the main stage during a revival, a hand-back or a rebirth.
  if (!game_.fight.fits(mode)) return;
  if (is_fighting && current_mode == mode) return;  // the timers run on untouched
  if (is_fighting) {
    stop_battle();
    _start_after_frame(std::string(mode));  // the sequence keeps its own copy
    return;
  }
  _begin(std::string(mode));
}

Sequence BattleManager::_start_after_frame(std::string mode) {
  // The replaced loop gets its frame to notice the stop before the new one fights.
  co_await game_.scheduler.next_frame();
  // A run that began while this start waited keeps the fight, as at the call itself; so
  // does anything else that took the fight over meanwhile.
  if ((current_mode == MODE_DUNGEON || current_mode == MODE_TOWER) && mode == MODE_MAIN) co_return;
  if (!game_.fight.fits(mode)) co_return;
  _begin(mode);
}

void BattleManager::_begin(const std::string& mode) {
  const std::string old_mode = current_mode;
  current_mode = mode;
  is_fighting = true;
  ++_battle_loop_id;
  _player_timer = 0.0;
  _monster_timer = 0.0;
  battle_started.emit(current_mode);
  battle_mode_changed.emit(old_mode, current_mode);
  _battle_loop();
}

void BattleManager::stop_battle() {
  if (!is_fighting) return;
  is_fighting = false;
  ++_battle_loop_id;
  battle_stopped.emit();
}

void BattleManager::force_idle() {
  is_fighting = false;
  current_mode = MODE_IDLE;
  ++_battle_loop_id;
}

Sequence BattleManager::_battle_loop() {
  const std::int64_t my_id = _battle_loop_id;
  auto replaced = [this, my_id] { return !is_fighting || _battle_loop_id != my_id; };
  PlayerData& hero = game_.player;
  MonsterData& foe = game_.monster;
  // The hero's strike interval, worked out again only when the attack speed changes: a
  // division is the costliest step of a frame without a strike.
  double interval_aspd = 0.0, interval = 0.0;

  while (!replaced()) {
    // 1. Boss hand-over: an unlocked boss with automatic challenges on.
    if (game_.progress.is_boss_available && current_mode == MODE_MAIN &&
        game_.auto_battle.is_active() && game_.fight.allows(FightEntry::auto_challenge)) {
      is_fighting = false;
      ++_battle_loop_id;
      game_.battle.auto_challenge_boss();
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
      if (current_mode == MODE_TOWER || current_mode == MODE_DUNGEON) {
        // The run has loaded its next foe. Should it have loaded none, wait a frame rather
        // than spin on the same dead foe inside this one.
        if (foe.is_dead()) co_await game_.scheduler.next_frame();
        continue;
      }
      _player_timer = 0.0;
      _monster_timer = 0.0;
      co_await game_.scheduler.seconds(NEXT_FOE_DELAY);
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
        game_.battle.player_attack_monster();
      }
    }
    // 5. A kill is handled by step 3 within this frame, before the foe could strike.
    if (foe.is_dead()) continue;
    // 6. The foe strikes at most once, once a second.
    _monster_timer += STEP;
    if (_monster_timer >= 1.0 && !hero.is_dead()) {
      _monster_timer -= 1.0;
      game_.battle.monster_attack_player();
    }
    // 7. and 8.
    co_await game_.scheduler.next_frame();
  }
}

void BattleManager::_hand_monster_death() {
  if (current_mode == MODE_DUNGEON) {
    game_.dungeon.on_current_monster_died();
  } else if (current_mode == MODE_TOWER) {
    game_.tower._on_tower_monster_died();
  } else if (current_mode == MODE_BOSS && game_.dungeon.is_in_dungeon()) {
    game_.dungeon.on_current_monster_died();
  } else {
    game_.battle._on_monster_died();
  }
}

void BattleManager::_hand_player_death() {
  if (current_mode == MODE_DUNGEON) {
    game_.dungeon._on_player_died();
    return;
  }
  if (current_mode == MODE_TOWER) {
    is_fighting = false;
    ++_battle_loop_id;
    game_.tower._on_tower_player_died();
    return;
  }
  const std::int64_t id = _battle_loop_id;
  game_.battle._on_player_died();
  // No loop runs now; unless the handler has already moved the fight on, mark it stopped
  // (the mode stays) so that the revival's start_battle is not refused.
  if (is_fighting && _battle_loop_id == id) is_fighting = false;
}

}  // namespace idle
