// Shared steps of the dungeon and tower tests: scrolls in the warehouse, a kill or a death
// handled by the fight within one frame, a lost boss, and waiting out an exit's hand-back.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "BattleProbe.h"
#include "HeroSetup.h"
#include "TestGame.h"

namespace idle::test {

inline ItemRecord scroll_stack(const std::string& name, std::int64_t n) {
  ItemRecord item;
  item.set("name", name);
  item.set("type", std::string("消耗品"));
  item.set("quality", std::string("紫"));
  item.set("count", n);
  return item;
}

inline void give_dungeon_scrolls(TestGame& tg, std::int64_t n) {
  tg->warehouse.add_item(scroll_stack("副本卷轴", n));
}
inline void give_reset_scrolls(TestGame& tg, std::int64_t n) {
  tg->warehouse.add_item(scroll_stack("塔重置卷", n));
}

// Saves go to the game's own temp folder.
inline void use_temp_save(TestGame& tg) { tg->save.set_data_dir(tg.data_dir); }

// The save file as written last; null when there is none.
inline nlohmann::json saved_file(TestGame& tg) {
  std::ifstream in(tg->save.save_path());
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}
inline std::int64_t saved_int(TestGame& tg, const char* key) {
  const auto j = saved_file(tg);
  return j.is_object() && j.contains(key) ? j[key].get<std::int64_t>() : -99;
}

// The current foe dies; the fight hands the death over in the next frame.
inline void kill_foe(TestGame& tg) {
  FoeSetup(tg->monster).hp = 0;
  tg.run_frames(1);
}

// The hero dies; the fight hands the death over in the next frame.
inline void kill_hero(TestGame& tg) {
  HeroSetup(tg->player).hp = 0;
  tg.run_frames(1);
}

// The stage boss wins: the hero falls during a challenge, handled at once.
inline void lose_boss(TestGame& tg) {
  tg->progress.is_boss_available = true;
  tg->battle.challenge_boss();
  HeroSetup(tg->player).hp = 0;
  BattleProbe::player_died(tg->battle);
  tg.run_frames(1);
}

// Enough frames for an exit's 0.2 s wait and its two frames.
inline void finish_exit(TestGame& tg) { tg.run_frames(16); }

inline bool has_line(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l == text) return true;
  return false;
}

}  // namespace idle::test
