// Plays seconds of the statistics' play-time count at once, for tests that need hours of
// chart without running the scheduler for them.
#pragma once

#include "core/stats/Statistics.h"

namespace idle {

struct StatisticsProbe {
  static void play_second(Statistics& s) { s._on_play_second(); }
};

}  // namespace idle
