#include "core/items/Warehouse.h"

#include <algorithm>

#include "core/feedback/Feedback.h"
#include "core/hero/PlayerData.h"
#include "core/items/EquipmentData.h"
#include "core/save/SaveJson.h"
#include "platform/Numbers.h"

namespace idle {

bool Warehouse::is_stackable_name(std::string_view name) {
  return std::find(STACKABLE_ITEMS.begin(), STACKABLE_ITEMS.end(), name) != STACKABLE_ITEMS.end();
}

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
    LostItem lost;
    lost.kind = item.is_equipment() ? LostItem::Kind::piece : LostItem::Kind::material;
    lost.name = item.get_view(item.is_equipment() ? "type" : "name");
    lost.quality = item.get_view("quality");
    lost.count = item.count();
    return has_room_for(lost);
  }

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
      entry.set_count(m);
      count = sum - m;
    }
  }

  if (count != item.count()) item.set_count(count);
  // A save that marks two pieces of one type as worn keeps only the first worn.
  if (item.equipped() && (!item.is_equipment() || find_equipped(item.type()) >= 0))
    item.set_equipped(false);
  // A rewrite deferred by the level-ups before this piece came is not this piece's.
  if (item.is_divine()) _settle();
  if (item.equipped()) worn_known_ = false;
  items_.push_back(std::move(item));
  if (item_added.slot_count() > 0) {
    const ItemRecord added = items_.back();  // a listener may change the list
    item_added.emit(added);
  }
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
  _forget_slot(static_cast<std::size_t>(index));
  item_removed.emit(index);
  data_changed.emit();
  _refresh();
  _apply_equipment_stats();
  return true;
}

std::int64_t Warehouse::get_item_count_by_name(std::string_view name) const {
  std::int64_t total = 0;
  for (const ItemRecord& e : items_)
    if (e.name() == name) total = sat_add(total, e.count());
  return total;
}

bool Warehouse::remove_item_by_name(std::string_view name, std::int64_t amount) {
  if (amount < 0 || get_item_count_by_name(name) < amount) return false;
  std::int64_t need = amount;
  for (std::int64_t i = get_item_count() - 1; i >= 0 && need > 0; --i) {
    ItemRecord& e = items_[static_cast<std::size_t>(i)];
    if (e.name() != name) continue;
    const std::int64_t c = e.count();
    if (c <= need) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      _forget_slot(static_cast<std::size_t>(i));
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

const std::vector<ItemRecord>& Warehouse::items() const {
  _settle();
  return items_;
}

std::vector<ItemRecord>& Warehouse::edit_items() {
  _settle();
  worn_known_ = false;  // an entry may be marked worn, or moved
  return items_;
}

ItemRecord* Warehouse::get_item(std::int64_t index) {
  if (!in_range(index)) return nullptr;
  _settle();
  worn_known_ = false;  // the caller may mark it worn
  return &items_[static_cast<std::size_t>(index)];
}

const ItemRecord* Warehouse::get_item(std::int64_t index) const {
  if (!in_range(index)) return nullptr;
  _settle();
  return &items_[static_cast<std::size_t>(index)];
}

const std::vector<const ItemRecord*>& Warehouse::worn_items() {
  if (!worn_known_) {
    worn_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].equipped()) worn_.push_back(i);
    worn_known_ = true;
  }
  worn_records_.clear();
  for (const std::size_t i : worn_) worn_records_.push_back(&items_[i]);
  return worn_records_;
}

void Warehouse::rewrite_divine_pieces(std::function<void(ItemRecord&)> rewrite) {
  worn_items();  // worn_ is known
  std::vector<std::int64_t> rewritten;
  for (const std::size_t i : worn_) {
    if (!items_[i].is_divine()) continue;
    rewrite(items_[i]);
    rewritten.push_back(static_cast<std::int64_t>(i));
  }
  // An earlier deferred rewrite is overtaken by this one, which the worn pieces have had
  // (a second run changes nothing): a listener told of them finds the rest up to date too.
  divine_rewrite_ = std::move(rewrite);
  for (const std::int64_t i : rewritten) notify_item_updated(i);
}

std::string Warehouse::entries_text() const {
  _settle();
  entry_texts_.resize(items_.size());
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    EntryText& t = entry_texts_[i];
    if (t.text.empty() || t.json != items_[i].json()) {
      t.json = items_[i].json();
      t.text = dump_sorted(t.json);
    }
    bytes += t.text.size() + 1;
  }
  std::string out;
  out.reserve(bytes);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i) out.push_back(',');
    out += entry_texts_[i].text;
  }
  return out;
}

void Warehouse::_forget_slot(std::size_t slot) {
  if (!worn_known_) return;
  // The worn entries after it move up one slot; the entry itself is no longer worn.
  std::erase(worn_, slot);
  for (std::size_t& i : worn_)
    if (i > slot) --i;
}

void Warehouse::_settle() const {
  if (!divine_rewrite_) return;
  // Taken first: the rewrite reads nothing of the warehouse, but a second read must not
  // run it again.
  const std::function<void(ItemRecord&)> rewrite = std::move(divine_rewrite_);
  divine_rewrite_ = nullptr;
  for (ItemRecord& item : items_)
    if (item.is_divine()) rewrite(item);
}

std::int64_t Warehouse::get_free_slots() const {
  return std::max<std::int64_t>(0, max_slots - get_item_count());
}

void Warehouse::clear_all() {
  items_.clear();
  divine_rewrite_ = nullptr;
  worn_known_ = false;
  data_changed.emit();
  _refresh();
  _apply_equipment_stats();
}

std::int64_t Warehouse::find_equipped(std::string_view type) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].equipped() && items_[i].type() == type) return static_cast<std::int64_t>(i);
  return -1;
}

std::int64_t Warehouse::find_by_id(std::string_view id) const {
  if (id.empty()) return -1;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].id() == id) return static_cast<std::int64_t>(i);
  return -1;
}

void Warehouse::notify_item_updated(std::int64_t index) {
  if (!in_range(index) || item_updated.slot_count() == 0) return;
  _settle();
  const ItemRecord copy = items_[static_cast<std::size_t>(index)];  // a listener may change it
  item_updated.emit(index, copy);
}

bool Warehouse::equip_item(std::int64_t index) {
  if (!in_range(index)) return false;
  _settle();
  ItemRecord& target = items_[static_cast<std::size_t>(index)];
  // Only the four equipment types can be worn; a material marked worn would count
  // nothing and block its own slot.
  if (target.equipped() || !target.is_equipment()) return false;
  const std::string type = target.type();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (static_cast<std::int64_t>(i) == index) continue;
    if (items_[i].equipped() && items_[i].type() == type) {
      items_[i].set_equipped(false);
      notify_item_updated(static_cast<std::int64_t>(i));
    }
  }
  items_[static_cast<std::size_t>(index)].set_equipped(true);
  worn_known_ = false;
  notify_item_updated(index);
  _apply_equipment_stats();
  warehouse_refresh_needed.emit();
  _refresh();
  return true;
}

bool Warehouse::unequip_item(std::int64_t index) {
  if (!in_range(index) || !items_[static_cast<std::size_t>(index)].equipped()) return false;
  _settle();
  items_[static_cast<std::size_t>(index)].set_equipped(false);
  worn_known_ = false;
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

void Warehouse::_apply_equipment_stats() {
  player_.apply_equipment_attributes(worn_items());
  warehouse_refresh_needed.emit();
  feedback_.force_refresh_ui();
}

}  // namespace idle
