/*
 * Turns the game's running counters into unlocked rows and pays out their rewards. One state is
 * kept per catalogue row, at the same index, so a position found in the table also addresses
 * states_. Signals from the statistics and the hero drive check(), which hands rows that have met
 * their target to _unlock(); claim() and claim_all() pay through _pay() and then mark the row. A
 * load goes pause_checks(), then load(), which lifts the pause and unlocks silently; the next
 * check() outside quiet time reports the number.
 */
#include "core/achievements/Achievements.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Palette.h"
#include "core/feedback/MessageBar.h"
#include "core/feedback/ToastSystem.h"
#include "core/growth/PetSystem.h"
#include "core/hero/PlayerData.h"
#include "core/items/ItemStacks.h"
#include "core/items/Shop.h"
#include "core/items/Warehouse.h"
#include "core/stats/Statistics.h"

namespace idle {

namespace {

constexpr std::int64_t DAY = 86400;
constexpr std::int64_t HOUR = 3600;

// Levels below zero count as zero, so a bad entry cannot pull the sum down: 3, -2 and 4 give 7.
std::int64_t level_sum(const PlayerData::LevelMap& levels) {
  std::int64_t n = 0;
  for (const auto& [key, level] : levels) n += std::max<std::int64_t>(level, 0);
  return n;
}

// An unknown id gives the row count, one past the last index; callers must compare before
// indexing.
std::size_t index_of(std::string_view id) {
  const auto rows = achievement_catalogue::all();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].id == id) return i;
  return rows.size();
}

// One saved row: {"at": Unix seconds > 0, "claimed": bool}; anything else is damaged.
std::optional<AchievementState> read_row(const ordered_json& v) {
  if (!v.is_object()) return std::nullopt;
  const auto at = v.find("at");
  const auto claimed = v.find("claimed");
  if (at == v.end() || !at->is_number() || claimed == v.end() || !claimed->is_boolean())
    return std::nullopt;
  // Read as a double so that whole and fractional JSON numbers both pass. The range is tested
  // before the cast, since converting a double that does not fit an int64 is undefined. A value
  // such as 0.5 is refused because it would truncate to 0, which means not reached.
  const double when = at->get<double>();
  if (!std::isfinite(when) || when < 1.0 || when > 9.0e15) return std::nullopt;
  return AchievementState{static_cast<std::int64_t>(when), claimed->get<bool>()};
}

}  // namespace

Achievements::Achievements(Scheduler& scheduler, Statistics& stats, PlayerData& player,
                           const PetSystem& pets, Warehouse& warehouse, ToastSystem& toasts,
                           MessageBar& messages, std::function<double()> now)
    : scheduler_(scheduler),
      stats_(stats),
      player_(player),
      pets_(pets),
      warehouse_(warehouse),
      toasts_(toasts),
      messages_(messages),
      now_(std::move(now)),
      states_(achievement_catalogue::all().size()) {
  // Every counter but the temper and recycle levels (and VIP) is a statistic; those move
  // with the hero's attributes.
  connections_.emplace_back(stats_.changed.connect([this] { check(); }));
  connections_.emplace_back(player_.stats_changed.connect([this] { check(); }));
  // Names that had to wait behind another toast get their turn here. The timer id doubles as a
  // flag, so at most one showing is scheduled at a time.
  connections_.emplace_back(toasts_.toast_hidden.connect([this] {
    if (!toast_names_.empty() && !toast_timer_)
      toast_timer_ = scheduler_.start_timer(0.0, [this] { _show_queued_toast(); });
  }));
}

