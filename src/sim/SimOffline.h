// idle-sim's record of a replay of the time away: the offline summary's figures as JSON.
#pragma once

#include "core/save/SaveJson.h"

namespace idle {

class OfflineProgress;

// {"outcome", the time figures, every count of the summary, "lines" as the popup shows
// them, and the replay's wall time and speed}.
ordered_json offline_record(const OfflineProgress& offline);

}  // namespace idle
