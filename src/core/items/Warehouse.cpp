/*
 * Keeps the item list and announces what happens to it through signals. A stored, removed or
 * cleared item follows one order: the list is altered first, then data_changed goes out, the grid
 * is asked to redraw, and the list goes to the hero before the displays refresh. Wearing and
 * taking off a piece send item_updated instead of data_changed, while discard_entry sends nothing
 * and leaves that to its caller. Indexes are plain list positions, so they shift when an earlier
 * entry goes.
 */
#include "core/items/Warehouse.h"

#include <algorithm>

#include "core/feedback/Feedback.h"
#include "core/hero/PlayerData.h"
#include "core/items/EquipmentData.h"
#include "platform/Numbers.h"

namespace idle {

bool Warehouse::is_stackable_name(std::string_view name) {
  return std::find(STACKABLE_ITEMS.begin(), STACKABLE_ITEMS.end(), name) != STACKABLE_ITEMS.end();
}

// Decides which stacks add_item may merge. "神石" of quality "神器" merges whether its type is "消耗品"
// or "材料", but "神石" of another quality gets its own entry.
bool Warehouse::_is_same_item(const ItemRecord& a, const ItemRecord& b) {
  if (a.get_view("name") != b.get_view("name") || a.get_view("quality") != b.get_view("quality"))
    return false;
  // Materials of one name and quality are one item whatever type each source gave them.
  if (a.is_equipment() || b.is_equipment()) return a.get_view("type") == b.get_view("type");
  return true;
}

Color Warehouse::get_quality_color(std::string_view quality) {
  return EquipmentData::get_quality_color(quality);
}

bool Warehouse::has_room_for(const LostItem& what) {
  if (!is_full()) return true;
  item_lost.emit(what);
  return false;
}

bool Warehouse::add_item(ItemRecord item) {
  if (is_full()) {
    // The name and quality are views, so a listener to item_lost has to copy them if it keeps
    // them.
    LostItem lost;
    lost.kind = item.is_equipment() ? LostItem::Kind::piece : LostItem::Kind::material;
    lost.name = item.get_view(item.is_equipment() ? "type" : "name");
    lost.quality = item.get_view("quality");
    lost.count = item.count();
    return has_room_for(lost);
  }

  // A listed name stacks even when its source set the flag to false; max_stack and type are filled
  // in only where the source left them out.
  if (is_stackable_name(item.name())) {
    item.set("stackable", true);
    if (!item.has("max_stack")) item.set("max_stack", DEFAULT_MAX_STACK);
    if (!item.has("type")) item.set("type", "材料");
  }
  std::int64_t count = item.count();
  if (count <= 0) return true;

  if (item.stackable()) {
    // A broken max_stack of 0 or less would zero existing stacks; one per entry is the
    // least a stack can hold.
    const std::int64_t m = std::max<std::int64_t>(1, item.get_int("max_stack", DEFAULT_MAX_STACK));
    for (ItemRecord& entry : items_) {
      if (!_is_same_item(entry, item)) continue;
      const std::int64_t sum = sat_add(entry.count(), count);
      if (sum <= m) {
        entry.set_count(sum);
        data_changed.emit();
        _refresh();
        _apply_equipment_stats();
        return true;
      }
      // Tops this stack up and carries the rest to the next match. With a limit of 999999, adding
      // 20 to a stack of 999990 leaves 999999 here and 11 still to place; what remains after the
      // last match becomes a new entry. Topping up adds no entries, so the slot found free at the
      // start is still there.
      entry.set_count(m);
      count = sum - m;
    }
  }

  if (count != item.count()) item.set_count(count);
  // A save that marks two pieces of one type as worn keeps only the first worn.
  if (item.equipped() && (!item.is_equipment() || find_equipped(item.type()) >= 0))
    item.set_equipped(false);
  items_.push_back(std::move(item));
  const ItemRecord added = items_.back();  // a listener may change the list
  // Sent for a new entry only; an item merged wholly into existing stacks returns earlier with
  // data_changed alone.
  item_added.emit(added);
  data_changed.emit();
  _refresh();
  _apply_equipment_stats();
  return true;
}

bool Warehouse::remove_item(std::int64_t index) {
  if (!in_range(index)) return false;
  const auto it = items_.begin() + static_cast<std::ptrdiff_t>(index);
  if (it->equipped()) it->set_equipped(false);
  items_.erase(it);
  // The index is where the entry was; by now the following entry, if there is one, has moved
  // there.
  item_removed.emit(index);
  data_changed.emit();
  _refresh();
  _apply_equipment_stats();
  return true;
}

// Counts by name alone, so stacks kept apart by quality or type add up.
std::int64_t Warehouse::get_item_count_by_name(std::string_view name) const {
  std::int64_t total = 0;
  for (const ItemRecord& e : items_)
    if (e.name() == name) total = sat_add(total, e.count());
  return total;
}

// Checking the total first means a refusal takes nothing. Taking 6 from stacks of 5, 3 and 4
// erases the 4, leaves 1 of the 3 and does not touch the 5. Going backwards, an erase never shifts
// an entry still to be visited. An amount of 0 succeeds and still sends the signals.
bool Warehouse::remove_item_by_name(std::string_view name, std::int64_t amount) {
  if (amount < 0 || get_item_count_by_name(name) < amount) return false;
  std::int64_t need = amount;
  for (std::int64_t i = get_item_count() - 1; i >= 0 && need > 0; --i) {
    ItemRecord& e = items_[static_cast<std::size_t>(i)];
    if (e.name() != name) continue;
    const std::int64_t c = e.count();
    if (c <= need) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      // An entry with a negative count is erased without raising what is still needed.
      need -= std::max<std::int64_t>(c, 0);
    } else {
      e.set_count(c - need);
      need = 0;
    }
  }
  data_changed.emit();
  _refresh();
  _apply_equipment_stats();
  return true;
}

