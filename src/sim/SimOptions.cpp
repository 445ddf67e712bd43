/*
 * Turns the argument list into a SimOptions, or into a one-line error, without touching files or a
 * game. parse_sim_args walks the arguments once and passes each --do text through check_action,
 * which asks the growth actions first and then tries its own names. The accepted actions are
 * sorted by time at the end, and the simulator relies on that order. The action table here is
 * joined with the growth table to print the help, but the checks do not read it, so names have to
 * be kept in step by hand.
 */
#include "sim/SimOptions.h"

#include "core/items/Quality.h"
#include "sim/SimGrowthActions.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace idle {

namespace {

// The six qualities that can be decomposed on drop.

bool parse_real(const std::string& s, double& out) {
  // Without this test an empty text would pass as 0, because strtod then leaves `end` at the
  // start, which is also the end.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old ERANGE would make a good
  // number fail.
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // Refuses trailing text ("1.5s"), values out of range ("1e999"), and "inf" or "nan", which
  // strtod itself accepts. `out` is written only after this, so a failed parse keeps the caller's
  // default.
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// The type of `out` sets the range: for the 32-bit seed, 4294967296 overflows and "-1" is refused,
// as from_chars takes a minus sign only for signed types.
template <class Int>
bool parse_int(const std::string& s, Int& out) {
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Keeps empty parts and returns at least one, so callers may use front() without a test:
// "buy:scroll:" gives "buy", "scroll" and "", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t pos = s.find(sep, start);
    // After the last separator pos is npos; the count is then huge and substr cuts it at the end
    // of the text.
    parts.push_back(s.substr(start, pos - start));
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  return parts;
}

// Checks the arguments of one action; empty text when they are fine.
std::string check_action(const SimAction& a) {
  const auto want = [&](std::size_t n) -> std::string {
    if (a.args.size() == n) return {};
    return fmt::format("--do {}: {} takes {} argument(s)", a.text, a.name, n);
  };
  std::int64_t n = 0;
  // An empty string inside the optional is a final answer too: the action is a growth action and
  // its arguments are fine. Only nullopt goes on to the names below.
  if (auto growth = check_growth_action(a)) return *growth;
  if (a.name == "challenge_boss" || a.name == "auto_on" || a.name == "auto_off" ||
      a.name == "decompose_all" || a.name == "enter_dungeon" || a.name == "dungeon_scan" ||
      a.name == "enter_tower" || a.name == "exit_tower" || a.name == "tower_scan" ||
      a.name == "tower_reset") {
    return want(0);
  }
  if (a.name == "decompose_quality") {
    if (auto e = want(2); !e.empty()) return e;
    // Compares with the game's own quality table, while the message spells the names out, so a
    // change to the table needs a change to the text.
    if (std::none_of(ORDINARY_QUALITIES.begin(), ORDINARY_QUALITIES.end(),
                     [&](const QualityConfig& q) { return a.args[0] == q.name; }))
      return fmt::format("--do {}: quality must be one of 白 绿 蓝 紫 红 金", a.text);
    if (a.args[1] != "on" && a.args[1] != "off")
      return fmt::format("--do {}: expected on or off", a.text);
    return {};
  }
  if (a.name == "equip" || a.name == "enhance") {
    if (auto e = want(1); !e.empty()) return e;
    if (!parse_int(a.args[0], n) || n < 0)
      return fmt::format("--do {}: INDEX must be a whole number from 0", a.text);
    return {};
  }
  if (a.name == "buy") {
    if (auto e = want(2); !e.empty()) return e;
    // Whether the key names a real good is tested later, by check_against_game in Simulator.cpp.
    if (a.args[0].empty()) return fmt::format("--do {}: KEY is empty", a.text);
    if (!parse_int(a.args[1], n) || n < 1)
      return fmt::format("--do {}: Q must be a whole number from 1", a.text);
    return {};
  }
  if (a.name == "recharge" || a.name == "diamonds") {
    if (auto e = want(1); !e.empty()) return e;
    if (!parse_int(a.args[0], n) || n < 0)
      return fmt::format("--do {}: expected a whole number from 0", a.text);
    return {};
  }
  // Also the answer to an empty name, as in "--do 5:".
  return fmt::format("--do {}: unknown action '{}' (see --help)", a.text, a.name);
}

}  // namespace

const std::vector<SimActionSpec>& sim_action_specs() {
  static const std::vector<SimActionSpec> specs = {
      {"challenge_boss", "", "press 挑战BOSS"},
      {"auto_on", "", "switch 自动挑战 on (10-minute countdown below VIP 1)"},
      {"auto_off", "", "switch 自动挑战 off"},
      {"decompose_quality", "Q:on|off",
       "set the decompose toggle of quality Q (白 绿 蓝 紫 红 金), then save"},
      {"decompose_all", "", "一键分解: decompose every unworn ordinary piece"},
      {"equip", "INDEX", "装备: wear the warehouse entry at INDEX (from 0)"},
      {"enhance", "INDEX", "强化: enhance the warehouse entry at INDEX once"},
      {"buy", "KEY:Q", "购买: buy Q of shop good KEY (scroll god_stone temper_stone tower_reset)"},
      {"recharge", "AMOUNT", "designer tool: add AMOUNT to the recharge total"},
      {"diamonds", "N", "designer tool: add N diamonds"},
      {"enter_dungeon", "", "属性副本: start a dungeon run (spends one 副本卷轴)"},
      {"dungeon_scan", "", "扫荡: sweep the dungeon (VIP1+), printing the result popup"},
      {"enter_tower", "", "进入挑战: start a tower climb (10 rebirths)"},
      {"exit_tower", "", "leave the tower climb now"},
      {"tower_scan", "", "扫荡: sweep the cleared tower floors, printing the result popup"},
      {"tower_reset", "", "重置: give back one tower sweep with a 塔重置卷"},
  };
  // Must stay below `specs`, which it copies while being initialised; the growth actions follow
  // the general ones in the help. Both vectors are built once and the returned reference stays
  // valid.
  static const std::vector<SimActionSpec> all = [] {
    std::vector<SimActionSpec> v = specs;
    const auto& growth = sim_growth_action_specs();
    v.insert(v.end(), growth.begin(), growth.end());
    return v;
  }();
  return all;
}

std::string sim_help() {
  std::string s =
      "usage: idle-sim --data-dir DIR [--seconds S] [--seed N] [--do T:ACTION]... [--trace]\n"
      "                [--no-autosave] [--offline SECONDS | --start-time UNIX]\n"
      "                [--import FILE] [--export FILE]\n"
      "       idle-sim --help | --version\n"
      "\n"
      "Loads DIR/save_data.json as the game does (or starts a new game), starts the main-stage\n"
      "fight, advances the game 1/60 s per frame for S seconds of game time (default 60),\n"
      "runs each action when the game clock reaches T seconds, saves, and prints one JSON\n"
      "summary as the last line on stdout. --seconds 0 loads and saves without advancing.\n"
      "\n"
      "  --data-dir DIR   folder of save_data.json (created when missing)\n"
      "  --seconds S      game seconds to simulate, a real from 0\n"
      "  --seed N         random seed, a whole number from 0 to 4294967295 (default 1)\n"
      "  --do T:ACTION    run ACTION at game time T seconds; may be repeated\n"
      "  --trace          print every toast, message-bar line, info line and log line as\n"
      "                   one JSON line each, with the game time\n"
      "  --no-autosave    switch off the 10-second auto-save (the final save still happens)\n"
      "  --offline SECONDS  start SECONDS after the file's save_time: the time away is\n"
      "                   replayed first, as the game does at start-up (up to the cap of\n"
      "                   the file's setting), and the summary gets an \"offline\" record\n"
      "  --start-time UNIX  the clock's Unix time at start-up (default: the system's)\n"
      "  --import FILE    after loading, import FILE (an export text or a save file) as the\n"
      "                   game's 导入存档 does: checked, an import restore point, then loaded\n"
      "  --export FILE    after the final save, write the game's export text to FILE\n"
      "  --help           this text\n"
      "  --version        the version\n"
      "\n"
      "Actions:\n";
  for (const auto& a : sim_action_specs()) {
    // An action without arguments is listed by its bare name, one with arguments as "buy:KEY:Q".
    const std::string head = *a.args ? fmt::format("{}:{}", a.name, a.args) : a.name;
    // Pads the head to 27 columns; a longer one is not cut but pushes its description to the
    // right.
    s += fmt::format("  {:<27} {}\n", head, a.what);
  }
  s += "\n"
       "Exit status: 0 after the run, 1 when the final save or the export failed, 2 for a bad\n"
       "command line, an unusable data folder or a refused import (nothing is then written).\n";
  return s;
}

// Stops at the first error and returns with `ok` still false, when the options may be half filled
// and must not be used. A repeated option overwrites the earlier value, while --do adds to the
// list.
SimArgs parse_sim_args(const std::vector<std::string>& args) {
  SimArgs r;
  SimOptions& o = r.options;
  bool have_dir = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, so "--data-dir --trace" names a folder
    // "--trace". It moves `i` past the value, while `a` stays bound to the option's name for the
    // messages that follow.
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = fmt::format("{} needs a value", a);
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--no-autosave") {
      o.autosave = false;
    } else if (a == "--data-dir") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "--data-dir is empty";
        return r;
      }
      o.data_dir = v;
      have_dir = true;
    } else if (a == "--import" || a == "--export") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = fmt::format("{} is empty", a);
        return r;
      }
      (a == "--import" ? o.import_file : o.export_file) = v;
    } else if (a == "--seconds") {
      if (!value(v)) return r;
      // A negative number has already been stored in o.seconds when it is refused, which does no
      // harm because `ok` stays false.
      if (!parse_real(v, o.seconds) || o.seconds < 0) {
        r.error = fmt::format("--seconds {}: expected a number of seconds from 0", v);
        return r;
      }
    } else if (a == "--offline") {
      if (!value(v)) return r;
      // Negative values have to be refused because -1 is the mark for "not given". Zero counts as
      // given and still takes the offline start-up path.
      if (!parse_real(v, o.offline) || o.offline < 0) {
        r.error = fmt::format("--offline {}: expected a number of seconds from 0", v);
        return r;
      }
    } else if (a == "--start-time") {
      if (!value(v)) return r;
      // Parsed into a local so that start_time stays empty, meaning the system clock, unless a
      // valid time was given.
      double t = 0.0;
      if (!parse_real(v, t) || t < 0) {
        r.error = fmt::format("--start-time {}: expected a Unix time in seconds", v);
        return r;
      }
      o.start_time = t;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      if (!parse_int(v, o.seed)) {
        r.error = fmt::format("--seed {}: expected a whole number from 0 to 4294967295", v);
        return r;
      }
    } else if (a == "--do") {
      if (!value(v)) return r;
      const std::size_t colon = v.find(':');
      SimAction act;
      act.text = v;
      // Only the first colon separates the time: "5:buy:scroll:2" gives at = 5, then the name
      // "buy" and the arguments "scroll" and "2". The npos test comes first because substr would
      // otherwise take the whole text as the time.
      if (colon == std::string::npos || !parse_real(v.substr(0, colon), act.at) || act.at < 0) {
        r.error = fmt::format("--do {}: expected T:ACTION with T a number of seconds from 0", v);
        return r;
      }
      std::vector<std::string> parts = split(v.substr(colon + 1), ':');
      act.name = parts.front();
      act.args.assign(parts.begin() + 1, parts.end());
      if (std::string e = check_action(act); !e.empty()) {
        r.error = e;
        return r;
      }
      o.actions.push_back(std::move(act));
    } else {
      r.error = fmt::format("unknown option '{}' (see --help)", a);
      return r;
    }
  }
  // Tested after the loop so that the two options are caught in either order.
  if (o.offline >= 0 && o.start_time) {
    r.error = "--offline and --start-time exclude each other";
    return r;
  }
  // --help and --version work without a folder, but an error elsewhere on the command line has
  // already returned before this point.
  if (!o.help && !o.version && !have_dir) {
    r.error = "--data-dir DIR is required (see --help)";
    return r;
  }
  // run_due stops at the first action that is not yet due, so the list must ascend. The stable
  // sort keeps equal times as given: actions at 5, 2 and 5 run as the second, the first, then the
  // third.
  std::stable_sort(o.actions.begin(), o.actions.end(),
                   [](const SimAction& x, const SimAction& y) { return x.at < y.at; });
  r.ok = true;
  return r;
}

}  // namespace idle
