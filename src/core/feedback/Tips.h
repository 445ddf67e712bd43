// One-time tips: at the moments a new player gets stuck (a full warehouse, a boss that wins
// three times, the timed automatic challenge running out, ...) the game explains once what
// to do. A tip stays until dismissed, names the controls it speaks of so the view can
// highlight them, and leaves a line in the message bar. Each tip shows once per save.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/save/SaveJson.h"
#include "platform/Signal.h"

namespace idle {

class Automation;
class ItemRecord;
class MessageBar;
class Notices;
class PetSystem;
class PlayerData;
class RebirthSystem;
class SaveSystem;
class Statistics;
class Warehouse;

enum class TipId : std::uint8_t {
  warehouse_full,  // the first drop refused by a full warehouse
  boss_losses,     // three lost bosses switched the automatic challenge off
  countdown_end,   // the ten minutes of automatic challenge ran out below VIP 1
  rebirth_ready,   // the hero reached the rebirth level
  first_egg,       // a pet egg arrived in the warehouse
  tower_open,      // the rebirth that opens the tower
  first_scroll,    // a dungeon scroll arrived in the warehouse
};

struct Tip {
  TipId id = TipId::warehouse_full;
  std::string title;  // the card's heading
  std::string text;   // what to do
  std::string line;   // the message-bar line
  // Object names of the controls the tip speaks of; the view frames those on screen.
  std::vector<std::string> targets;
};

class Tips {
 public:
  static constexpr const char* SAVE_KEY = "tips_seen";
  static constexpr const char* ENABLED_KEY = "show_tips";
  static constexpr Color LINE_COLOR{0.45, 0.85, 1};
  // What a saved list may hold: names of this build and of later ones, within reason.
  static constexpr std::size_t MAX_SEEN = 64;
  static constexpr std::size_t MAX_NAME_BYTES = 40;
  static constexpr TipId ALL[] = {TipId::warehouse_full, TipId::boss_losses, TipId::countdown_end,
                                  TipId::rebirth_ready,  TipId::first_egg,   TipId::tower_open,
                                  TipId::first_scroll};

  // What the tips listen to and read, and where their lines go.
  struct Sources {
    Warehouse& warehouse;
    SaveSystem& save;
    Automation& automation;
    Notices& notices;
    PlayerData& hero;
    RebirthSystem& rebirth;
    PetSystem& pets;
    Statistics& statistics;
    MessageBar& messages;
  };

  explicit Tips(const Sources& sources);

  // The saved name of a tip ("warehouse_full").
  static const char* key(TipId id);
  // The tip as it reads now (some texts depend on the VIP level or the rebirth level).
  Tip make(TipId id) const;

  // "新手提示": off, no tip shows (and none is marked seen, so switching on again resumes).
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);

  bool seen(TipId id) const;
  // The moment of a tip: shown now unless seen, switched off, or already waiting; while the
  // time away is replayed it waits for the replay's end; behind another tip it waits for
  // that one's dismissal.
  void reach(TipId id);

  // The tip on screen, or nullptr.
  const Tip* current() const { return current_ ? &*current_ : nullptr; }
  // Closes the tip on screen; the next waiting one shows.
  void dismiss();

  // While quiet (nobody watches) tips wait; leaving quiet shows the first waiting one.
  void set_quiet(bool quiet);

  // The seen tips as a sorted list of names (names this build does not know are kept).
  ordered_json to_json() const;
  // Takes the saved list. A file without one is older than the tips: what its state has
  // already passed counts as seen, so it only gets the tips still ahead.
  void load(const ordered_json* list);

  // A tip appeared or closed.
  Signal<> changed;

 private:
  void _show_next();
  void _mark_passed();
  // Whether an item arriving now is the player's news (not a save being applied).
  bool _live_item() const;

  Sources s_;
  bool enabled_ = true;
  bool quiet_ = false;
  std::set<std::string, std::less<>> seen_;
  std::deque<TipId> waiting_;
  std::optional<Tip> current_;
  ScopedConnection full_, added_, losses_, countdown_, level_up_, rebirth_;
};

}  // namespace idle
