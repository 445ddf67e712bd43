// The game's only inventory: an ordered list of at most 60 entries (pieces of equipment
// and stacks of materials). Every item source stores through add_item, every consumer
// counts and takes by name, and the warehouse marks the worn pieces and hands them to
// the hero after every change. The grid on screen is a view of this data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/items/ItemRecord.h"
#include "platform/Signal.h"

namespace idle {

class PlayerData;
struct Feedback;

// What a full warehouse turned away. A piece is never built for a full warehouse: its type
// and quality say what it was.
struct LostItem {
  enum class Kind {
    material,           // a stack (or an entry the source did not describe)
    piece,              // a piece of equipment; `name` is its type
    decomposed_stones,  // the "强化石" of a piece decomposed as it dropped
  };
  Kind kind = Kind::material;
  std::string_view name;     // empty when the source did not say
  std::string_view quality;  // of the piece, also for the stones it was decomposed into
  std::int64_t count = 0;
};

class Warehouse {
 public:
  static constexpr std::int64_t max_slots = 60;
  static constexpr std::int64_t DEFAULT_MAX_STACK = 999999;
  // Names that always stack.
  static constexpr std::array<std::string_view, 10> STACKABLE_ITEMS{
      "副本卷轴", "锻体石",     "强化石",     "神石",       "洗练石",
      "塔重置卷", "紫色宠物蛋", "红色宠物蛋", "金色宠物蛋", "神级宠物蛋"};

  Warehouse(PlayerData& player, const Feedback& feedback) : player_(player), feedback_(feedback) {}
  Warehouse(const Warehouse&) = delete;
  Warehouse& operator=(const Warehouse&) = delete;

  // The entries in slot order. A rule that changes one in place (through get_item) or
  // drops one quietly calls entries_changed / worn_changed.
  const std::vector<ItemRecord>& entries() const { return items_; }

  // True when stored (or ignored for a count of 0 or less); false when the warehouse is
  // full, which it checks first, so a full warehouse refuses even a stack merge.
  bool add_item(ItemRecord item);
  bool remove_item(std::int64_t index);
  // Drops entry `index` without a notification, for a rule that takes several entries at
  // once and announces the change itself; false out of range.
  bool discard_entry(std::int64_t index);
  // Takes `amount` from the entries with that name, last to first; false (and nothing
  // changed) when fewer are held or the amount is negative.
  bool remove_item_by_name(std::string_view name, std::int64_t amount);
  // The entry itself (a change to it changes the warehouse), or nullptr out of range.
  ItemRecord* get_item(std::int64_t index);
  const ItemRecord* get_item(std::int64_t index) const;
  std::int64_t get_item_count() const { return static_cast<std::int64_t>(items_.size()); }
  // add_item refuses everything now.
  bool is_full() const { return get_item_count() >= max_slots; }
  // Whether one more entry fits. A full warehouse announces the refusal (item_lost), so a
  // source that builds nothing it cannot store is turned away as add_item would be.
  bool has_room() { return has_room_for({}); }
  bool has_room_for(const LostItem& what);
  std::int64_t get_free_slots() const;
  std::int64_t get_item_count_by_name(std::string_view name) const;
  void clear_all();
  bool equip_item(std::int64_t index);
  bool unequip_item(std::int64_t index);

  // The first equipped entry of that type, or -1.
  std::int64_t find_equipped(std::string_view type) const;
  // The index of the entry with that id, or -1.
  std::int64_t find_by_id(std::string_view id) const;

  // For rules that changed entries in place: the grid is redrawn.
  void entries_changed() { _refresh(); }
  // For rules that changed what is worn or what a worn piece gives: the worn pieces go to
  // the hero again and every display refreshes.
  void worn_changed() { _apply_equipment_stats(); }
  // For rules that changed entry `index` in place.
  void notify_item_updated(std::int64_t index);
  // The detail popup closed (called by the warehouse screen); after a change the grid is
  // redrawn, the worn pieces handed over and data_changed sent.
  void _on_popup_closed(bool changed);

  static bool _is_same_item(const ItemRecord& a, const ItemRecord& b);
  static bool is_stackable_name(std::string_view name);
  static Color get_quality_color(std::string_view quality);

  Signal<const ItemRecord&> item_added;
  Signal<std::int64_t> item_removed;
  Signal<> data_changed;
  Signal<std::int64_t, const ItemRecord&> item_updated;
  Signal<> warehouse_refresh_needed;
  // The warehouse was full: the item is not stored anywhere.
  Signal<const LostItem&> item_lost;
  // The grid should be redrawn (the view's _refresh).
  Signal<> refreshed;

 private:
  // Hands the worn pieces to the hero and refreshes every display.
  void _apply_equipment_stats();
  // Asks the view to redraw the grid.
  void _refresh() { refreshed.emit(); }
  bool in_range(std::int64_t index) const {
    return index >= 0 && index < static_cast<std::int64_t>(items_.size());
  }

  std::vector<ItemRecord> items_;
  PlayerData& player_;
  const Feedback& feedback_;
};

}  // namespace idle
