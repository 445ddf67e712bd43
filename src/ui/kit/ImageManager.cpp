/*
 * Turns names, types, grades and qualities into relative picture paths by searching small constant
 * tables and putting a directory in front. The disk is not touched, so a path shows only that a
 * row matched. Item, equipment and egg lookups give an empty string when nothing matches, while
 * pet grades use a default row.
 */
#include "ui/kit/ImageManager.h"

#include <array>
#include <utility>

#include "core/growth/PetEggs.h"
#include "core/items/ItemRecord.h"

namespace idle::ui {

namespace {
using Row = std::pair<std::string_view, std::string_view>;

constexpr std::array<Row, 6> kItems{{
    {"副本卷轴", "scroll.png"},
    {"塔重置卷", "reset_scroll.png"},
    {"神石", "stone.png"},
    {"强化石", "strengthen_stone.png"},
    {"锻体石", "temper_stone.png"},
    {"洗练石", "wash_stone.png"},
}};

constexpr std::array<Row, 4> kEquipment{{
    {"武器", "weapon.png"},
    {"衣服", "armor.png"},
    {"鞋子", "shoes.png"},
    {"项链", "necklace.png"},
}};

// The first row is also the fallback of get_pet_image, so reordering changes the default picture.
constexpr std::array<Row, 4> kPets{{
    {"紫", "pet_purple.png"},
    {"红", "pet_red.png"},
    {"金", "pet_gold.png"},
    {"神", "pet_divine.png"},
}};

constexpr std::array<Row, 4> kEggs{{
    {"紫", "egg_purple.png"},
    {"红", "egg_red.png"},
    {"金", "egg_gold.png"},
    {"神", "egg_divine.png"},
}};

// Matches the whole key exactly. The returned view points into a string literal, so it stays valid
// after the call.
template <std::size_t N>
std::string_view lookup(const std::array<Row, N>& table, std::string_view key) {
  for (const Row& r : table)
    if (r.first == key) return r.second;
  return {};
}
}  // namespace

std::string ImageManager::get_item_image(std::string_view item_name) {
  const auto file = lookup(kItems, item_name);
  return file.empty() ? std::string() : std::string(ITEMS_DIR) + std::string(file);
}

std::string ImageManager::get_equipment_image(std::string_view equip_type, bool divine) {
  const auto file = lookup(kEquipment, equip_type);
  if (file.empty()) return {};
  // "武器" with divine set gives assets/images/equipment/divine_weapon.png.
  return std::string(EQUIPMENT_DIR) + (divine ? "divine_" : "") + std::string(file);
}

std::string ImageManager::get_pet_image(std::string_view grade) {
  auto file = lookup(kPets, grade);
  if (file.empty()) file = kPets[0].second;
  return std::string(PETS_DIR) + std::string(file);
}

std::string ImageManager::get_egg_image(std::string_view hatch_quality) {
  const auto file = lookup(kEggs, hatch_quality);
  return file.empty() ? std::string() : std::string(ITEMS_DIR) + std::string(file);
}

std::string ImageManager::get_entry_image(const ItemRecord& item) {
  if (item.is_equipment()) return get_equipment_image(item.type(), item.is_divine());
  // A null quality moves on to the name lookup; a non-null one missing from the egg table gives an
  // empty path, with no retry by name.
  if (const char* hatches = PetEggs::hatch_quality(item)) return get_egg_image(hatches);
  return get_item_image(item.name());
}

}  // namespace idle::ui
