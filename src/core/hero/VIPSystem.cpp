// VIP table lookups and the level-up announcement.
#include "core/hero/VIPSystem.h"

#include <fmt/format.h>

#include "core/Game.h"
#include "platform/Numbers.h"

namespace idle {

namespace {
// Looks up VIP levels in VIP_CONFIG and words them for the screen. Levels count from 1, so level n
// is row n - 1, and a level outside the table yields this shared empty row. The label, benefit and
// upgrade texts check the row's exists flag before using it.
constexpr VipRow kNoVip{};
}

// The last row reached by the total wins, so the rows must stand in rising order of recharge. A
// total below the first row gives 0.
std::int64_t VIPSystem::calc_vip_level(std::int64_t total) {
  std::int64_t level = 0;
  for (const VipRow& row : VIP_CONFIG)
    if (row.recharge <= total) level = row.level;
  return level;
}

const VipRow& VIPSystem::get_vip_config(std::int64_t level) {
  if (level < 1 || level > static_cast<std::int64_t>(VIP_CONFIG.size())) return kNoVip;
  return VIP_CONFIG[static_cast<std::size_t>(level - 1)];
}

NextVipInfo VIPSystem::get_next_vip_info(std::int64_t level) {
  // At the top level there is no next row, so the default result is returned; a negative level
  // counts as 0 and leads to row 1.
  if (level >= 5) return {};
  const VipRow& next = get_vip_config(level < 0 ? 1 : level + 1);
  return {true, next.level, next.recharge, next.label};
}

std::string VIPSystem::get_vip_label(std::int64_t level) {
  const VipRow& row = get_vip_config(level);
  return row.exists ? row.label : "无VIP";
}

Color VIPSystem::get_vip_color(std::int64_t level) {
  switch (level) {
    case 1:
      return {0.4, 0.8, 1};
    case 2:
      return {0.2, 0.9, 0.2};
    case 3:
      return {0.3, 0.7, 1};
    case 4:
      return {0.7, 0.3, 1};
    case 5:
      return {1.0, 0.8, 0.0};
    default:
      return {0.5, 0.5, 0.5};
  }
}

std::string VIPSystem::get_benefit_line(std::int64_t level) {
  const VipRow& row = get_vip_config(level);
  if (!row.exists) return {};
  std::string line =
      fmt::format("【{}】充值{}元  |  攻速/经验+{}%  |  副本扫荡{}次", row.label, row.recharge,
                  trunc_int(row.aspd_bonus * 100), row.dungeon_scan_count);
  if (row.tower_scan_extra > 0) line += fmt::format("  |  千层塔扫荡+{}次", row.tower_scan_extra);
  if (row.rebirth_extra_points > 0) line += "  |  每次转生转生点+1";
  return line;
}

void VIPSystem::on_vip_upgrade(Game& game, std::int64_t level) {
  static constexpr const char* kToast[5][2] = {
      {"🎉 成为VIP1！", "攻速/经验+10%，解锁自动BOSS"},
      {"🎉 升级到VIP2！", "攻速/经验+20%，副本扫荡+2次"},
      {"🎉 升级到VIP3！", "攻速/经验+30%，千层塔扫荡+1次"},
      {"🎉 升级到VIP4！", "攻速/经验+50%，副本扫荡+4次，千层塔扫荡+1次，每次转生获得转生点+1"},
      {"🎉 升级到VIP5！", "攻速/经验+70%，副本扫荡+5次，千层塔扫荡+2次，每次转生获得转生点+1"},
  };
  const VipRow& row = get_vip_config(level);
  // Must come before the toast lookup: level 0 would index kToast at -1. Each level in the table
  // needs its own kToast row.
  if (!row.exists) return;
  game.toasts.show_success(kToast[level - 1][0], kToast[level - 1][1]);
  game.add_danmaku(fmt::format("🎉 达成 {}！", row.label), {1, 0.84, 0});
}

}  // namespace idle
