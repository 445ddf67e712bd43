// Pet eggs: granting, hatching, and which tower floors give which egg.
#include "core/growth/PetEggs.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/feedback/MessageBar.h"
#include "core/feedback/ToastSystem.h"
#include "core/growth/PetSystem.h"
#include "core/items/ItemStacks.h"
#include "core/items/Warehouse.h"

namespace idle::PetEggs {

namespace {
struct EggRow {
  const char* name;
  const char* item_quality;
  const char* pet_quality;
  const char* grade_word;  // "紫色" in "孵化 3 只紫色宠物"
};
constexpr EggRow kEggs[] = {
    {PURPLE, "紫", "紫", "紫色"},
    {RED, "红", "红", "红色"},
    {GOLD, "金", "金", "金色"},
    {DIVINE, "神器", "神", "神级"},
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

bool grant(Warehouse& warehouse, MessageBar& messages, std::string_view name, std::int64_t count) {
  if (count <= 0 || find_egg(name) == nullptr) return false;
  const bool stored = warehouse.add_item(make_egg(name, count));
  if (stored) messages.add(fmt::format("获得 {} x{}", name, count), palette::DIVINE_PINK);
  return stored;
}

const char* tower_egg_for_floor(std::int64_t floor) {
  if (floor == 1000) return DIVINE;
  if (floor > 0 && floor % 500 == 0) return GOLD;
  if (floor > 0 && floor % 100 == 0) return RED;
  return nullptr;
}

namespace {

std::string full_text(const PetSystem& pets) {
  return fmt::format("宠物已满（{}/{}）", pets.get_pet_count(), PetSystem::MAX_PETS);
}

// Takes `n` eggs from the stack that was at `index` before the pets arrived. The pets'
// own notifications may have touched the warehouse, so the egg is looked up again, and
// nothing is taken when something else now sits there.
void take_eggs(Warehouse& wh, std::int64_t index, const std::string& name, std::int64_t n) {
  ItemRecord* egg = wh.get_item(index);
  if (!egg || egg->name() != name) return;
  const std::int64_t left = egg->count() - n;
  if (left <= 0) {
    wh.remove_item(index);
  } else {
    egg->set_count(left);
    wh.notify_item_updated(index);
    wh.warehouse_refresh_needed.emit();
  }
}

// Hatches up to `wanted` eggs of the stack at `index`; the number of pets added.
std::int64_t hatch_some(const Hatchery& h, std::int64_t index, std::int64_t wanted) {
  const ItemRecord& item = *h.warehouse.get_item(index);
  const std::string name = item.name();
  const std::string quality = hatch_quality(item);
  const auto room = static_cast<std::int64_t>(h.pets.hatch_room());
  const std::int64_t n = std::min({wanted, item.count(), room});
  std::int64_t added = 0;
  while (added < n && h.pets.add_pet(quality)) ++added;
  take_eggs(h.warehouse, index, name, added);
  return added;
}

}  // namespace

ActionResult check_hatch(const Warehouse& warehouse, const PetSystem& pets, std::int64_t index) {
  const ItemRecord* item = warehouse.get_item(index);
  if (item == nullptr || !is_egg(*item)) return {};
  if (pets.hatch_room() == 0)
    return ActionResult::refuse(ToastKind::error, full_text(pets), "请先在宠物界面放生一只宠物");
  ActionResult r = ActionResult::success(ToastKind::success, "🐾 孵化成功！");
  r.changed = true;
  return r;
}

ActionResult hatch(const Hatchery& h, std::int64_t index) {
  ActionResult r = check_hatch(h.warehouse, h.pets, index);
  if (!r.ok) return show_toast(h.toasts, std::move(r));
  if (hatch_some(h, index, 1) == 0) return {};
  r.toast_sub = h.pets.get_all_pets().back().name;
  return show_toast(h.toasts, std::move(r));
}

ActionResult hatch_all(const Hatchery& h, std::int64_t index) {
  ActionResult r = check_hatch(h.warehouse, h.pets, index);
  if (!r.ok) return show_toast(h.toasts, std::move(r));
  const EggRow* row = find_egg(h.warehouse.get_item(index)->name());
  const std::int64_t added = hatch_some(h, index, h.warehouse.get_item(index)->count());
  if (added == 0) return {};
  r.toast_sub = fmt::format("孵化 {} 只{}宠物", added, row->grade_word);
  // Eggs left over mean the collection filled up on the way: say so in the same toast.
  if (const ItemRecord* left = h.warehouse.get_item(index);
      left && left->name() == row->name && h.pets.hatch_room() == 0)
    r.toast_sub += "，" + full_text(h.pets);
  return show_toast(h.toasts, std::move(r));
}

}  // namespace idle::PetEggs
