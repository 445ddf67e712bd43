// Rebirth: from the required level the hero starts over at level 1 with rebirth points
// and a permanent bonus; ordinary equipment is cleared and enhancement stones become
// recycle points. Also the rebirth screen's rules: allocating points from an input, the
// point reset with its free allowance and price, and the 10-second rebirth cooldown
// (kept here so it counts while the screen is hidden).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/battle/FightState.h"
#include "core/growth/GrowthText.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace idle {

class AutoBattle;
class BattleManager;
class DungeonSystem;
class MonsterData;
class PlayerData;
class ProgressSystem;
class TowerSystem;
class Warehouse;
struct Feedback;

struct RebirthLimit {
  const char* key;
  std::int64_t max;  // -1: no cap
  std::int64_t per_level;
  const char* display;
  const char* unit;
  const char* summary_name;
  Color color;
};

struct RebirthBonus {
  std::int64_t atk = 0, def = 0, hp = 0;
  double crit = 0.0;
  std::int64_t crit_dmg = 0;
};

class RebirthSystem {
 public:
  static constexpr std::int64_t REBIRTH_REQUIRED_LEVEL = 100;
  static constexpr double REBIRTH_COOLDOWN_TIME = 10.0;
  static constexpr std::int64_t RESET_PRICE = 20;
  static const std::array<RebirthLimit, 12> REBIRTH_LIMITS;
  static const RebirthLimit* find_limit(std::string_view key);

  // What a rebirth touches: the hero and the foe, the warehouse, the fight and the runs
  // it breaks off, and where it tells the player.
  struct Sources {
    Scheduler& scheduler;
    PlayerData& player;
    MonsterData& monster;
    Warehouse& warehouse;
    BattleManager& battle_manager;
    FightState& fight;
    AutoBattle& auto_battle;
    ProgressSystem& progress;
    DungeonSystem& dungeon;
    TowerSystem& tower;
    const Feedback& feedback;
  };

  explicit RebirthSystem(const Sources& sources) : from_(sources) {}

  std::int64_t get_required_level() const;
  bool can_rebirth() const;
  std::int64_t calculate_rebirth_points(std::int64_t rebirth_count) const;
  // Returns at once; the rebirth runs over this frame and the next two. Nothing starts
  // below the required level, while another rebirth is under way or while the hero is
  // down (the callers say why: the rebirth screen by a toast, the automation not at all).
  void perform_rebirth();
  bool in_progress() const;

  bool add_rebirth_attr(std::string_view key, std::int64_t amount = 1);
  std::int64_t get_max_addable(std::string_view key) const;
  std::int64_t get_attr_level(std::string_view key) const;
  std::int64_t get_attr_max(std::string_view key) const;
  std::int64_t get_attr_per_level(std::string_view key) const;
  std::string get_attr_display(std::string_view key) const;
  std::string get_attr_unit(std::string_view key) const;
  RebirthBonus get_rebirth_bonus() const;

  // Point-reset allowance: 1 + VIP level free resets for life, then 20 diamonds each.
  std::int64_t get_reset_free_count() const;
  std::int64_t get_reset_cost() const;
  std::int64_t get_reset_used_count() const;
  void set_reset_used_count(std::int64_t value);

  // Sent when a rebirth begins, before anything changes (the restore point is taken then).
  Signal<> rebirth_started;
  Signal<> rebirth_completed;
  Signal<> rebirth_attrs_changed;
  Signal<> tower_data_refreshed;

  // --- the rebirth screen's rules ------------------------------------------------------
  // " + " / "确定" on a row; returns the points allocated (0 when refused).
  std::int64_t allocate_from_input(std::string_view key, std::string_view input_text);

  struct ButtonState {
    bool enabled = false;
    std::string caption;
  };
  ButtonState rebirth_button() const;
  ButtonState reset_button() const;

  double rebirth_cooldown() const;
  bool cooldown_running() const { return cooldown_timer_ != 0; }
  Signal<> cooldown_finished;

  // Pressing the rebirth button: true when the confirmation popup should open.
  bool press_rebirth() const;
  std::vector<std::string> rebirth_popup_lines() const;
  // "确认转生": false when a cooldown held it off, or (with its toast) when the rebirth
  // can no longer be made: an automatic rebirth came first, or the fight refuses it.
  bool confirm_rebirth();

  struct ResetPopup {
    std::int64_t sum = 0;
    std::int64_t cost = 0;  // fixed when the popup opens
    std::vector<std::string> lines;
  };
  // Pressing the reset button: the popup to open, or nothing (with an error toast).
  std::optional<ResetPopup> press_reset();
  // "确认洗点" with the cost of the popup; false when the diamonds could not be taken.
  bool confirm_reset(const ResetPopup& popup);

 private:
  Sequence _rebirth_sequence();
  void _clear_warehouse();
  void _leave_runs(FightPhase from);
  std::int64_t allocated_sum() const;

  Sources from_;
  TimerId cooldown_timer_ = 0;
  double cooldown_end_ = 0.0;
};

}  // namespace idle
