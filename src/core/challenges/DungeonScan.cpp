// The dungeon sweep: n whole runs settled at once from expected values, each rounded
// with one random draw, then applied in a fixed order; and the result popup's lines.
#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "core/battle/FightState.h"
#include "core/challenges/DungeonSystem.h"
#include "core/feedback/MessageBar.h"
#include "core/feedback/ToastSystem.h"
#include "core/hero/PlayerData.h"
#include "core/hero/VIPSystem.h"
#include "core/items/EquipmentData.h"
#include "core/items/ItemStacks.h"
#include "core/items/Warehouse.h"
#include "platform/Numbers.h"

namespace idle {

namespace {

// Caps ordinary foes and bosses separately, so one sweep builds at most 100 pieces. At an expected
// 0.11 pieces per ordinary foe the cap is reached at about 455 foes.
constexpr std::int64_t MAX_PIECES_PER_CLASS = 50;
// roll_class_pieces draws an index with rng.choice(4), so that 4 has to follow the length of this
// list.
constexpr std::array<const char*, 4> SCAN_EQUIP_TYPES{"武器", "衣服", "鞋子", "项链"};

struct ClassRates {
  double purple, red, gold;
};
constexpr ClassRates ORDINARY_RATES{0.08, 0.02, 0.01};
constexpr ClassRates BOSS_RATES{0.1, 0.03, 0.01};

// The pieces of one foe class. The quality of each piece is drawn anew (10 % gold,
// 20 % red, 70 % purple), whatever rate produced it.
void roll_class_pieces(std::int64_t foes, const ClassRates& rates, std::int64_t level, Rng& rng,
                       const Clock& clock, std::vector<ItemRecord>& out) {
  const double count = static_cast<double>(foes);
  std::int64_t k = 0;
  // For 100 ordinary foes the three expectations are 8, 2 and 1, so about 11 pieces are built.
  k += batch_round(count * rates.purple, rng);
  k += batch_round(count * rates.red, rng);
  k += batch_round(count * rates.gold, rng);
  k = std::min(k, MAX_PIECES_PER_CLASS);
  for (std::int64_t i = 0; i < k; ++i) {
    const char* type = SCAN_EQUIP_TYPES[static_cast<std::size_t>(rng.choice(4))];
    const double q = rng.next_real();
    const char* quality = q < 0.1 ? "金" : (q < 0.3 ? "红" : "紫");
    ItemRecord piece = EquipmentData::generate_equipment(type, quality, level, rng, clock);
    if (!piece.empty()) out.push_back(std::move(piece));
  }
}

}  // namespace

std::int64_t DungeonSystem::get_scan_count() const {
  return VIPSystem::get_vip_config(s_.hero.get_vip_level()).dungeon_scan_count;
}

// The checks that can refuse come before the rewards are computed, and taking the scrolls is the
// last of them; from there on the sweep runs to its end. apply_scan_rewards edits the reward
// before it is stored, so last_scan_ and the signal carry the corrected counts.
bool DungeonSystem::perform_scan() {
  const std::int64_t v = get_scan_count();
  if (v <= 0) {
    s_.toasts.show_error("VIP等级不足", "需要VIP1以上才能扫荡");
    return false;
  }
  // Not inside a run (nor a rebirth); inside a hand-back it settles at the main stage's
  // level, not at the level of the run's foe still loaded.
  if (!s_.fight.admit(FightEntry::dungeon_scan)) return false;
  Warehouse* wh = _warehouse();
  if (wh == nullptr) {
    s_.toasts.show_error("系统错误");
    return false;
  }
  const std::int64_t s = wh->get_item_count_by_name(SCROLL_NAME);
  if (s <= 0) {
    s_.toasts.show_error("没有副本卷轴");
    return false;
  }
  const std::int64_t n = std::min(v, s);
  if (!wh->remove_item_by_name(SCROLL_NAME, n)) {
    s_.toasts.show_error("消耗失败");
    return false;
  }
  DungeonScanReward reward =
      compute_scan_rewards(n, s_.fight.stage_level(), s_.hero.rebirth_count(), s_.rng, s_.clock);
  apply_scan_rewards(reward);
  last_scan_ = std::move(reward);
  dungeon_scanned.emit(last_scan_);
  return true;
}

// Works from its arguments alone and touches neither hero nor warehouse. The random draws come in
// stages (points, pieces, stones, diamonds), so moving a stage changes the result for the same
// generator state.
DungeonScanReward DungeonSystem::compute_scan_rewards(std::int64_t n, std::int64_t level,
                                                      std::int64_t rebirth_count, Rng& rng,
                                                      const Clock& clock) {
  DungeonScanReward r;
  r.runs = n;
  const std::int64_t t_foes = TOTAL_MONSTERS * n;
  // The same 10 exp per level as a kill in a run: 3 runs of eleven foes at level 20 give 200 * 33
  // = 6600.
  r.total_exp = sat_mul(sat_mul(level, 10), t_foes);

  // Each rebirth adds 0.1 point per foe, the average of points_per_kill: 110 foes and 5 rebirths
  // expect 55 extra, 165 points in all.
  const double expected_extra =
      static_cast<double>(t_foes) * (static_cast<double>(rebirth_count) * 0.1);
  const std::int64_t points = t_foes + batch_round(expected_extra, rng);
  const double third = static_cast<double>(points) / 3.0;
  const std::int64_t a = trunc_int(std::floor(third));
  const std::int64_t h = a;
  // Defence takes the remainder so that no point is lost: 100 points split into 33, 33 and 34,
  // which become 66 attack, 165 health and 34 defence. The weights 2, 5 and 1 are those of the
  // AttrPick constants in DungeonSystem.cpp.
  const std::int64_t d = points - a - h;
  r.attr_atk = 2 * a;
  r.attr_hp = 5 * h;
  r.attr_def = d;

  // The split into ten ordinary foes and one boss per run is written out here and below, so it has
  // to move with TOTAL_MONSTERS.
  roll_class_pieces(10 * n, ORDINARY_RATES, level, rng, clock, r.equipment);
  roll_class_pieces(n, BOSS_RATES, level, rng, clock, r.equipment);

  const double ordinary = static_cast<double>(10 * n);
  const double bosses = static_cast<double>(n);
  r.stone = batch_round(ordinary * 0.1, rng) + batch_round(bosses * 0.15, rng);
  r.temper_stone = batch_round(ordinary * 0.05, rng) + batch_round(bosses * 0.05, rng);
  r.diamond = batch_round(static_cast<double>(t_foes) * 0.005, rng);
  return r;
}

// The order decides what gets the last room in a nearly full warehouse: pieces first, then the
// stones from decomposition, then temper stones, and the sweep's own enhancement stones last.
void DungeonSystem::apply_scan_rewards(DungeonScanReward& r) {
  auto& p = s_.hero;
  if (r.total_exp > 0) p.gain_exp(r.total_exp);

  // The arguments run attack, defence, health, unlike the summary below. recalc_stats has to
  // follow, so that the stats take in the new drops.
  p.add_dungeon_drops(r.attr_atk, r.attr_def, r.attr_hp);
  r.attr_summary.clear();
  if (r.attr_atk > 0) r.attr_summary.emplace_back("攻击", r.attr_atk);
  if (r.attr_hp > 0) r.attr_summary.emplace_back("血量", r.attr_hp);
  if (r.attr_def > 0) r.attr_summary.emplace_back("防御", r.attr_def);
  p.recalc_stats();

  if (r.diamond > 0) p.add_diamond(r.diamond);

  Warehouse* wh = _warehouse();
  r.actual_equipment_count = 0;
  r.decomposed_count = 0;
  r.decomposed_stones = 0;
  for (const ItemRecord& piece : r.equipment) {
    auto it = p.auto_decompose_qualities().find(piece.quality());
    // A quality missing from the map counts as switched off, so its piece goes to the warehouse.
    if (it != p.auto_decompose_qualities().end() && it->second) {
      r.decomposed_stones = sat_add(r.decomposed_stones, EquipmentData::decompose_equipment(piece));
      ++r.decomposed_count;
    } else if (wh != nullptr && wh->add_item(piece)) {
      ++r.actual_equipment_count;
    }
  }
  // Into a full warehouse the stones of the decomposed pieces are lost: the notices say so.
  if (r.decomposed_stones > 0 && wh != nullptr &&
      wh->has_room_for(
          {LostItem::Kind::decomposed_stones, stacks::ENHANCE_STONE, {}, r.decomposed_stones}) &&
      wh->add_item(stacks::enhance_stones(r.decomposed_stones))) {
    s_.messages.add(fmt::format("自动分解 {} 件装备，获得 {} 个强化石", r.decomposed_count,
                                r.decomposed_stones),
                    Color{0.9, 0.9, 0.9});
    s_.toasts.show_info("自动分解", fmt::format("获得 {} 个强化石", r.decomposed_stones));
  }
  // The result popup lists what was stored: a stack a full warehouse refused is lost.
  if (r.temper_stone > 0 && (wh == nullptr || !wh->add_item(stacks::temper_stones(r.temper_stone))))
    r.temper_stone = 0;
  if (r.stone > 0 && (wh == nullptr || !wh->add_item(stacks::enhance_stones(r.stone)))) r.stone = 0;
}

std::vector<ResultLine> DungeonSystem::scan_result_lines(const DungeonScanReward& r,
                                                         std::int64_t exp_rate, NumberStyle style) {
  std::vector<ResultLine> lines;
  lines.push_back({"📦 扫荡完成！", {1, 0.84, 0}});
  lines.push_back({fmt::format("扫荡次数: {} 次", r.runs), {1, 1, 1}});
  // exp_rate is a percentage and is applied here for display only: 6600 at a rate of 150 shows
  // 9900, while total_exp stays as it is.
  const std::int64_t exp_shown =
      trunc_int(static_cast<double>(r.total_exp) * static_cast<double>(exp_rate) / 100.0);
  lines.push_back({"获得经验: +" + format_number(exp_shown, style), {0, 1, 0}});
  for (const auto& [attr, gain] : r.attr_summary) {
    // The default colour serves 防御; the names compared below must match those apply_scan_rewards
    // writes into the summary.
    Color c{0.4, 0.8, 1};
    if (attr == "攻击") c = {1, 0.6, 0.4};
    if (attr == "血量") c = {1, 0.2, 0.2};
    lines.push_back({fmt::format("获得 {}: +{}", attr, format_number(gain, style)), c});
  }
  if (r.actual_equipment_count > 0)
    lines.push_back({fmt::format("获得装备: {} 件", r.actual_equipment_count), {0.7, 0.3, 1.0}});
  if (r.temper_stone > 0)
    lines.push_back({fmt::format("获得锻体石: x{}", r.temper_stone), {0.3, 0.9, 0.5}});
  if (r.stone > 0) lines.push_back({fmt::format("获得强化石: x{}", r.stone), {0.9, 0.9, 0.9}});
  if (r.diamond > 0) lines.push_back({fmt::format("获得钻石: x{}", r.diamond), {0.1, 0.8, 1.0}});
  return lines;
}

}  // namespace idle
