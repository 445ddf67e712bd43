// The achievements' progress: which rows are reached (and when), which rewards were
// claimed, the unlock check that runs when a counted value changes, and the claim that
// pays through the ledgers and the warehouse. Kept in the save file under "achievements".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/achievements/AchievementCatalogue.h"
#include "core/save/SaveJson.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class MessageBar;
class PetSystem;
class PlayerData;
class Statistics;
class ToastSystem;
class Warehouse;

struct AchievementState {
  std::int64_t reached_at = 0;  // Unix seconds; 0 while not reached
  bool claimed = false;
  bool reached() const { return reached_at > 0; }
};

// What one claim did: the rows paid, and the first refusal (a full warehouse).
struct AchievementClaim {
  std::int64_t paid = 0;
  bool refused = false;
  std::string text;  // the line the player reads
};

class Achievements {
 public:
  static constexpr const char* SAVE_KEY = "achievements";

  Achievements(Scheduler& scheduler, Statistics& stats, PlayerData& player, const PetSystem& pets,
               Warehouse& warehouse, ToastSystem& toasts, MessageBar& messages,
               std::function<double()> now);
  Achievements(const Achievements&) = delete;
  Achievements& operator=(const Achievements&) = delete;

  // The current value of what a row measures.
  std::int64_t value(AchievementMetric metric) const;
  // Every counter at once.
  std::array<std::int64_t, ACHIEVEMENT_METRIC_COUNT> values() const;
  // Unlocks every row whose target the counters reach now (toast and message-bar line each).
  void check();

  const AchievementState& state(std::size_t index) const { return states_[index]; }
  const AchievementState* state(std::string_view id) const;
  std::int64_t reached_count() const;
  std::int64_t claimed_count() const;
  // Reached rows whose reward waits.
  std::int64_t claimable_count() const;

  // Pays one row's reward ("领取"): diamonds as gained, items through the warehouse. A
  // full warehouse refuses (its own notice, and a toast) and the reward stays claimable.
  AchievementClaim claim(std::string_view id);
  // "全部领取": every waiting reward in table order, until the warehouse refuses one.
  AchievementClaim claim_all();

  // Loading: checks pause while the save is applied (the counters change one by one), then
  // load() takes the saved record and rebuilds what the counters prove. A row the record
  // lacks is unlocked silently with its reward waiting, unless the record was damaged (its
  // reward may have been paid: the row counts as claimed). One toast then says how many.
  void pause_checks() { paused_ = true; }
  // True when the record had to be mended (a damaged key or row).
  bool load(const ordered_json* saved);
  ordered_json to_json() const;

  // A row was reached (the sound and the offline summary listen).
  Signal<const AchievementDef&> unlocked;
  // Anything the screen shows changed (reached, claimed, loaded).
  Signal<> changed;

 private:
  void _unlock(std::size_t index, bool announce);
  // The unlock toast waits for the end of what reached it (that action's own toast shows
  // first) and then for any toast on screen; what comes in between shares one toast.
  void _queue_toast(std::string_view name);
  void _show_queued_toast();
  bool _pay(const AchievementDef& def);

  Scheduler& scheduler_;
  Statistics& stats_;
  PlayerData& player_;
  const PetSystem& pets_;
  Warehouse& warehouse_;
  ToastSystem& toasts_;
  MessageBar& messages_;
  std::function<double()> now_;
  std::vector<AchievementState> states_;
  // The lowest target not reached yet of each counter (none: the largest number), worked
  // out again after every change of what is reached: check() looks at the rows only when
  // a counter has come up to one of them, and the counters move far more often than that.
  std::array<std::int64_t, ACHIEVEMENT_METRIC_COUNT> next_target_{};
  bool targets_stale_ = true;
  // The sums of the temper and the recycle levels, as of the hero's levels_revision().
  mutable std::uint64_t level_sums_revision_ = ~std::uint64_t{0};
  mutable std::int64_t temper_sum_ = 0, recycle_sum_ = 0;
  // Saved rows of ids this table does not have (a newer game's): written back as read.
  ordered_json foreign_ = ordered_json::object();
  bool paused_ = false;
  // Rows a load unlocked silently, told in one toast once someone watches.
  std::int64_t catch_up_ = 0;
  std::vector<std::string_view> toast_names_;
  TimerId toast_timer_ = 0;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle
