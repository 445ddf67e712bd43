// idle-sim's run: the game's start-up without a window, frames of 1/60 s as fast as they
// go, the player's clicks at their times, the final save and a one-line JSON summary.
#pragma once

#include <ostream>

#include "sim/SimOptions.h"

namespace idle {

// Runs the simulation; returns the exit status (0 done, 1 the final save failed, 2 a
// refused action or an unusable data folder). The summary is the last line written to
// `out`; with trace on, every toast, message-bar line, info line and log line goes to
// `out` too, one JSON line each. Without trace, log lines go to `err`.
int run_simulation(const SimOptions& options, std::ostream& out, std::ostream& err);

// The whole program: parses argv[1..] and runs. Exit status 2 for a bad command line.
int sim_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace idle
