// The one-time tips: their texts, the moments that raise them, the queue of tips waiting to
// be shown, and the seen list kept in the save.
#include "core/feedback/Tips.h"

#include <fmt/format.h>

#include "core/automation/Automation.h"
#include "core/challenges/DungeonSystem.h"
#include "core/challenges/TowerSystem.h"
#include "core/feedback/MessageBar.h"
#include "core/feedback/Notices.h"
#include "core/growth/PetEggs.h"
#include "core/growth/PetSystem.h"
#include "core/growth/RebirthSystem.h"
#include "core/hero/PlayerData.h"
#include "core/items/Quality.h"
#include "core/items/Warehouse.h"
#include "core/save/SaveSystem.h"
#include "core/stats/Statistics.h"

namespace idle {

namespace {

bool holds(const std::vector<ItemRecord>& items, bool (*match)(const ItemRecord&)) {
  for (const ItemRecord& item : items)
    if (match(item)) return true;
  return false;
}

bool is_scroll(const ItemRecord& item) { return item.name() == DungeonSystem::SCROLL_NAME; }

}  // namespace

// The handlers capture this and s_ holds references, so the object must stay at its address and
// the services must outlive it. Handlers may call reach() again and again, since it ignores a tip
// that is seen or waiting.
Tips::Tips(const Sources& sources) : s_(sources) {
  // The first line about a full warehouse: a drop or its stones were lost.
  full_ = s_.notices.warehouse_full_reported.connect([this] { reach(TipId::warehouse_full); });
  added_ = s_.warehouse.item_added.connect([this](const ItemRecord& item) {
    if (!_live_item()) return;
    if (PetEggs::is_egg(item)) reach(TipId::first_egg);
    if (is_scroll(item)) reach(TipId::first_scroll);
  });
  losses_ = s_.automation.stopped_after_losses.connect([this] { reach(TipId::boss_losses); });
  countdown_ = s_.automation.countdown_ended.connect([this] { reach(TipId::countdown_end); });
  // The test is >= so that a level-up past the required level still counts, for example when tips
  // were switched off at the exact one.
  level_up_ = s_.hero.level_up.connect([this](std::int64_t level) {
    if (!s_.save.applying() && level >= s_.rebirth.get_required_level())
      reach(TipId::rebirth_ready);
  });
  rebirth_ = s_.rebirth.rebirth_completed.connect([this] {
    if (s_.hero.rebirth_count() >= TowerSystem::UNLOCK_REBIRTHS) reach(TipId::tower_open);
  });
}

// These names are what the save holds. Renaming one would make its tip show again for players who
// have already seen it.
const char* Tips::key(TipId id) {
  switch (id) {
    case TipId::warehouse_full:
      return "warehouse_full";
    case TipId::boss_losses:
      return "boss_losses";
    case TipId::countdown_end:
      return "countdown_end";
    case TipId::rebirth_ready:
      return "rebirth_ready";
    case TipId::first_egg:
      return "first_egg";
    case TipId::tower_open:
      return "tower_open";
    case TipId::first_scroll:
      return "first_scroll";
  }
  return "";
}

// Called by _show_next() at the moment of showing, so a tip that waited in the queue is worded
// from the VIP level and rebirth level of that moment, not of when it was reached.
Tip Tips::make(TipId id) const {
  Tip t;
  t.id = id;
  switch (id) {
    case TipId::warehouse_full:
      t.title = "💡 仓库满了";
      t.text =
          "新的掉落会丢失。打开状态栏的「分解」，再点亮右侧要分解的品级，掉落的这些装备会自动"
          "变成强化石；也可以在仓库里点「一键分解」腾出空间。";
      t.line = "💡 仓库已满：开启自动分解或在仓库一键分解";
      t.targets = {"Toggle_Decompose", "Btn_Warehouse", "Btn_DecomposeAll"};
      // The status bar's toggle of each quality decomposed on drop.
      for (const QualityConfig& q : ORDINARY_QUALITIES)
        t.targets.push_back("Decompose_" + std::string(q.name));
      break;
    case TipId::boss_losses:
      t.title = "💡 BOSS太强了";
      t.text = "在仓库穿上更好的装备并强化，或多打小怪升几级，再开「自动挑战」或点「挑战BOSS」。";
      t.line = "💡 连续3次BOSS失败：穿装备、强化、升级后再挑战";
      t.targets = {"Btn_Warehouse", "Toggle_Auto", "Btn_Boss"};
      // From VIP 1 the text gains a sentence about the retry setting and the targets grow from
      // three to five, so that the view can frame the controls it mentions.
      if (s_.hero.get_vip_level() >= 1) {
        t.text += "设置里的「连败后自动重试」会在10分钟后自动重新开启挑战。";
        t.targets.push_back("Btn_Setting");
        t.targets.push_back("Btn_AutoRetryOn");
      }
      break;
    case TipId::countdown_end:
      t.title = "💡 自动挑战只有10分钟";
      t.text =
          "VIP1以下每次开启自动挑战持续10分钟。累计花费30钻石即成为VIP1（商城购物、改名等"
          "花费都算），自动挑战从此不限时。";
      t.line = "💡 累计花费30钻石成为VIP1，自动挑战不限时";
      t.targets = {"Toggle_Auto", "Btn_Shop"};
      break;
    case TipId::rebirth_ready:
      t.title = "💡 可以转生了";
      // Worded to stay true when shown later (after the replay of the time away, the hero
      // may have rebirthed by itself).
      t.text = fmt::format(
          "达到{}级即可转生。打开「转生」：从1级重新开始，获得转生点永久提升属性，之后升级更快。",
          s_.rebirth.get_required_level());
      t.line = "💡 达到转生等级：打开「转生」查看";
      t.targets = {"Btn_Rebirth"};
      break;
    case TipId::first_egg:
      t.title = "💡 获得宠物蛋";
      t.text = "打开仓库，点击宠物蛋选择「孵化」得到宠物；在「宠物」里装备它，它会分享经验。";
      t.line = "💡 宠物蛋：在仓库中点击它孵化";
      t.targets = {"Btn_Warehouse", "Btn_Hatch", "Btn_Pet"};
      break;
    case TipId::tower_open:
      t.title = "💡 千层塔已开放";
      t.text = "打开「千层塔」逐层向上挑战：每通过一层获得经验，还可能得到神石、洗练石和神器。";
      t.line = "💡 千层塔已开放：打开「千层塔」挑战";
      t.targets = {"Btn_Tower"};
      break;
    case TipId::first_scroll:
      t.title = "💡 获得副本卷轴";
      t.text = "打开「副本」，消耗一张卷轴挑战11只怪物，通关获得永久属性。";
      t.line = "💡 副本卷轴：打开「副本」使用";
      t.targets = {"Btn_Dungeon"};
      break;
  }
  return t;
}

bool Tips::seen(TipId id) const { return seen_.contains(std::string_view(key(id))); }

// Items put back while a save is applied, or while loaded entries still wait for a slot, are not
// new finds and must raise no tip.
bool Tips::_live_item() const {
  return !s_.save.applying() && s_.save.pending_warehouse_items.empty();
}

// Switching off drops the waiting tips unseen, so a later moment can raise them again. The tip on
// screen was marked seen when it appeared and does not come back.
void Tips::set_enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) return;
  waiting_.clear();
  if (current_) {
    current_.reset();
    changed.emit();
  }
}

