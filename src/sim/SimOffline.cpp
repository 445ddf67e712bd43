/*
 * Turns the result of an offline replay into one JSON object for the simulator's final summary.
 * The outcome and the cap are written for every outcome, while the figures follow only when a
 * replay took place. Keys keep the order in which they are assigned, so moving a line here changes
 * the printed record.
 */
#include "sim/SimOffline.h"

#include "core/offline/OfflineProgress.h"

namespace idle {

namespace {
const char* outcome_name(OfflineProgress::Outcome o) {
  switch (o) {
    case OfflineProgress::Outcome::not_started:
      return "not_started";
    case OfflineProgress::Outcome::no_save:
      return "no_save";
    case OfflineProgress::Outcome::too_short:
      return "too_short";
    case OfflineProgress::Outcome::clock_back:
      return "clock_back";
    case OfflineProgress::Outcome::switched_off:
      return "switched_off";
    case OfflineProgress::Outcome::replay:
      return "replay";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new outcome lacks a name.
  return "";
}
}  // namespace

ordered_json offline_record(const OfflineProgress& offline) {
  const OfflineSummary& s = offline.summary();
  ordered_json j = ordered_json::object();
  j["outcome"] = outcome_name(offline.outcome());
  j["cap_hours"] = offline.cap_hours();
  // Readers of the record must look at "outcome" before they expect any of the keys below.
  if (offline.outcome() != OfflineProgress::Outcome::replay) return j;
  j["away_seconds"] = s.away_seconds;
  j["granted_seconds"] = s.granted_seconds;
  j["replayed_seconds"] = s.replayed_seconds;
  j["capped"] = s.capped;
  j["skipped"] = s.skipped;
  j["level_start"] = s.level_start;
  j["level_end"] = s.level_end;
  j["levels_gained"] = s.levels_gained;
  j["stage_start"] = s.stage_start;
  j["stage_end"] = s.stage_end;
  j["kills"] = s.kills;
  j["boss_kills"] = s.boss_kills;
  j["exp"] = s.exp;
  j["diamonds"] = s.diamonds;
  ordered_json eq = ordered_json::object();
  for (const auto& [q, n] : s.equipment) eq[q] = n;
  j["equipment"] = std::move(eq);
  j["decomposed"] = s.decomposed;
  j["stones"] = s.stones;
  ordered_json lost = ordered_json::object();
  for (const auto& [q, n] : s.lost_equipment) lost[q] = n;
  j["lost_equipment"] = std::move(lost);
  j["lost_stones"] = s.lost_stones;
  ordered_json lost_materials = ordered_json::object();
  for (const auto& [name, n] : s.lost_materials) lost_materials[name] = n;
  j["lost_materials"] = std::move(lost_materials);
  j["eggs"] = s.eggs;
  j["pet_levels"] = s.pet_levels;
  j["rebirths"] = s.rebirths;
  ordered_json lines = ordered_json::array();
  for (const ResultLine& l : s.lines()) lines.push_back(l.text);
  j["lines"] = std::move(lines);
  j["wall_seconds"] = offline.wall_seconds();
  // Replaying 3600 s in 2 s of wall time gives 1800. A wall time of zero gives 0.0, since JSON has
  // no way to write infinity.
  j["sim_seconds_per_wall_second"] =
      offline.wall_seconds() > 0 ? s.replayed_seconds / offline.wall_seconds() : 0.0;
  return j;
}

}  // namespace idle
