// The growth actions of idle-sim.
#include "sim/SimGrowthActions.h"

#include <charconv>

#include <fmt/format.h>

#include "core/Game.h"
#include "core/growth/PetEggs.h"
#include "core/growth/PetRelease.h"
#include "core/growth/PetSystem.h"
#include "core/growth/RebirthSystem.h"
#include "core/growth/RecycleSystem.h"
#include "core/growth/TemperSystem.h"
#include "core/items/ItemActions.h"

namespace idle {

namespace {

// Takes the whole text or nothing: "12x" is refused because parsing stops before the end, and a
// value too large for 64 bits comes back with an error code. `out` may already hold the leading
// number when this returns false ("12x" leaves 12), so callers must test the result first.
bool whole_from(const std::string& s, std::int64_t& out) {
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Empty text means the count is right. The checks below call this first, because they read
// a.args[0] without looking at the size themselves.
std::string want(const SimAction& a, std::size_t n) {
  if (a.args.size() == n) return {};
  return fmt::format("--do {}: {} takes {} argument(s)", a.text, a.name, n);
}

std::string on_off(const SimAction& a) {
  if (auto e = want(a, 1); !e.empty()) return e;
  if (a.args[0] != "on" && a.args[0] != "off")
    return fmt::format("--do {}: expected on or off", a.text);
  return {};
}

// KEY:N where KEY is known; N is the row's input text, read as the screen reads it.
template <class Find>
std::string key_and_input(const SimAction& a, Find find) {
  if (auto e = want(a, 2); !e.empty()) return e;
  // N is left unparsed here, so "temper:KEY:abc" passes the check and the row itself decides what
  // to do with "abc" when the action runs.
  if (!find(a.args[0])) return fmt::format("--do {}: unknown attribute '{}'", a.text, a.args[0]);
  return {};
}

}  // namespace

// Built once, on the first call, and appended to the general list by sim_action_specs(). It only
// feeds the help text: a new action also needs its name in check_growth_action and in
// perform_growth_action.
const std::vector<SimActionSpec>& sim_growth_action_specs() {
  static const std::vector<SimActionSpec> specs = {
      {"rebirth", "", "转生: press 可转生 and 确认转生 (10 s cooldown)"},
      {"rebirth_attr", "KEY:N", "加点: type N into the rebirth row KEY and press +"},
      {"rebirth_reset", "", "洗点: press the reset button and confirm"},
      {"temper", "KEY:N", "锻体: type N into the temper row KEY and press +"},
      {"temper_all", "", "一键锻体"},
      {"recycle", "KEY:N", "回收: type N into the recycle row KEY (recycle_atk ...) and press +"},
      {"add_pet", "QUALITY", "designer tool: add a pet of quality 紫 红 金 神"},
      {"equip_pet", "ID", "装备 the pet ID (pet_1 ...)"},
      {"unequip_pet", "", "卸下 the equipped pet"},
      {"release_pet", "ID", "放生 the pet ID and confirm (not the equipped one)"},
      {"use", "INDEX", "使用 the warehouse entry at INDEX (eggs hatch a pet)"},
      {"hatch_all", "INDEX", "全部孵化 the egg stack at INDEX (up to 60 pets in all)"},
      {"rename", "NAME", "改名 to NAME"},
      {"auto_decompose", "on|off", "switch 分解 on or off"},
      {"auto_rebirth", "on|off", "switch 自动转生 on or off"},
      {"auto_retry", "on|off", "switch 连败后自动重试 on or off (VIP1+)"},
      {"claim_achievements", "", "全部领取: claim every achievement reward that waits"},
  };
  return specs;
}

// Works from the name alone, before any game exists, so it can test counts, numbers and fixed keys
// but not pet IDs or warehouse contents. check_action in SimOptions.cpp asks here first and tries
// its own names on nullopt.
std::optional<std::string> check_growth_action(const SimAction& a) {
  const std::string& n = a.name;
  std::int64_t v = 0;
  if (n == "rebirth" || n == "rebirth_reset" || n == "temper_all" || n == "unequip_pet" ||
      n == "claim_achievements")
    return want(a, 0);
  if (n == "auto_decompose" || n == "auto_rebirth" || n == "auto_retry") return on_off(a);
  if (n == "rebirth_attr")
    return key_and_input(a, [](const std::string& k) { return RebirthSystem::find_limit(k); });
  if (n == "temper")
    return key_and_input(a, [](const std::string& k) { return TemperSystem::find_row(k); });
  if (n == "recycle")
    return key_and_input(a, [](const std::string& k) { return RecycleSystem::find_row(k); });
  // Only the count is checked. As arguments are split at ':', a new name containing a colon
  // arrives as two arguments and is refused.
  if (n == "add_pet" || n == "equip_pet" || n == "release_pet" || n == "rename") return want(a, 1);
  if (n == "use" || n == "hatch_all") {
    if (auto e = want(a, 1); !e.empty()) return e;
    // The sign needs its own test because from_chars reads "-1" as a valid signed number.
    if (!whole_from(a.args[0], v) || v < 0)
      return fmt::format("--do {}: INDEX must be a whole number from 0", a.text);
    return std::string();
  }
  return std::nullopt;
}

// Reads a.args without checking sizes, so `a` must have passed check_growth_action. A refused
// click still returns true; false means only that the name is not handled here.
bool perform_growth_action(Game& g, const SimAction& a, std::string* note) {
  const std::string& n = a.name;
  auto say = [&](std::string s) {
    if (note) *note = std::move(s);
  };
  if (n == "auto_decompose") {
    g.automation.set_auto_decompose(a.args[0] == "on");
  } else if (n == "auto_rebirth") {
    g.automation.set_auto_rebirth(a.args[0] == "on");
  } else if (n == "auto_retry") {
    if (!g.automation.set_auto_retry(a.args[0] == "on")) say("button disabled: VIP1开放");
  } else if (n == "rebirth") {
    // Confirming depends on the press being accepted; otherwise the button's caption becomes the
    // note and nothing is confirmed.
    if (!g.rebirth.press_rebirth())
      say(fmt::format("button disabled: {}", g.rebirth.rebirth_button().caption));
    else
      g.rebirth.confirm_rebirth();
  } else if (n == "rebirth_attr") {
    g.rebirth.allocate_from_input(a.args[0], a.args[1]);
  } else if (n == "rebirth_reset") {
    // The popup returned by the press is what the confirmation needs, so without one the reset
    // simply does not happen.
    if (auto popup = g.rebirth.press_reset()) g.rebirth.confirm_reset(*popup);
  } else if (n == "temper") {
    const auto r = g.temper.press_row(a.args[0], a.args[1]);
    if (r.suggested) say(fmt::format("the input now reads {}", *r.suggested));
  } else if (n == "temper_all") {
    g.temper.one_press();
  } else if (n == "recycle") {
    g.recycle.press_row(a.args[0], a.args[1]);
  } else if (n == "add_pet") {
    if (!g.pets.add_pet(a.args[0])) say("unknown quality");
  } else if (n == "equip_pet") {
    g.toasts.show(g.pets.equip_pet(a.args[0]) ? "装备成功" : "装备失败", "",
                  g.pets.get_pet(a.args[0]) ? ToastSystem::SUCCESS : ToastSystem::ERROR);
  } else if (n == "unequip_pet") {
    const bool ok = g.pets.unequip_pet();
    g.toasts.show(ok ? "已卸下" : "卸下失败", "", ok ? ToastSystem::SUCCESS : ToastSystem::ERROR);
  } else if (n == "release_pet") {
    PetRelease::release(g.pets, g.toasts, a.args[0]);
  } else if (n == "use" || n == "hatch_all") {
    std::int64_t i = 0;
    // The result can be ignored because check_growth_action already accepted this same text.
    whole_from(a.args[0], i);
    const ItemRecord* entry = g.warehouse.get_item(i);
    // A missing entry adds a note but does not end the action: `use` and `hatch_all` still receive
    // the index, as they would from a click. The null test further down keeps is_egg from
    // dereferencing a missing entry.
    if (entry == nullptr) say("no entry there");
    if (n == "use") {
      g.item_actions.use(i);
    } else if (entry && !PetEggs::is_egg(*entry)) {
      say("not an egg");
    } else {
      PetEggs::hatch_all(g.hatchery, i);
    }
  } else if (n == "rename") {
    say(g.rename.press_rename(a.args[0]).text);
  } else if (n == "claim_achievements") {
    say(g.achievements.claim_all().text);
  } else {
    // Tells the simulator to go on to its own list of actions.
    return false;
  }
  return true;
}

}  // namespace idle