void Tips::reach(TipId id) {
  if (!enabled_ || seen(id) || (current_ && current_->id == id)) return;
  for (TipId w : waiting_)
    if (w == id) return;
  // Every tip goes through the queue, even when nothing blocks it, so tips show in the order they
  // were reached and _show_next() alone decides when.
  waiting_.push_back(id);
  _show_next();
}

void Tips::_show_next() {
  if (quiet_ || current_ || waiting_.empty()) return;
  const TipId id = waiting_.front();
  waiting_.pop_front();
  // Seen once shown: a save taken while it is open keeps it from coming back.
  seen_.emplace(key(id));
  // current_ is filled before the signal goes out, so a listener on changed already finds the new
  // tip in current().
  current_ = make(id);
  s_.messages.add(current_->line, LINE_COLOR);
  changed.emit();
}

// With another tip waiting, changed fires twice: once for the closing, with no current tip, and
// once for the next tip.
void Tips::dismiss() {
  if (!current_) return;
  current_.reset();
  changed.emit();
  _show_next();
}

// Going quiet leaves a tip that is already on screen open; _show_next() then returns at once.
void Tips::set_quiet(bool quiet) {
  quiet_ = quiet;
  _show_next();
}

ordered_json Tips::to_json() const {
  ordered_json list = ordered_json::array();
  for (const std::string& k : seen_) list.push_back(k);
  return list;
}

// Tips on screen or waiting belong to the state before the load and are discarded. Without a list,
// _mark_passed() reads the hero, warehouse, pets and statistics, so these must be loaded before
// this call.
void Tips::load(const ordered_json* list) {
  seen_.clear();
  waiting_.clear();
  if (current_) {
    current_.reset();
    changed.emit();
  }
  if (!list) {
    _mark_passed();
    return;
  }
  // A value that is present but not a list leaves nothing seen; only a missing one is judged by
  // the state.
  if (!list->is_array()) return;
  // An edited file cannot make the list grow without end.
  for (const auto& k : *list)
    if (k.is_string() && k.get_ref<const std::string&>().size() <= MAX_NAME_BYTES &&
        seen_.size() < MAX_SEEN)
      seen_.insert(k.get<std::string>());
}

void Tips::_mark_passed() {
  const PlayerData& hero = s_.hero;
  // The file's entries are in the warehouse by now; those beyond its slots still wait.
  const std::vector<ItemRecord>& placed = s_.warehouse.entries();
  const std::vector<ItemRecord>& waiting = s_.save.pending_warehouse_items;
  // Both lists are searched, or an egg or scroll beyond the warehouse's slots would be missed.
  const auto loaded_holds = [&](bool (*match)(const ItemRecord&)) {
    return holds(placed, match) || holds(waiting, match);
  };
  const Statistics& stats = s_.statistics;
  const bool reborn = hero.rebirth_count() > 0;
  const auto mark = [this](TipId id, bool passed) {
    if (passed) seen_.emplace(key(id));
  };
  mark(TipId::warehouse_full,
       static_cast<std::int64_t>(placed.size() + waiting.size()) >= Warehouse::max_slots);
  // A rebirth counts as being past this tip; a hero without one can still get it.
  mark(TipId::boss_losses, reborn);
  mark(TipId::countdown_end, hero.get_vip_level() >= 1);
  // Rebirth restarts the hero at level 1, so the level alone would miss a hero who has already
  // rebirthed.
  mark(TipId::rebirth_ready, reborn || hero.level() >= s_.rebirth.get_required_level());
  // A hatched egg may have left the warehouse, so owned pets and the hatch count are evidence too.
  mark(TipId::first_egg,
       loaded_holds(&PetEggs::is_egg) || s_.pets.get_pet_count() > 0 || stats.eggs_hatched > 0);
  mark(TipId::tower_open, hero.rebirth_count() >= TowerSystem::UNLOCK_REBIRTHS);
  mark(TipId::first_scroll,
       loaded_holds(&is_scroll) || stats.dungeon_runs > 0 || stats.dungeon_sweeps > 0);
}

}  // namespace idle
