// The command line of idle-sim, the headless simulator: parsed and checked before any
// game state exists, so that a typo fails fast with exit status 2.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace idle {

class Game;

// One player's click, run when the game clock reaches `at` seconds.
struct SimAction {
  double at = 0.0;
  std::string name;               // "challenge_boss", "buy", ...
  std::vector<std::string> args;  // the parts after the name, split at ':'
  std::string text;               // as given, for messages
};

struct SimOptions {
  std::string data_dir;
  double seconds = 60.0;
  std::uint32_t seed = 1;
  std::vector<SimAction> actions;  // in the order given; run in time order, ties as given
  // Seconds since the save was written when the game starts: the time away is replayed
  // at start-up as the game does it. Negative: no replay, the game starts at once.
  double offline = -1.0;
  // The Unix time at start-up; empty for the system clock's. Not with `offline`.
  std::optional<double> start_time;
  bool trace = false;
  bool autosave = true;
  std::string import_file;  // imported (checked, restore point, loaded) before the first frame
  std::string export_file;  // the export text of the final state, written after the final save
  bool help = false;
  bool version = false;
  // Not on the command line: a test's eye on the run, called once the game has started,
  // then after every action and every frame.
  std::function<void(Game&)> observe;
};

struct SimArgs {
  bool ok = false;
  SimOptions options;
  std::string error;  // one line, for stderr, when not ok
};

// Parses argv[1..]. Checks every --do action against the list below, with its numbers.
SimArgs parse_sim_args(const std::vector<std::string>& args);

// The --help text, listing every action.
std::string sim_help();

// What the actions look like, for the help text and the checks.
struct SimActionSpec {
  const char* name;
  const char* args;  // "" or e.g. "Q:on|off"
  const char* what;
};
const std::vector<SimActionSpec>& sim_action_specs();

}  // namespace idle
