// The game's sound effects: one kind per moment that has a sound, with its file under
// assets/sounds/ and its rank. Rarer moments rank first: when several fall in one frame,
// or the budget of a second is nearly spent, the rarer one is heard.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace idle::ui {

enum class SoundKind : std::uint8_t {
  drop_divine,   // a "神器" piece dropped
  rebirth,       // a rebirth is done
  achievement,   // an achievement reached: nothing plays it until achievements exist
  drop_gold,     // a "金" piece dropped
  boss_won,      // the stage boss is beaten
  hero_falls,    // the hero falls, a boss fight lost included
  boss_appears,  // a stage-boss fight begins
  drop_red,      // a "红" piece dropped
  level_up,      // the hero gains a level
  button,        // a button pressed
  crit,          // the hero's critical hit
  kill,          // a foe dies
  dodge,         // the hero dodges the foe's blow
  hit,           // the hero's ordinary hit
};
inline constexpr int SOUND_KIND_COUNT = 14;

// How often a sound comes, which decides its share of a second's budget.
enum class SoundTier : std::uint8_t {
  rare,     // the big moments: always heard, the budget keeps room for them
  routine,  // level-ups and buttons: several a minute
  fight,    // hits, crits, dodges, kills: several a second
};

struct SoundInfo {
  SoundKind kind;
  std::string_view file;  // under assets/sounds/
  SoundTier tier;
};

// In rank order, rarest first (the enum's order).
inline constexpr std::array<SoundInfo, SOUND_KIND_COUNT> SOUNDS = {{
    {SoundKind::drop_divine, "drop_divine.wav", SoundTier::rare},
    {SoundKind::rebirth, "rebirth.wav", SoundTier::rare},
    {SoundKind::achievement, "achievement.wav", SoundTier::rare},
    {SoundKind::drop_gold, "drop_gold.wav", SoundTier::rare},
    {SoundKind::boss_won, "boss_won.wav", SoundTier::rare},
    {SoundKind::hero_falls, "hero_falls.wav", SoundTier::rare},
    {SoundKind::boss_appears, "boss_appears.wav", SoundTier::rare},
    {SoundKind::drop_red, "drop_red.wav", SoundTier::rare},
    {SoundKind::level_up, "level_up.wav", SoundTier::routine},
    {SoundKind::button, "button.wav", SoundTier::routine},
    {SoundKind::crit, "crit.wav", SoundTier::fight},
    {SoundKind::kill, "kill.wav", SoundTier::fight},
    {SoundKind::dodge, "dodge.wav", SoundTier::fight},
    {SoundKind::hit, "hit.wav", SoundTier::fight},
}};

constexpr int sound_index(SoundKind kind) { return static_cast<int>(kind); }
constexpr const SoundInfo& sound_info(SoundKind kind) {
  return SOUNDS[static_cast<std::size_t>(kind)];
}
// The effect's name: its file without ".wav" ("drop_gold").
constexpr std::string_view sound_name(SoundKind kind) {
  const std::string_view f = sound_info(kind).file;
  return f.substr(0, f.size() - 4);
}

}  // namespace idle::ui
