// Pet eggs: granting, hatching, and which tower floors give which egg.
#include "core/growth/PetEggs.h"

#include <fmt/format.h>

#include "core/Game.h"
#include "core/items/ItemStacks.h"
#include "platform/Numbers.h"

namespace idle::PetEggs {

namespace {
struct EggRow {
  const char* name;
  const char* item_quality;
  const char* pet_quality;
};
constexpr EggRow kEggs[] = {
    {PURPLE, "紫", "紫"},
    {RED, "红", "红"},
    {GOLD, "金", "金"},
    {DIVINE, "神器", "神"},
};
const EggRow* find_egg(std::string_view name) {
  for (const auto& e : kEggs)
    if (name == e.name) return &e;
  return nullptr;
}
}  // namespace

const char* hatch_quality(const ItemRecord& item) {
  const EggRow* e = find_egg(item.name());
  return e ? e->pet_quality : nullptr;
}

bool is_egg(const ItemRecord& item) { return hatch_quality(item) != nullptr; }

ItemRecord make_egg(std::string_view name, std::int64_t count) {
  const EggRow* e = find_egg(name);
  return stacks::make_stack(name, "消耗品", e ? e->item_quality : "紫", "孵化后获得一只宠物",
                            count);
}

bool grant(Game& game, std::string_view name, std::int64_t count) {
  if (count <= 0 || find_egg(name) == nullptr) return false;
  const bool stored = game.get_warehouse().add_item(make_egg(name, count));
  if (stored) game.add_danmaku(fmt::format("获得 {} x{}", name, count), Color{1, 0.4, 0.8});
  return stored;
}

const char* tower_egg_for_floor(std::int64_t floor) {
  if (floor == 1000) return DIVINE;
  if (floor > 0 && floor % 500 == 0) return GOLD;
  if (floor > 0 && floor % 100 == 0) return RED;
  return nullptr;
}

void connect_sources(Game& game) {
  // The connections live as long as the signals, that is as long as the game.
  game.dungeon.dungeon_completed.connect([&game] {
    if (game.rng().probability(DUNGEON_EGG_CHANCE)) grant(game, PURPLE, 1);
  });
  game.dungeon.dungeon_scanned.connect([&game](const DungeonScanReward& reward) {
    const std::int64_t n =
        batch_round(DUNGEON_EGG_CHANCE * static_cast<double>(reward.runs), game.rng());
    grant(game, PURPLE, n);
  });
  game.tower.floor_cleared.connect([&game](std::int64_t floor) {
    // Every floor of a climb is a new record; the test keeps it to first clears anyway.
    if (floor != game.tower.highest_floor) return;
    if (const char* egg = tower_egg_for_floor(floor)) grant(game, egg, 1);
  });
}

ActionResult hatch(Game& game, std::int64_t index) {
  Warehouse& wh = game.get_warehouse();
  const ItemRecord* item = wh.get_item(index);
  const char* quality = item ? hatch_quality(*item) : nullptr;
  if (quality == nullptr) return {};
  const std::int64_t left = item->count() - 1;
  if (!game.pets.add_pet(quality)) return {};
  const std::string pet_name = game.pets.get_all_pets().back().name;
  // The pet's own notifications may have touched the warehouse; find the egg again.
  if (ItemRecord* egg = wh.get_item(index); egg && is_egg(*egg)) {
    if (left <= 0) {
      wh.remove_item(index);
    } else {
      egg->set_count(left);
      wh.notify_item_updated(index);
      wh.warehouse_refresh_needed.emit();
    }
  }
  ActionResult r = ActionResult::success(ToastKind::success, "🐾 孵化成功！", pet_name);
  r.changed = true;
  return show_toast(game, std::move(r));
}

}  // namespace idle::PetEggs
