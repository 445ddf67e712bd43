// The fight's state: its phases, the answer every entry gets in each of them, and the one
// transition.
#include "core/battle/FightState.h"

#include <array>

#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"

namespace idle {

namespace {

using P = FightPhase;

// What an entry gets in a phase.
enum class Answer : std::uint8_t {
  ok,
  wait,          // refused without a word: it comes back by itself (automation)
  in_dungeon,    // "已在副本中"
  in_tower,      // "已在千层塔中"
  in_boss,       // "BOSS战进行中"
  hero_down,     // "复活中" / "请稍候"
  rebirth,       // "转生中" / "请稍候"
  no_wash,       // "副本中不可洗点"
  not_climbing,  // refused without a toast: the tower logs it, its button is hidden
};

using A = Answer;

// Rows: FightEntry; columns: FightPhase, in declaration order:
//          idle   main   boss      down       reviving   dungeon     d.exit      tower     t.exit
//          rebirth
constexpr std::array<std::array<Answer, FIGHT_PHASE_COUNT>, FIGHT_ENTRY_COUNT> TABLE{{
    // challenge_boss: a run or its hand-back holds the foe; the challenge waits for the hero.
    {A::ok, A::ok, A::in_boss, A::hero_down, A::hero_down, A::in_dungeon, A::in_dungeon,
     A::in_tower, A::in_tower, A::rebirth},
    // auto_challenge: only on the main stage; the loop's hand-over comes back to it there.
    {A::ok, A::ok, A::wait, A::wait, A::wait, A::wait, A::wait, A::wait, A::wait, A::wait},
    // enter_dungeon: abandons a boss fight or a pending revival; begins inside a hand-back.
    {A::ok, A::ok, A::ok, A::ok, A::ok, A::in_dungeon, A::ok, A::in_tower, A::ok, A::rebirth},
    // dungeon_scan: settles at the main stage's level, whatever holds the foe.
    {A::ok, A::ok, A::ok, A::ok, A::ok, A::in_dungeon, A::ok, A::in_tower, A::ok, A::rebirth},
    // enter_tower
    {A::ok, A::ok, A::ok, A::ok, A::ok, A::in_dungeon, A::ok, A::in_tower, A::ok, A::rebirth},
    // tower_scan
    {A::ok, A::ok, A::ok, A::ok, A::ok, A::in_dungeon, A::ok, A::in_tower, A::ok, A::rebirth},
    // tower_reset
    {A::ok, A::ok, A::ok, A::ok, A::ok, A::in_dungeon, A::ok, A::in_tower, A::ok, A::rebirth},
    // exit_tower: only during a climb.
    {A::not_climbing, A::not_climbing, A::not_climbing, A::not_climbing, A::not_climbing,
     A::not_climbing, A::not_climbing, A::ok, A::not_climbing, A::not_climbing},
    // auto_rebirth: never inside a run, nor over a fallen hero; a hand-back gives way to it.
    {A::ok, A::ok, A::ok, A::wait, A::wait, A::wait, A::ok, A::wait, A::ok, A::wait},
    // confirm_rebirth: breaks off a run; waits for a fallen hero.
    {A::ok, A::ok, A::ok, A::hero_down, A::hero_down, A::ok, A::ok, A::ok, A::ok, A::rebirth},
    // reset_points
    {A::ok, A::ok, A::ok, A::ok, A::ok, A::no_wash, A::ok, A::ok, A::ok, A::rebirth},
}};

ActionResult answer(Answer a) {
  switch (a) {
    case A::ok:
      return ActionResult::success(ToastKind::none, {});
    case A::wait:
    case A::not_climbing:
      return {};
    case A::in_dungeon:
      return ActionResult::refuse(ToastKind::info, "已在副本中");
    case A::in_tower:
      return ActionResult::refuse(ToastKind::info, "已在千层塔中");
    case A::in_boss:
      return ActionResult::refuse(ToastKind::info, "BOSS战进行中");
    case A::hero_down:
      return ActionResult::refuse(ToastKind::info, "复活中", "请稍候");
    case A::rebirth:
      return ActionResult::refuse(ToastKind::info, "转生中", "请稍候");
    case A::no_wash:
      return ActionResult::refuse(ToastKind::error, "副本中不可洗点");
  }
  return {};
}

}  // namespace

FightState::FightState(PlayerData& hero, MonsterData& foe, ToastSystem& toasts)
    : hero_(hero), foe_(foe), toasts_(toasts) {
  // The hero falls inside the foe's blow; the screens learn of it at once.
  hp_watch_ = hero_.hp_changed.connect([this](std::int64_t, std::int64_t) { _on_hero_hp(); });
}

FightPhase FightState::state() const {
  const bool main_stage = phase_ == P::main || phase_ == P::boss;
  return main_stage && hero_.is_dead() ? P::hero_down : phase_;
}

ActionResult FightState::check(FightEntry entry) const {
  return answer(TABLE[static_cast<std::size_t>(entry)][static_cast<std::size_t>(state())]);
}

bool FightState::admit(FightEntry entry) { return show_toast(toasts_, check(entry)).ok; }

void FightState::enter(FightPhase to) {
  if (to == P::hero_down || to == phase_) return;  // hero_down follows the hero's HP
  previous_ = phase_;
  phase_ = to;
  ++serial_;
  hero_was_down_ = state() == P::hero_down;
  changed.emit();
}

void FightState::_on_hero_hp() {
  const bool down = state() == P::hero_down;
  if (down == hero_was_down_) return;
  hero_was_down_ = down;
  changed.emit();
}

bool FightState::run_owns_foe() const {
  // A rebirth that broke off a run leaves the run's foe loaded until its second frame.
  return phase_ == P::dungeon || phase_ == P::dungeon_exit || phase_ == P::tower ||
         phase_ == P::tower_exit || phase_ == P::rebirth;
}

std::int64_t FightState::stage_level() const {
  const MonsterData& m = foe_;
  if (!run_owns_foe()) return m.level;
  if (m.normal_level > 0) return m.normal_level;
  // Without a remembered level the tower hands back at level 1; the dungeon's foes (and
  // the foe of a rebirth begun on the main stage) stand at the stage level.
  return phase_ == P::tower || phase_ == P::tower_exit ? 1 : m.level;
}

void FightState::on_game_loaded() {
  if (run_owns_foe()) enter(P::idle);
}

const char* FightState::name(FightPhase phase) {
  constexpr std::array<const char*, FIGHT_PHASE_COUNT> NAMES{
      "idle",    "main",         "boss",  "hero_down",  "reviving",
      "dungeon", "dungeon_exit", "tower", "tower_exit", "rebirth"};
  return NAMES[static_cast<std::size_t>(phase)];
}

const char* FightState::name(FightEntry entry) {
  constexpr std::array<const char*, FIGHT_ENTRY_COUNT> NAMES{
      "challenge_boss", "auto_challenge",  "enter_dungeon", "dungeon_scan",
      "enter_tower",    "tower_scan",      "tower_reset",   "exit_tower",
      "auto_rebirth",   "confirm_rebirth", "reset_points"};
  return NAMES[static_cast<std::size_t>(entry)];
}

}  // namespace idle
