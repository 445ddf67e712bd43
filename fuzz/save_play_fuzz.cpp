// Plays whatever the fuzzer's bytes load as: the bytes are read as the save, the game
// starts from them and plays 2,000 frames (about half a minute) with every headless
// action done once along the way (sweeps, rebirth, temper, recycle, shop, items, pets,
// achievement rewards).
// Run with -timeout: a loaded number that drives a loop without bound shows as a hang.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game.h"
#include "core/items/ItemActions.h"
#include "core/items/Shop.h"
#include "core/save/SaveIntegrity.h"
#include "sim/SimGrowthActions.h"

namespace {

using idle::Game;

void growth(Game& g, std::string name, std::vector<std::string> args = {}) {
  idle::SimAction a;
  a.name = std::move(name);
  a.args = std::move(args);
  a.text = a.name;
  idle::perform_growth_action(g, a, nullptr);
}

std::string first_pet(Game& g) {
  const auto& pets = g.pets.get_all_pets();
  return pets.empty() ? std::string("pet_1") : pets.front().id;
}

// One action per 90 frames, in this order.
const std::vector<std::function<void(Game&)>>& actions() {
  static const std::vector<std::function<void(Game&)>> list = {
      [](Game& g) { g.battle.challenge_boss(); },
      [](Game& g) { g.automation.set_auto_challenge(true); },
      [](Game& g) { g.automation.set_decompose_quality("白", true); },
      [](Game& g) { g.item_actions.toggle_equip(0); },
      [](Game& g) { g.item_actions.enhance(0); },
      [](Game& g) { growth(g, "use", {"0"}); },
      [](Game& g) {
        for (const char* key : {"scroll", "god_stone", "temper_stone", "tower_reset"})
          g.shop.purchase(key, 2);
      },
      [](Game& g) { g.item_actions.decompose_all(); },
      [](Game& g) { g.dungeon.enter_dungeon(); },
      [](Game& g) { g.dungeon.perform_scan(); },
      [](Game& g) { g.tower.enter_tower(); },
      [](Game& g) { g.tower.leave_tower(); },
      [](Game& g) { g.tower.scan_tower(); },
      [](Game& g) { g.tower.reset_scan_count(); },
      [](Game& g) { growth(g, "rebirth"); },
      [](Game& g) {
        growth(g, "rebirth_attr", {"atk", "3"});
      },
      [](Game& g) { growth(g, "rebirth_reset"); },
      [](Game& g) {
        growth(g, "temper", {"atk", "2"});
        growth(g, "temper_all");
      },
      [](Game& g) {
        growth(g, "recycle", {"recycle_atk", "2"});
      },
      [](Game& g) {
        growth(g, "equip_pet", {first_pet(g)});
        growth(g, "unequip_pet");
        growth(g, "equip_pet", {first_pet(g)});
      },
      [](Game& g) { growth(g, "rename", {"新名字"}); },
      [](Game& g) {
        growth(g, "auto_decompose", {"on"});
        growth(g, "auto_rebirth", {"on"});
      },
      [](Game& g) { growth(g, "claim_achievements"); },
  };
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  idle::ParsedSave parsed = idle::parse_save_text(text);
  if (!parsed.ok) return 0;
  idle::verify_save(parsed.value);

  idle::GameOptions o;
  o.seed = 1;
  o.clock = std::make_unique<idle::FakeClock>(1'800'000'000.0);
  o.echo_log = false;
  Game game(std::move(o));
  game.save.apply_state(parsed.value);
  game.start();
  constexpr int FRAMES = 2000;
  constexpr int EVERY = 90;
  const auto& list = actions();
  for (int f = 0; f < FRAMES; ++f) {
    if (f % EVERY == EVERY - 1 && static_cast<std::size_t>(f / EVERY) < list.size())
      list[static_cast<std::size_t>(f / EVERY)](game);
    game.scheduler.tick(1.0 / 60.0);
  }

  // What the game would write reads back, checksum and all.
  const std::string out = idle::stamp_save_text(game.save.collect_state());
  const idle::CheckedSave back = idle::read_save_text(out);
  if (!back.ok || back.check != idle::SaveCheck::verified) __builtin_trap();
  return 0;
}