// Later entries move down by one, so a caller dropping several by index should go from the highest
// to the lowest.
bool Warehouse::discard_entry(std::int64_t index) {
  if (!in_range(index)) return false;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

// The pointer leads into the list's own storage: do not keep it across a call that adds or removes
// entries.
ItemRecord* Warehouse::get_item(std::int64_t index) {
  return in_range(index) ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

const ItemRecord* Warehouse::get_item(std::int64_t index) const {
  return in_range(index) ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

std::int64_t Warehouse::get_free_slots() const {
  return std::max<std::int64_t>(0, max_slots - get_item_count());
}

void Warehouse::clear_all() {
  items_.clear();
  data_changed.emit();
  _refresh();
  _apply_equipment_stats();
}

std::int64_t Warehouse::find_equipped(std::string_view type) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].equipped() && items_[i].type() == type) return static_cast<std::int64_t>(i);
  return -1;
}

// An empty id is refused at once, as it would otherwise match the first entry whose id is empty.
std::int64_t Warehouse::find_by_id(std::string_view id) const {
  if (id.empty()) return -1;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].id() == id) return static_cast<std::int64_t>(i);
  return -1;
}

void Warehouse::notify_item_updated(std::int64_t index) {
  if (!in_range(index)) return;
  // Listeners get a copy, which stays valid if one of them changes the list.
  const ItemRecord copy = items_[static_cast<std::size_t>(index)];
  item_updated.emit(index, copy);
}

bool Warehouse::equip_item(std::int64_t index) {
  if (!in_range(index)) return false;
  ItemRecord& target = items_[static_cast<std::size_t>(index)];
  // Only the four equipment types can be worn; a material marked worn would count
  // nothing and block its own slot.
  if (target.equipped() || !target.is_equipment()) return false;
  const std::string type = target.type();
  // Every other worn piece of this type comes off before the new one is marked, and the hero gets
  // the list only after both steps, so its sum does not include the old and the new piece
  // together.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (static_cast<std::int64_t>(i) == index) continue;
    if (items_[i].equipped() && items_[i].type() == type) {
      items_[i].set_equipped(false);
      notify_item_updated(static_cast<std::int64_t>(i));
    }
  }
  items_[static_cast<std::size_t>(index)].set_equipped(true);
  notify_item_updated(index);
  _apply_equipment_stats();
  warehouse_refresh_needed.emit();
  _refresh();
  return true;
}

bool Warehouse::unequip_item(std::int64_t index) {
  if (!in_range(index) || !items_[static_cast<std::size_t>(index)].equipped()) return false;
  items_[static_cast<std::size_t>(index)].set_equipped(false);
  notify_item_updated(index);
  _apply_equipment_stats();
  warehouse_refresh_needed.emit();
  _refresh();
  return true;
}

void Warehouse::_on_popup_closed(bool changed) {
  if (!changed) return;
  _refresh();
  _apply_equipment_stats();
  data_changed.emit();
}

// The hero is updated before the two refreshes, so displays that redraw on them read the new
// attributes.
void Warehouse::_apply_equipment_stats() {
  // The hero sums only the entries marked worn, so the list goes over as it is.
  player_.apply_equipment_attributes(items_);
  warehouse_refresh_needed.emit();
  feedback_.force_refresh_ui();
}

}  // namespace idle
