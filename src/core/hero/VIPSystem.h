// The five VIP levels: what each grants, the lookups, and the level-up announcement.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Color.h"

namespace idle {

class Game;

// One row of the VIP table. Level 0 has no row: its lookup is the all-zero row with
// exists false, so every reader gets 0 for each value.
struct VipRow {
  std::int64_t level = 0;
  std::int64_t recharge = 0;
  const char* label = "";
  double aspd_bonus = 0.0;
  double exp_bonus = 0.0;
  std::int64_t dungeon_scan_count = 0;
  std::int64_t tower_scan_extra = 0;
  std::int64_t rebirth_extra_points = 0;
  bool exists = false;
};

struct NextVipInfo {
  bool has_next = false;
  std::int64_t level = 0;
  std::int64_t recharge_needed = 0;
  std::string label;
};

struct VIPSystem {
  // The VIP overview's line on where the recharge total comes from.
  static constexpr const char* SPEND_HINT = "💡 消耗钻石会累计为充值额度（1钻石=1元）";
  static constexpr std::array<VipRow, 5> VIP_CONFIG{{
      {1, 30, "VIP1", 0.1, 0.1, 1, 0, 0, true},
      {2, 100, "VIP2", 0.2, 0.2, 2, 0, 0, true},
      {3, 200, "VIP3", 0.3, 0.3, 3, 1, 0, true},
      {4, 400, "VIP4", 0.5, 0.5, 4, 1, 1, true},
      {5, 800, "VIP5", 0.7, 0.7, 5, 2, 1, true},
  }};

  static std::int64_t calc_vip_level(std::int64_t total);
  static const VipRow& get_vip_config(std::int64_t level);
  static NextVipInfo get_next_vip_info(std::int64_t level);
  static std::string get_vip_label(std::int64_t level);
  static Color get_vip_color(std::int64_t level);
  // One line of the VIP overview's benefit list: "【VIP3】充值200元  |  攻速/经验+30%  |  ...";
  // empty for a level without a row.
  static std::string get_benefit_line(std::int64_t level);
  // Called after the new level is stored: a success toast and a message-bar line.
  static void on_vip_upgrade(Game& game, std::int64_t level);
};

}  // namespace idle