std::int64_t Achievements::value(AchievementMetric metric) const {
  const Statistics& s = stats_;
  switch (metric) {
    case AchievementMetric::highest_stage:
      return s.highest_stage;
    case AchievementMetric::highest_level:
      return s.highest_level;
    case AchievementMetric::rebirths:
      return s.rebirths;
    case AchievementMetric::kills:
      return s.kills;
    case AchievementMetric::bosses:
      return s.bosses;
    case AchievementMetric::tower_floor:
      return player_.tower_highest_floor();
    case AchievementMetric::dungeon_runs:
      return s.dungeon_runs;
    case AchievementMetric::dungeon_sweeps:
      return s.dungeon_sweeps;
    // A save from before the statistics has pets that were never counted as hatched.
    case AchievementMetric::pets_hatched:
      // The larger of the two counts wins: 0 hatched with 4 pets owned gives 4.
      return std::max(s.eggs_hatched, static_cast<std::int64_t>(pets_.get_pet_count()));
    case AchievementMetric::drops_purple:
      return s.drops[3];
    case AchievementMetric::drops_red:
      return s.drops[4];
    case AchievementMetric::drops_gold:
      return s.drops[5];
    case AchievementMetric::drops_divine:
      return s.drops[6];
    case AchievementMetric::decomposed:
      return s.decomposed;
    case AchievementMetric::diamonds_spent:
      return s.diamonds_spent;
    case AchievementMetric::temper_levels:
      return level_sum(player_.temper_attrs());
    case AchievementMetric::recycle_levels:
      return level_sum(player_.recycle_attrs());
    case AchievementMetric::vip_level:
      return player_.get_vip_level();
    case AchievementMetric::play_days:
      // Whole days only, as the division drops the remainder: 172799 seconds is still 1 day.
      return s.play_seconds / DAY;
    case AchievementMetric::offline_hours:
      return s.offline_seconds / HOUR;
  }
  return 0;
}

void Achievements::check() {
  if (paused_) return;
  // What a load unlocked is told once the player can see it (not during the replay of
  // the time away, which follows the load).
  if (catch_up_ > 0 && !toasts_.quiet()) {
    toasts_.show(fmt::format("已达成 {} 项成就", catch_up_), "点击「成就」领取奖励", palette::GOLD,
                 3.0);
    catch_up_ = 0;
  }
  // Each metric is worked out at most once per pass, and only if an unreached row needs it; rows
  // sharing a metric reuse the result.
  std::array<std::int64_t, ACHIEVEMENT_METRIC_COUNT> values{};
  std::array<bool, ACHIEVEMENT_METRIC_COUNT> known{};
  const auto rows = achievement_catalogue::all();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (states_[i].reached()) continue;
    const auto m = static_cast<std::size_t>(rows[i].metric);
    if (!known[m]) {
      values[m] = value(rows[i].metric);
      known[m] = true;
    }
    // Meeting the target exactly is enough. A counter that jumps past several targets unlocks all
    // of those rows in this one pass, in table order.
    if (values[m] >= rows[i].target) _unlock(i, true);
  }
}

void Achievements::_unlock(std::size_t index, bool announce) {
  const AchievementDef& def = achievement_catalogue::all()[index];
  // At least 1, because 0 means not reached: a clock reading of 0 would leave the row open to be
  // unlocked again. The state is written before any signal, so a listener that leads back into
  // check() finds the row already reached.
  states_[index].reached_at = std::max<std::int64_t>(1, static_cast<std::int64_t>(now_()));
  if (announce) {
    _queue_toast(def.name);
    messages_.add(fmt::format("🏆 成就达成：{}（{}）", def.name, def.goal), palette::GOLD);
    unlocked.emit(def);
  }
  changed.emit();
}

void Achievements::_queue_toast(std::string_view name) {
  // Only the toast is dropped; _unlock() still adds the message line and emits its signals.
  if (toasts_.quiet()) return;  // nobody watches (the replay of the time away)
  // The queue holds views, not copies, so the catalogue's text has to outlive the wait.
  toast_names_.push_back(name);
  if (!toast_timer_) toast_timer_ = scheduler_.start_timer(0.0, [this] { _show_queued_toast(); });
}

