// The offline summary's counting and its popup lines.
#include "core/offline/OfflineSummary.h"

#include <cmath>

#include <fmt/format.h>

#include "core/Palette.h"
#include "core/achievements/Achievements.h"
#include "core/battle/BattleManager.h"
#include "core/battle/BattleSystem.h"
#include "core/growth/PetEggs.h"
#include "core/growth/PetSystem.h"
#include "core/growth/RebirthSystem.h"
#include "core/hero/MonsterData.h"
#include "core/hero/PlayerData.h"
#include "core/items/ItemStacks.h"
#include "core/items/Quality.h"
#include "core/items/Warehouse.h"

namespace idle {

namespace {

// Sums stack counts rather than entries, so egg stacks of 3 and 2 give 5. begin() and end() both
// use it, which makes their difference a number of eggs.
std::int64_t egg_count(const Warehouse& wh) {
  std::int64_t n = 0;
  for (const ItemRecord& e : wh.items())
    if (PetEggs::is_egg(e)) n += e.count();
  return n;
}

// A skip takes precedence over the cap: with both flags set only the skip is shown. With neither,
// the empty string leaves the duration without a suffix.
std::string cap_reason(const OfflineSummary& s) {
  if (s.skipped) return "（已跳过）";
  if (s.capped) return fmt::format("（上限{}小时）", s.cap_hours);
  return {};
}

// "白3 绿2 …" in quality order, or empty.
std::string quality_list(const std::map<std::string, std::int64_t>& by_quality) {
  std::string out;
  // Walking the table rather than the map gives quality order instead of the map's alphabetical
  // one. A quality the table lacks is not printed, and one with a zero count is passed over.
  for (const QualityConfig& row : QUALITY_TABLE) {
    const auto it = by_quality.find(std::string(row.name));
    if (it == by_quality.end() || it->second == 0) continue;
    out += fmt::format("{}{}{}", out.empty() ? "" : " ", row.name, it->second);
  }
  return out;
}

// Durations are shown in whole seconds, cut toward zero.
std::int64_t whole_seconds(double s) {
  // Negative values and NaN both fail the comparison and give 0; 59.9 gives 59.
  return s > 0 ? static_cast<std::int64_t>(std::floor(s)) : 0;
}

}  // namespace

// Decomposed pieces are already in this sum, while those lost to a full warehouse are kept in
// lost_equipment and are not.
std::int64_t OfflineSummary::equipment_total() const {
  std::int64_t n = 0;
  for (const auto& [q, c] : equipment) n += c;
  return n;
}

// Reads the fields as they stand, so end figures such as level_end are 0 until OfflineTally::end()
// has filled them. Gain lines appear even at zero; loss and achievement lines only when there is
// something to tell.
std::vector<ResultLine> OfflineSummary::lines() const {
  std::vector<ResultLine> out;
  out.push_back({"离线收益", palette::GOLD});
  out.push_back({fmt::format("离线时长: {}", format_duration(whole_seconds(away_seconds))),
                 palette::SOFT_GREY});
  out.push_back({fmt::format("挂机时长: {}{}", format_duration(whole_seconds(replayed_seconds)),
                             cap_reason(*this)),
                 palette::WHITE});
  out.push_back(
      {fmt::format("等级: Lv.{} → Lv.{}（升级 {} 次）", level_start, level_end, levels_gained),
       palette::SUMMARY_GREEN});
  out.push_back(
      {fmt::format("关卡: 第{}关 → 第{}关", stage_start, stage_end), palette::SUMMARY_GREEN});
  out.push_back({fmt::format("击杀: 小怪 {} 只，BOSS {} 只", kills, boss_kills), palette::WHITE});
  out.push_back({fmt::format("经验: +{}", exp), palette::SUMMARY_GREEN});
  out.push_back({fmt::format("钻石: +{}", diamonds), palette::SUMMARY_BLUE});
  const std::string pieces = quality_list(equipment);
  out.push_back({fmt::format("装备: {}", pieces.empty() ? "无" : pieces), palette::WHITE});
  out.push_back({fmt::format("自动分解: {} 件", decomposed), palette::WHITE});
  out.push_back({fmt::format("强化石: +{}", stones), palette::WHITE});
  // Only what was lost: a warehouse with room loses nothing and says nothing.
  if (const std::string lost = quality_list(lost_equipment); !lost.empty())
    out.push_back(
        {fmt::format("⚠️ 仓库已满，丢失装备: {}", lost), palette::FULL_ORANGE});
  if (lost_stones > 0)
    out.push_back({fmt::format("⚠️ 仓库已满，丢失强化石: {}", lost_stones),
                   palette::FULL_ORANGE});
  if (!lost_materials.empty()) {
    std::string names;
    for (const auto& [name, n] : lost_materials)
      names += fmt::format("{}{}×{}", names.empty() ? "" : " ", name, n);
    out.push_back(
        {fmt::format("⚠️ 仓库已满，丢失材料: {}", names), palette::FULL_ORANGE});
  }
  out.push_back({fmt::format("宠物蛋: +{}", eggs), palette::WHITE});
  out.push_back({fmt::format("宠物升级: {} 次", pet_levels), palette::WHITE});
  out.push_back({fmt::format("自动转生: {} 次", rebirths), palette::GOLD});
  if (!achievements.empty()) {
    std::string names;
    for (const std::string& n : achievements) names += (names.empty() ? "" : "、") + n;
    out.push_back({fmt::format("🏆 成就: {} 项（{}）", achievements.size(), names), palette::GOLD});
  }
  return out;
}

void OfflineTally::begin(OfflineSummary& out) {
  // The summary is borrowed, not copied: it must stay alive until end(), as the handlers write
  // through this pointer. They add to what it already holds, so its counters need to start at
  // zero.
  out_ = &out;
  const PlayerData& hero = from_.player;
  const MonsterData& foe = from_.monster;
  out.level_start = hero.level();
  out.stage_start = foe.normal_level() > 0 ? foe.normal_level() : foe.level();
  stones_at_start_ = from_.warehouse.get_item_count_by_name(stacks::ENHANCE_STONE);
  // Taken beside the stone count because a rebirth moves stones into points. With 30 stones at the
  // start, 50 gained and all 80 converted, the stone difference is -30 and the point difference
  // 80, which end() adds up to 50.
  recycle_at_start_ = hero.recycle_points();
  eggs_at_start_ = egg_count(from_.warehouse);
  diamonds_at_start_ = hero.get_diamond();
  rebirths_at_start_ = hero.rebirth_count();
  // Must precede the first exp_changed, which is compared with this level and experience; against
  // the initial zeros a gain could be dropped.
  _resync_exp();

  connections_.emplace_back(from_.battle.monster_died.connect([this] {
    const BattleManager& bm = from_.battle_manager;
    // Foe and mode must agree: a boss counts only in MODE_BOSS, another foe only in MODE_MAIN, and
    // any other pairing adds to neither counter.
    if (from_.monster.is_boss()) {
      if (bm.mode() == BattleManager::MODE_BOSS) ++out_->boss_kills;
    } else if (bm.mode() == BattleManager::MODE_MAIN) {
      ++out_->kills;
    }
  }));
  connections_.emplace_back(from_.player.exp_changed.connect([this](std::int64_t exp, auto) {
    // A rise from 100 to 140 at one level adds 40. A fall, or a change of level, adds nothing but
    // still becomes the new baseline below.
    if (from_.player.level() == last_level_ && exp > last_exp_) out_->exp += exp - last_exp_;
    last_level_ = from_.player.level();
    last_exp_ = exp;
  }));
  // A level-up announces the level first and the reduced experience after: nothing gained.
  connections_.emplace_back(from_.player.level_up.connect([this](std::int64_t) {
    ++out_->levels_gained;
    _resync_exp();
  }));
  // A rebirth sets the hero back to level 1 without announcing the experience.
  connections_.emplace_back(from_.rebirth.rebirth_completed.connect([this] { _resync_exp(); }));
  // Equipment never stacks: every stored piece is a new entry.
  connections_.emplace_back(from_.warehouse.item_added.connect([this](const ItemRecord& item) {
    if (item.is_equipment()) ++out_->equipment[item.quality()];
  }));
  connections_.emplace_back(
      from_.battle.piece_decomposed.connect([this](std::string_view quality, std::int64_t) {
        ++out_->equipment[std::string(quality)];
        ++out_->decomposed;
      }));
  connections_.emplace_back(from_.warehouse.item_lost.connect([this](const LostItem& what) {
    if (what.count <= 0) return;
    if (what.kind == LostItem::Kind::piece) {
      out_->lost_equipment[std::string(what.quality)] += what.count;
    } else if (what.kind == LostItem::Kind::decomposed_stones ||
               what.name == stacks::ENHANCE_STONE) {
      // Two routes lead here: stones from a decomposed piece, whatever name they carry, and a lost
      // stack bearing the stone's name. Testing for both first keeps stones out of lost_materials.
      out_->lost_stones += what.count;
    } else if (!what.name.empty()) {
      out_->lost_materials[std::string(what.name)] += what.count;
    }
  }));
  connections_.emplace_back(
      from_.pets.pet_leveled_up.connect([this](auto&&...) { ++out_->pet_levels; }));
  connections_.emplace_back(from_.achievements.unlocked.connect(
      [this](const AchievementDef& def) { out_->achievements.emplace_back(def.name); }));
}

void OfflineTally::_resync_exp() {
  last_level_ = from_.player.level();
  last_exp_ = from_.player.exp();
}

void OfflineTally::end() {
  // Makes a second end(), or one without begin(), do nothing.
  if (!out_) return;
  // Listening stops before out_ is cleared, since the handlers use it without a null check.
  connections_.clear();
  const PlayerData& hero = from_.player;
  const MonsterData& foe = from_.monster;
  OfflineSummary& s = *out_;
  s.level_end = hero.level();
  s.stage_end = foe.normal_level() > 0 ? foe.normal_level() : foe.level();
  s.diamonds = hero.get_diamond() - diamonds_at_start_;
  s.rebirths = hero.rebirth_count() - rebirths_at_start_;
  // A rebirth turns every "强化石" into as many recycle points, and nothing else in a
  // replay gives or spends either.
  s.stones = from_.warehouse.get_item_count_by_name(stacks::ENHANCE_STONE) - stones_at_start_ +
             (hero.recycle_points() - recycle_at_start_);
  s.eggs = egg_count(from_.warehouse) - eggs_at_start_;
  out_ = nullptr;
}

}  // namespace idle
