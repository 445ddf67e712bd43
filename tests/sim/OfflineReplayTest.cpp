// The replay of the time away against live play: from the same save and seed, replaying T
// seconds at start-up must leave the same save file, byte for byte but for save_time, as
// idle-sim playing those T seconds live from the save's own moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "HeroSetup.h"
#include "SaveTestSupport.h"
#include "core/Game.h"
#include "core/items/EquipmentData.h"
#include "core/save/SaveJson.h"
#include "sim/Simulator.h"

namespace idle {
namespace {

using testing_support::read_text;
using testing_support::SaveRun;
using testing_support::TempDir;

constexpr std::uint32_t SEED = 5;

// A save written by a game that `setup` shaped, `before` seconds of play after the setup.
void make_save(const TempDir& dir, const std::function<void(Game&)>& setup, double before = 0) {
  SaveRun r(dir.path.string(), 11);
  r.load();
  r.g().start();
  setup(r.g());
  // A setup that writes counters directly reaches its goals now: left to the next load, they
  // would be dated by that load's clock, which differs between the live run and the replay.
  r.g().achievements.check();
  r.run_seconds(before);
  ASSERT_TRUE(r.g().save.save_game());
}

ordered_json load_file(const TempDir& dir) {
  ParsedSave p = parse_save_text(read_text(dir.file("save_data.json")));
  EXPECT_TRUE(p.ok);
  return p.value;
}

struct Played {
  ordered_json file;     // the save afterwards, save_time and the offline statistic removed
  ordered_json summary;  // idle-sim's last line
};

Played play(const TempDir& dir, SimOptions o) {
  o.data_dir = dir.path.string();
  o.seed = SEED;
  std::ostringstream out, err;
  EXPECT_EQ(run_simulation(o, out, err), 0) << err.str();
  Played p;
  p.file = load_file(dir);
  p.file.erase("save_time");
  p.file.erase("save_checksum");  // it seals save_time too
  // The one figure a replay adds: how much of the play time was granted offline.
  if (p.file.contains("statistics")) p.file["statistics"].erase("offline_seconds");
  std::string last;
  std::istringstream lines(out.str());
  for (std::string l; std::getline(lines, l);) last = l;
  p.summary = parse_save_text(last).value;
  return p;
}

// Plays T seconds live and replays T seconds away from copies of one save; both files
// must agree. Returns the replay: its file and its summary.
Played expect_replay_matches_live(const TempDir& save, double seconds) {
  const double save_time = load_file(save)["save_time"].get<double>();
  TempDir live_dir, replay_dir;
  for (const TempDir* d : {&live_dir, &replay_dir})
    std::filesystem::copy_file(save.file("save_data.json"), d->file("save_data.json"));

  SimOptions live;
  live.seconds = seconds;
  live.start_time = save_time;
  live.autosave = false;  // its durable writes only cost time; the replay holds its own
  SimOptions replay;
  replay.seconds = 0;
  replay.offline = seconds;
  const Played a = play(live_dir, live);
  const Played b = play(replay_dir, replay);

  EXPECT_EQ(a.file.dump(), b.file.dump());
  for (const auto& [k, v] : a.file.items())
    EXPECT_EQ(v, b.file.value(k, ordered_json())) << "key " << k;
  const ordered_json& rec = b.summary["offline"];
  EXPECT_EQ(rec["outcome"], "replay");
  EXPECT_EQ(rec["replayed_seconds"].get<double>(), seconds);
  // The summary's figures are what the live run shows too.
  EXPECT_EQ(rec["level_end"], a.summary["level"]);
  EXPECT_EQ(rec["stage_end"], a.summary["stage_level"]);
  EXPECT_EQ(rec["kills"], a.summary["kills"]);
  EXPECT_EQ(rec["boss_kills"], a.summary["boss_kills"]);
  return b;
}

TEST(OfflineReplay, NewGameMatchesLivePlay) {
  TempDir save;
  make_save(save, [](Game&) {});
  const ordered_json rec = expect_replay_matches_live(save, 1800).summary["offline"];
  EXPECT_GT(rec["kills"].get<int>(), 100);
  EXPECT_GT(rec["levels_gained"].get<int>(), 5);
}

TEST(OfflineReplay, MidGameWithEveryAutomationMatchesLivePlay) {
  TempDir save;
  make_save(save, [](Game& g) {
    g.player.add_recharge(30);  // VIP 1: the automatic challenge has no end
    HeroSetup(g.player).level = 99;
    HeroSetup(g.player).rebirth_attrs["atk"] = 200;
    g.player.recalc_stats();
    HeroSetup(g.player).hp = g.player.max_hp();
    FoeSetup(g.monster).normal_level = 30;  // before the spawn, which records the stage
    g.monster.spawn(30);
    g.pets.add_pet("红");
    g.pets.equip_pet(g.pets.get_all_pets().front().id);
    g.automation.set_auto_challenge(true);
    g.automation.set_decompose_quality("白", true);
    g.automation.set_decompose_quality("绿", true);
    g.automation.set_auto_rebirth(true);
  });
  const ordered_json rec = expect_replay_matches_live(save, 1800).summary["offline"];
  EXPECT_GE(rec["rebirths"].get<int>(), 1);
  EXPECT_GT(rec["boss_kills"].get<int>(), 0);
  EXPECT_GT(rec["decomposed"].get<int>(), 0);
  EXPECT_GT(rec["pet_levels"].get<int>(), 0);
}

TEST(OfflineReplay, CountdownRunningOutHalfWayMatchesLivePlay) {
  TempDir save;
  // Below VIP 1 a switch-on lasts 600 s; 300 of them pass before the save.
  make_save(
      save, [](Game& g) { g.automation.set_auto_challenge(true); }, 300);
  ASSERT_TRUE(load_file(save)["btn_auto_pressed"].get<bool>());
  const Played p = expect_replay_matches_live(save, 600);
  EXPECT_FALSE(p.file["btn_auto_pressed"].get<bool>());
  EXPECT_FALSE(p.file["auto_battle_enabled"].get<bool>());
  EXPECT_EQ(p.file["auto_boss_end_time"], 0);
}

TEST(OfflineReplay, FullWarehouseMatchesLivePlay) {
  TempDir save;
  make_save(save, [](Game& g) {
    for (int i = 0; g.warehouse.get_item_count() < Warehouse::max_slots; ++i)
      g.warehouse.add_item(
          EquipmentData::generate_equipment(i % 2 ? "武器" : "头盔", "白", 1, g.rng(), g.clock()));
  });
  const ordered_json rec = expect_replay_matches_live(save, 600).summary["offline"];
  EXPECT_EQ(rec["equipment"], ordered_json::object());  // no room for a single piece
}

}  // namespace
}  // namespace idle