void Achievements::_show_queued_toast() {
  // Cleared first, so that if this call returns early the toast_hidden handler is free to start a
  // new timer.
  toast_timer_ = 0;
  if (toast_names_.empty() || toasts_.is_showing()) return;  // toast_hidden calls again
  std::string names;
  // Up to three names are listed in full; beyond that, two names and the total. Five queued names
  // show two followed by 等5项, where 5 includes the two shown.
  const std::size_t shown = toast_names_.size() <= 3 ? toast_names_.size() : 2;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i) names += "、";
    names += toast_names_[i];
  }
  if (shown < toast_names_.size()) names += fmt::format(" 等{}项", toast_names_.size());
  toast_names_.clear();
  toasts_.show("🏆 成就达成", names, palette::GOLD);
}

// Null for an unknown id. The pointer leads into states_, whose rows load() resets.
const AchievementState* Achievements::state(std::string_view id) const {
  const std::size_t i = index_of(id);
  return i < states_.size() ? &states_[i] : nullptr;
}

std::int64_t Achievements::reached_count() const {
  return std::count_if(states_.begin(), states_.end(),
                       [](const AchievementState& s) { return s.reached(); });
}

// Requiring reached as well keeps this a subset of reached_count(), so claimable_count() cannot go
// negative.
std::int64_t Achievements::claimed_count() const {
  return std::count_if(states_.begin(), states_.end(),
                       [](const AchievementState& s) { return s.reached() && s.claimed; });
}

std::int64_t Achievements::claimable_count() const { return reached_count() - claimed_count(); }

// Hands out the reward without looking at or changing the row's state: callers check beforehand
// that it is reached and unclaimed, and mark it after a true result. False means nothing was
// handed out.
bool Achievements::_pay(const AchievementDef& def) {
  const AchievementReward& r = def.reward;
  if (r.has_items()) {
    // Every item of the reward or none: one entry per kind, and the warehouse refuses
    // even a stack merge when it is full.
    const std::int64_t kinds = (r.scrolls > 0) + (r.tower_resets > 0) + (r.enhance_stones > 0);
    // With scrolls and enhance stones in the reward, kinds is 2, whatever the amounts, so two free
    // slots are needed.
    if (warehouse_.get_free_slots() < kinds) {
      warehouse_.has_room();  // the warehouse's own notice when it is full
      return false;
    }
    if (r.scrolls > 0) warehouse_.add_item(stacks::dungeon_scrolls(r.scrolls));
    if (r.tower_resets > 0) {
      // The stack takes its name, type, quality and text from the shop's own good, so the shop
      // table must keep one under this id.
      const ShopGood& g = *Shop::find_good("tower_reset");
      warehouse_.add_item(
          stacks::make_stack(g.name, g.item_type, g.quality, g.desc, r.tower_resets));
    }
    if (r.enhance_stones > 0) warehouse_.add_item(stacks::enhance_stones(r.enhance_stones));
  }
  // Diamonds come after the slot check, so a refused reward cannot pay them and then pay them
  // again on the next try.
  if (r.diamonds > 0) player_.add_diamond(r.diamonds);
  return true;
}

AchievementClaim Achievements::claim(std::string_view id) {
  AchievementClaim out;
  const std::size_t i = index_of(id);
  // An unknown id, an unreached row and a claimed one get the same answer, with refused left false
  // and no toast.
  if (i >= states_.size() || !states_[i].reached() || states_[i].claimed) {
    out.text = "没有可领取的奖励";
    return out;
  }
  const AchievementDef& def = achievement_catalogue::all()[i];
  if (!_pay(def)) {
    out.refused = true;
    out.text = "❌ 仓库空间不足，奖励已保留";
    toasts_.show_error(out.text);
    return out;
  }
  // Marked before anything listens: a listener that saves writes the claim with the pay.
  states_[i].claimed = true;
  out.paid = 1;
  out.text = fmt::format("✅ 领取成功：{}", achievement_catalogue::reward_text(def.reward));
  toasts_.show_success(out.text, def.name);
  changed.emit();
  return out;
}

