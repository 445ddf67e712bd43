// Pet eggs, the source of pets: the dungeon and the tower grant them, and using one from
// the warehouse hatches a pet of its quality.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/ActionResult.h"
#include "core/items/ItemRecord.h"

namespace idle {

class MessageBar;
class PetSystem;
class ToastSystem;
class Warehouse;

namespace PetEggs {

inline constexpr const char* PURPLE = "紫色宠物蛋";
inline constexpr const char* RED = "红色宠物蛋";
inline constexpr const char* GOLD = "金色宠物蛋";
inline constexpr const char* DIVINE = "神级宠物蛋";
inline constexpr const char* USE_TEXT = "孵化宠物";
inline constexpr const char* SOURCE_TEXT = "副本通关 / 千层塔";
// The chance of an egg for one completed dungeon run.
inline constexpr double DUNGEON_EGG_CHANCE = 0.25;

// The pet quality an egg hatches ("紫", "红", "金", "神"), or nullptr for other entries.
const char* hatch_quality(const ItemRecord& item);
bool is_egg(const ItemRecord& item);
// A stack of `count` eggs (type "消耗品", qualities 紫 / 红 / 金 / 神器).
ItemRecord make_egg(std::string_view name, std::int64_t count);
// Stores eggs and posts "获得 {name} x{n}"; nothing for n <= 0. False when the warehouse
// had no room (the eggs are lost like any other drop into a full warehouse).
bool grant(Warehouse& warehouse, MessageBar& messages, std::string_view name, std::int64_t count);

// The egg a first clear of `floor` grants, or nullptr: every 100th floor a red one, every
// 500th a gold one, floor 1000 a divine one.
const char* tower_egg_for_floor(std::int64_t floor);

// What hatching touches: the eggs' warehouse, the pets and the toasts.
struct Hatchery {
  Warehouse& warehouse;
  PetSystem& pets;
  ToastSystem& toasts;
};

// Whether the entry at `index` hatches now: not an egg gives an empty refusal; a full
// collection (60 pets) the error "宠物已满（60/60）" with the hint to release one.
ActionResult check_hatch(const Warehouse& warehouse, const PetSystem& pets, std::int64_t index);
// "孵化": one pet of its quality, one egg taken, "🐾 孵化成功！" with the pet's name.
ActionResult hatch(const Hatchery& h, std::int64_t index);
// "全部孵化": as many eggs of the stack as the collection has room for, one pet each, and
// one toast naming how many of which quality; eggs beyond the room stay.
ActionResult hatch_all(const Hatchery& h, std::int64_t index);

}  // namespace PetEggs
}  // namespace idle
