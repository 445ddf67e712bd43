// The picture table: the relative path of every picture by item name, equipment type,
// pet grade and fixed role. An empty path means the game has no picture for it. Only the
// screens show pictures; the core knows nothing of them.
#pragma once

#include <string>
#include <string_view>

namespace idle {

class ItemRecord;

namespace ui {

struct ImageManager {
  static constexpr std::string_view ITEMS_DIR = "assets/images/items/";
  static constexpr std::string_view EQUIPMENT_DIR = "assets/images/equipment/";
  static constexpr std::string_view PETS_DIR = "assets/images/pets/";
  static constexpr std::string_view BATTLE_BG = "assets/images/battle_bg.png";
  static constexpr std::string_view PLAYER = "assets/images/player.png";
  static constexpr std::string_view MONSTER = "assets/images/monster.png";
  static constexpr std::string_view BOSS = "assets/images/boss.png";

  static std::string get_item_image(std::string_view item_name);
  // A divine piece uses its type's file with "divine_" in front.
  static std::string get_equipment_image(std::string_view equip_type, bool divine);
  // Any grade the table does not know falls back to the "紫" picture.
  static std::string get_pet_image(std::string_view grade);
  // A pet egg's picture by the quality it hatches ("紫", "红", "金", "神"); empty for
  // any other.
  static std::string get_egg_image(std::string_view hatch_quality);
  // A warehouse entry's picture: equipment by its type, anything else by its name.
  static std::string get_entry_image(const ItemRecord& item);
};

}  // namespace ui
}  // namespace idle