AchievementClaim Achievements::claim_all() {
  AchievementClaim out;
  AchievementReward total;
  const auto rows = achievement_catalogue::all();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!states_[i].reached() || states_[i].claimed) continue;
    if (!_pay(rows[i])) {
      out.refused = true;
      // Stops at the first refusal, so later rows are not tried, even those that hold only
      // diamonds. Rows paid before it stay claimed.
      break;
    }
    states_[i].claimed = true;
    ++out.paid;
    // Summed only after a row is paid, so the text names what was really received.
    total.diamonds += rows[i].reward.diamonds;
    total.scrolls += rows[i].reward.scrolls;
    total.tower_resets += rows[i].reward.tower_resets;
    total.enhance_stones += rows[i].reward.enhance_stones;
  }
  if (out.paid == 0 && !out.refused) {
    out.text = "没有可领取的奖励";
    return out;
  }
  if (out.paid > 0) {
    out.text = fmt::format("✅ 领取 {} 项成就奖励：{}", out.paid,
                           achievement_catalogue::reward_text(total));
    // One signal for the whole batch, sent once all paid rows are marked.
    changed.emit();
  }
  if (out.refused) {
    const std::string refusal = "❌ 仓库空间不足，奖励已保留";
    // After a partial run the text has two lines, the rewards paid and then the refusal, while the
    // toast carries just a short notice.
    out.text = out.paid > 0 ? out.text + "\n" + refusal : refusal;
    toasts_.show_error(out.paid > 0 ? "仓库空间不足，部分奖励已保留" : refusal);
  } else {
    toasts_.show_success(out.text);
  }
  return out;
}

bool Achievements::load(const ordered_json* saved) {
  const auto rows = achievement_catalogue::all();
  states_.assign(rows.size(), {});
  foreign_ = ordered_json::object();
  // No record at all (null) marks nothing as damaged; a record that is not an object marks every
  // row. For an object the flags are cleared below and set row by row.
  std::vector<bool> damaged(rows.size(), saved != nullptr);
  if (saved && saved->is_object()) {
    damaged.assign(rows.size(), false);
    for (const auto& [id, v] : saved->items()) {
      const std::size_t i = index_of(id);
      if (i >= rows.size()) {
        // Entries under unknown ids are kept only when they are objects; others are dropped and do
        // not count as damage.
        if (v.is_object()) foreign_[id] = v;
        continue;
      }
      if (const auto row = read_row(v)) {
        states_[i] = *row;
      } else {
        damaged[i] = true;
      }
    }
  }
  paused_ = false;
  catch_up_ = 0;
  // What the counters prove is reached. A row of a record that was never written (a save
  // from before the achievements, or a row newer than the save) has its reward waiting;
  // a damaged row may have been paid already, so it counts as claimed.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A row read as reached stays so, even if its counter is now below the target.
    if (states_[i].reached() || value(rows[i].metric) < rows[i].target) continue;
    _unlock(i, false);
    // Set after _unlock(), which fills in only the time. Example: a damaged row with target 100
    // and counter 120 becomes reached and claimed; with counter 80 it stays unreached.
    states_[i].claimed = damaged[i];
    ++catch_up_;
  }
  changed.emit();
  // True for any damaged row, including one whose target is not met.
  return std::find(damaged.begin(), damaged.end(), true) != damaged.end();
}

ordered_json Achievements::to_json() const {
  // Starts from the foreign rows. Their ids cannot clash with the table's, since load() keeps only
  // ids it did not find there.
  ordered_json d = foreign_;
  const auto rows = achievement_catalogue::all();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Unreached rows are left out, and load() reads a missing row as unreached, not as damaged.
    if (!states_[i].reached()) continue;
    d[std::string(rows[i].id)] = {{"at", states_[i].reached_at}, {"claimed", states_[i].claimed}};
  }
  return d;
}

}  // namespace idle
