// Messages the game volunteers when something goes wrong that no rule reports: a drop lost
// to a full warehouse, and the stage walls where the foe's level multiplier steps up and the
// boss beats the hero again and again. It only listens to the services' notifications.
#pragma once

#include <cstdint>
#include <string>

#include "core/Color.h"
#include "core/Palette.h"
#include "platform/Signal.h"

namespace idle {

class BattleSystem;
class FightState;
class ItemRecord;
struct LostItem;
class MessageBar;
class MonsterData;
class ProgressSystem;
class RebirthSystem;
class SaveSystem;
class Scheduler;
class Warehouse;

class Notices {
 public:
  static constexpr const char* WAREHOUSE_FULL = "仓库已满，掉落丢失";
  // The stones of pieces decomposed as they dropped, refused by a full warehouse.
  static constexpr const char* STONES_LOST = "仓库已满，强化石丢失";
  static constexpr Color WAREHOUSE_FULL_COLOR = palette::FULL_ORANGE;
  // Game seconds between two warehouse-full lines of one kind: a burst of losses says it
  // once.
  static constexpr double WAREHOUSE_FULL_INTERVAL = 5.0;
  // Boss losses in a row at a stage wall before the wall is explained.
  static constexpr std::int64_t WALL_LOSSES = 3;
  static constexpr Color WALL_COLOR = palette::ORANGE;

  // What the notices listen to and read, and where their lines go.
  struct Sources {
    Scheduler& scheduler;
    Warehouse& warehouse;
    BattleSystem& battle;
    ProgressSystem& progress;
    RebirthSystem& rebirth;
    FightState& fight;
    MonsterData& monster;
    SaveSystem& save;
    MessageBar& messages;
  };

  explicit Notices(const Sources& sources);

  // The first stage of the multiplier step that `level` is in (1000 for 1000..1999).
  static std::int64_t wall_start(std::int64_t level);
  // "第1000关起敌人属性翻倍，提升等级或转生后再来", worded from the multiplier of `level`.
  static std::string wall_text(std::int64_t level);

  // Boss losses in a row at the current boss level (for tests and the trace).
  std::int64_t boss_losses_in_a_row() const { return losses_; }

  // A warehouse-full line was just shown (at most once per interval and kind): the first
  // is the player's first full warehouse.
  Signal<> warehouse_full_reported;

 private:
  void _on_item_lost(const LostItem& what);
  void _on_player_died();
  void _reset_streak();

  Sources from_;
  // Scheduler times of the last lines of each kind (lost drops, lost stones).
  double last_full_line_ = -1.0;
  double last_stones_line_ = -1.0;
  std::int64_t losses_ = 0;
  std::int64_t loss_level_ = 0;
  std::int64_t last_beaten_ = 0;  // level of the last boss beaten this run, 0 before one
  ScopedConnection lost_, died_, boss_killed_, rebirth_;
};

}  // namespace idle
