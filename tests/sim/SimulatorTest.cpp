// idle-sim from the outside: the command line, the summary line, traces, auto-save and the
// refusals with exit status 2.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>
#include <sstream>

#include "SaveTestSupport.h"
#include "core/save/SaveJson.h"
#include "platform/Files.h"
#include "sim/Simulator.h"

namespace idle {
namespace {

using testing_support::read_text;
using testing_support::TempDir;
using testing_support::write_text;

// Calls sim_main inside the test process and checks three results: the exit status, the captured
// text and the save_data.json left in a temporary folder. sim() fills a SimRun, whose lines()
// splits standard output and whose summary() parses the last line, since with --trace the trace
// lines come first. A test that continues a game calls sim() again on the same folder, so the save
// file carries the state from one run to the next. Saves written by hand before a run put the hero
// close to the rule under test.
struct SimRun {
  // Holds -1 until sim_main returns; no test expects that value, so it cannot pass for a real
  // status.
  int status = -1;
  std::string out, err;
  // A final newline adds no empty entry, because getline fails at the end of the stream. The last
  // element is therefore the last line printed.
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
  ordered_json summary() const {
    const auto v = lines();
    // No output, as after a refusal, gives a null value, and so does a last line that does not
    // parse.
    if (v.empty()) return {};
    ParsedSave p = parse_save_text(v.back());
    return p.ok ? p.value : ordered_json();
  }
};

// Each run has its own streams, so the output of one run never mixes with that of another.
SimRun sim(std::vector<std::string> args) {
  std::ostringstream out, err;
  SimRun r;
  r.status = sim_main(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(Simulator, ZeroSecondsLoadsAndSavesWithoutAdvancing) {
  TempDir dir;
  write_text(dir.file("save_data.json"),
             R"({"save_version":7,"level":12,"diamond":5,"monster_normal_level":4,
                 "warehouse_items":[{"name":"强化石","quality":"蓝","count":2.0}]})");
  // The action is due at time 0, so it must be carried out even though no frame is played.
  const SimRun r = sim({"--data-dir", dir.path.string(), "--seconds", "0", "--do", "0:diamonds:7"});
  ASSERT_EQ(r.status, 0) << r.err;
  const ordered_json s = r.summary();
  // Looks for every key by name first, so that a missing one is reported as itself and not as a
  // wrong value further down.
  for (const char* k : {"seconds", "frames", "wall_seconds", "level", "exp", "stage_level",
                        "rebirth_count", "kills", "diamond", "warehouse_count", "mode"})
    EXPECT_TRUE(s.contains(k)) << k;
  EXPECT_EQ(s["frames"], 0);
  EXPECT_EQ(s["level"], 12);
  // The summary's stage_level is the save's monster_normal_level, 4 here.
  EXPECT_EQ(s["stage_level"], 4);
  // 5 from the save and 7 from the action. That this equals the level of 12 is a coincidence of
  // the numbers.
  EXPECT_EQ(s["diamond"], 12);
  EXPECT_EQ(s["warehouse_count"], 1);
  EXPECT_EQ(s["mode"], "main");
  // Reads the file as well as the summary, so a figure that is reported but not written would be
  // noticed.
  const ordered_json file = parse_save_text(read_text(dir.file("save_data.json"))).value;
  EXPECT_EQ(file["diamond"], 12);
  EXPECT_EQ(file["warehouse_items"][0]["count"], 2);
}

TEST(Simulator, SameSeedSameRunAndActionsAtTheirTime) {
  // One entry for each run, compared after the loop. Each run gets a new folder, so the second
  // does not continue from the first one's save.
  std::string summaries[2];
  for (auto& summary : summaries) {
    TempDir dir;
    const SimRun r =
        sim({"--data-dir", dir.path.string(), "--seconds", "90", "--seed", "5", "--do",
             "30.5:diamonds:50", "--do", "31:buy:scroll:2", "--do", "40:recharge:30", "--trace"});
    ASSERT_EQ(r.status, 0) << r.err;
    ordered_json s = r.summary();
    // The simulation runs 60 frames for each game second, 5400 in all.
    EXPECT_EQ(s["frames"], 90 * 60);
    EXPECT_GT(s["kills"].get<std::int64_t>(), 5);
    // The 50 diamonds come at 30.5 s and two scrolls at 5 each are bought at 31 s, which leaves
    // 40. The purchase depends on the earlier action. The recharge at 40 s adds no diamonds but
    // lifts the VIP level to 1.
    EXPECT_EQ(s["diamond"], 50 - 2 * 5);
    EXPECT_EQ(s["vip_level"], 1);
    // These two depend on the speed of the machine, so they would differ between equal runs.
    s.erase("wall_seconds");
    s.erase("sim_seconds_per_wall_second");
    summary = s.dump();

    // Every trace line is a JSON object with its game time; the diamonds came at 30.5 s.
    bool saw_toast = false, saw_message = false, saw_log = false;
    // Times may repeat, since several events can fall in one frame, but they may not go back.
    double last_t = 0;
    const auto lines = r.lines();
    // Stops before the last line, which is the summary. Writing i + 1 on the left also keeps an
    // empty list from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      ParsedSave p = parse_save_text(lines[i]);
      ASSERT_TRUE(p.ok) << lines[i];
      const double t = p.value["t"].get<double>();
      EXPECT_GE(t, last_t);
      last_t = t;
      const std::string kind = p.value["kind"];
      // The colour is looked up only when the kind matches, because && stops early. One matching
      // line is enough to set the flag for good.
      saw_toast |= kind == "toast" && p.value["color"].size() == 3;
      saw_message |= kind == "message" && p.value["color"].size() == 3;
      if (kind == "log" &&
          p.value["text"].get<std::string>().find("获得钻石: 50") != std::string::npos) {
        saw_log = true;
        // 30.5 s is frame 1830 at 60 frames a second, a whole frame, so the time can be compared
        // without a wider tolerance.
        EXPECT_DOUBLE_EQ(t, 30.5);
      }
    }
    // Without these flags a run with no trace lines would pass, as the loop would have nothing to
    // check.
    EXPECT_TRUE(saw_toast);
    EXPECT_TRUE(saw_message);
    EXPECT_TRUE(saw_log);
  }
  // Compares the dumped text, so the order of the keys has to agree as well as the values.
  EXPECT_EQ(summaries[0], summaries[1]);
}

TEST(Simulator, AutoSaveRunsOnGameTimeUnlessSwitchedOff) {
  for (const bool autosave : {true, false}) {
    TempDir dir;
    // A folder in the temp file's place makes every save fail, so each one shows in the log.
    std::filesystem::create_directory(temp_path(dir.file("save_data.json")));
    // 35 s goes past the saves at 10, 20 and 30 s and ends well before 40 s, so the count does not
    // hang on a boundary.
    std::vector<std::string> args = {"--data-dir", dir.path.string(), "--seconds", "35"};
    if (!autosave) args.push_back("--no-autosave");
    const SimRun r = sim(args);
    // Status 1 means played but not saved, as against 2 for refused arguments. The summary is
    // still printed, with saved set to false.
    EXPECT_EQ(r.status, 1);  // the final save failed
    std::size_t failures = 0;
    // Counts the matches; searching on from p + 1 keeps the same one from being found again.
    for (std::size_t p = r.err.find("[SaveSystem] 保存失败"); p != std::string::npos;
         p = r.err.find("[SaveSystem] 保存失败", p + 1))
      ++failures;
    // With --no-autosave the timed saves stop, but the save at the end is still tried, which
    // leaves one failure.
    EXPECT_EQ(failures, autosave ? 4u : 1u);  // at 10, 20, 30 s and the final one
    EXPECT_EQ(r.summary()["saved"], false);
  }
}

TEST(Simulator, AutoChallengeIsAClickAndIsRestoredAtTheNextStart) {
  // The three runs below share this folder and depend on their order: switch on, restart, switch
  // off.
  TempDir dir;
  const SimRun r =
      sim({"--data-dir", dir.path.string(), "--seconds", "50", "--do", "1:auto_on", "--trace"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Matches raw trace text, so it also relies on kind coming directly before text with no spaces
  // between them.
  EXPECT_NE(r.out.find(R"("kind":"toast","text":"自动战斗已开启（10分钟）")"), std::string::npos);
  EXPECT_NE(r.out.find(R"("kind":"info","text":"自动挑战已开启（剩余10分钟）")"),
            std::string::npos);
  EXPECT_NE(r.out.find("BOSS出现！"), std::string::npos);  // challenged without a click
  const ordered_json file = parse_save_text(read_text(dir.file("save_data.json"))).value;
  // The pressed button and the running automatic battle are two separate entries, and both must be
  // saved.
  EXPECT_EQ(file["btn_auto_pressed"], true);
  EXPECT_EQ(file["auto_battle_enabled"], true);

  // The next start restores the toggle with its countdown: automatic challenges stay on.
  const SimRun again = sim({"--data-dir", dir.path.string(), "--seconds", "0"});
  ASSERT_EQ(again.status, 0) << again.err;
  // No time was played, so what is in the file now has gone through one load and one save.
  const ordered_json after = parse_save_text(read_text(dir.file("save_data.json"))).value;
  EXPECT_EQ(after["auto_battle_enabled"], true);
  EXPECT_EQ(after["btn_auto_pressed"], true);

  const SimRun off = sim({"--data-dir", dir.path.string(), "--seconds", "1", "--do", "0:auto_off"});
  ASSERT_EQ(off.status, 0) << off.err;
  const ordered_json stopped = parse_save_text(read_text(dir.file("save_data.json"))).value;
  EXPECT_EQ(stopped["auto_battle_enabled"], false);
  // Switching off resets the stored end time to 0 along with the flag.
  EXPECT_EQ(stopped["auto_boss_end_time"], 0);
}

TEST(Simulator, RefusalsExitWithTwoAndAMessage) {
  TempDir dir;
  // An ordinary file where a folder is wanted: the last two cases use it as the data folder itself
  // and as the parent of one.
  write_text(dir.file("a_file"), "x");
  const std::vector<std::vector<std::string>> cases = {
      {"--seconds", "5"},
      {"--data-dir", dir.path.string(), "--do", "1:fly"},
      {"--data-dir", dir.path.string(), "--do", "1:buy:gold_bar:1"},
      {"--data-dir", dir.path.string(), "--do", "1:temper:vampire:1"},  // no such temper row
      {"--data-dir", dir.path.string(), "--seconds", "ten"},
      {"--data-dir", dir.file("a_file")},
      {"--data-dir", dir.file("a_file") + "/below"},
  };
  // args.back() labels a failure with the last argument of its case.
  for (const auto& args : cases) {
    const SimRun r = sim(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find("idle-sim: "), std::string::npos) << args.back();
    // Nothing goes to standard output on a refusal, so a reader of the summary never gets half a
    // result.
    EXPECT_TRUE(r.out.empty()) << args.back();
  }
  const SimRun help = sim({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("decompose_quality:Q:on|off"), std::string::npos);
  // --version needs no data folder and plays nothing.
  const SimRun version = sim({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, so this is a test for a prefix.
  EXPECT_EQ(version.out.rfind("idle-sim ", 0), 0u) << version.out;
  // A brace would mean that a JSON summary was printed.
  EXPECT_EQ(version.out.find('{'), std::string::npos) << version.out;
}

TEST(Simulator, MissingDataFolderIsCreatedAndADamagedSaveIsSetAside) {
  TempDir dir;
  // Two levels are missing, so the parent has to be created too.
  const std::string sub = (dir.path / "new" / "deeper").string();
  EXPECT_EQ(sim({"--data-dir", sub, "--seconds", "0"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(sub + "/save_data.json"));

  // JSON that breaks off after the colon, so it cannot be parsed.
  write_text(sub + "/save_data.json", "{\"level\":");
  const SimRun r = sim({"--data-dir", sub, "--seconds", "0"});
  EXPECT_EQ(r.status, 0);
  // The run still ends with status 0 and starts a new game at level 1; the damaged file is named
  // on the error stream.
  EXPECT_EQ(r.summary()["level"], 1);
  EXPECT_NE(r.err.find("save_data.json.corrupt-"), std::string::npos);
}

}  // namespace
}  // namespace idle

namespace idle {
namespace {

TEST(SimulatorGrowth, GrowthActionsRunAndReachTheSaveFile) {
  TempDir dir;
  // Level 100 meets the rebirth requirement. With no points in the save, the only one to spend is
  // the one that the rebirth brings.
  write_text(dir.file("save_data.json"),
             R"({"save_version":7,"level":100,"diamond":100,"rebirth_points":0,
                 "warehouse_items":[{"name":"锻体石","type":"材料","quality":"紫","count":35,
                                     "stackable":true},
                                    {"name":"红色宠物蛋","type":"消耗品","quality":"红","count":1,
                                     "stackable":true}]})");
  // The times set the order, and later actions need earlier ones: the point comes from the rebirth
  // at 0. use:1 counts from 0, so it takes the second item, the egg.
  const SimRun r =
      sim({"--data-dir", dir.path.string(), "--seconds", "2", "--do", "0:rebirth", "--do",
           "0.5:rebirth_attr:atk:9", "--do", "0.6:use:1", "--do", "0.7:temper_all", "--do",
           "0.8:rename:小明", "--do", "0.9:auto_rebirth:on", "--do", "1:auto_on"});
  ASSERT_EQ(r.status, 0) << r.err;
  const ordered_json s = r.summary();
  EXPECT_EQ(s["rebirth_count"], 1);
  EXPECT_EQ(s["rebirth_points"], 0);
  // The rebirth sets the level back, and two seconds are too short to gain another.
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(s["pet_count"], 1);
  EXPECT_EQ(s["player_name"], "小明");
  EXPECT_EQ(s["auto_battle"], true);
  // Ten minutes start at 1 s and the run ends at about 2 s, so either caption may show, depending
  // on which side of the full second the last frame falls.
  EXPECT_TRUE(s["auto_caption"] == "自动(10:00)" || s["auto_caption"] == "自动(9:59)");
  const ordered_json saved = parse_save_text(read_text(dir.file("save_data.json"))).value;
  // Nine points were asked for but only one was there, so one is spent and the action is not
  // refused.
  EXPECT_EQ(saved["rebirth_attrs"]["atk"], 1);
  EXPECT_EQ(saved["temper_attrs"]["crit_dmg"], 1);
  EXPECT_EQ(saved["pet_data"]["pets"]["pet_1"]["quality"], "红");
  EXPECT_EQ(saved["btn_auto_rebirth_pressed"], true);
}

TEST(SimulatorGrowth, HatchAllThenReleaseAPetAsTheClicksDo) {
  TempDir dir;
  write_text(dir.file("save_data.json"),
             R"({"save_version":7,"warehouse_items":[{"name":"紫色宠物蛋","type":"消耗品",
                 "quality":"紫","count":3,"stackable":true}]})");
  // One action hatches the whole stack in slot 0 and makes pet_1 to pet_3. The first is equipped
  // without a further action, which is why its release is turned down.
  const SimRun r =
      sim({"--data-dir", dir.path.string(), "--seconds", "1", "--trace", "--do", "0.1:hatch_all:0",
           "--do", "0.2:release_pet:pet_1", "--do", "0.3:release_pet:pet_3"});
  // A release that the game's rules turn down only shows a toast; the status stays 0, unlike for a
  // malformed action.
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> toasts;
  for (const std::string& line : r.lines()) {
    const ordered_json j = parse_save_text(line).value;
    // value() falls back to an empty string when a key is missing, so the lookup needs no check of
    // its own.
    if (j.is_object() && j.value("kind", "") == "toast") toasts.push_back(j.value("text", ""));
  }
  const std::vector<std::string> expected = {
      "🐾 孵化成功！\n孵化 3 只紫色宠物", "无法放生\n请先卸下该宠物", "已放生\n暗影狼 【紫】 Lv.1"};
  // Compares the full list, so an extra toast or another order fails too.
  EXPECT_EQ(toasts, expected);
  const ordered_json s = r.summary();
  // Three hatched, one released, and the refused release took nothing away.
  EXPECT_EQ(s["pet_count"], 2);
  EXPECT_EQ(s["equipped_pet_id"], "pet_1");
  EXPECT_EQ(s["warehouse_count"], 0);
}

TEST(SimulatorGrowth, BadGrowthArgumentsAreRefused) {
  TempDir dir;
  for (const char* action : {"1:rebirth_attr:luck:1", "1:use:-1", "1:auto_rebirth:maybe",
                             "1:rename", "1:recycle:atk:1", "1:hatch_all:x", "1:release_pet"}) {
    // Wrong names, a negative slot and missing parts are refused as arguments, with the same
    // status as an unknown option.
    const SimRun r = sim({"--data-dir", dir.path.string(), "--do", action});
    EXPECT_EQ(r.status, 2) << action;
  }
}

}  // namespace
}  // namespace idle

namespace idle {
namespace {

TEST(SimulatorAchievements, ASaveCatchesUpAndClaimAchievementsPaysOnce) {
  TempDir dir;
  // A save from before the achievements: its counters already reach four rows.
  write_text(dir.file("save_data.json"),
             R"({"save_version":7,"diamond":0,
                 "statistics":{"kills":2000,"highest_stage":60,"play_seconds":100}})");
  // Both runs start from the same folder, so the second one loads what the first one saved.
  const std::vector<std::string> base = {"--data-dir", dir.path.string(), "--seconds", "2",
                                         "--no-autosave"};
  // Copies the base arguments on each call, so actions do not pile up from run to run.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> a = base;
    a.insert(a.end(), more.begin(), more.end());
    return sim(a);
  };
  const SimRun first = with({"--do", "1:claim_achievements"});
  ASSERT_EQ(first.status, 0) << first.err;
  const ordered_json s = first.summary();
  EXPECT_EQ(s["achievements_unlocked"], 4);  // stage_10, stage_50, kills_100, kills_1000
  EXPECT_EQ(s["achievements_claimed"], 4);
  const std::int64_t paid = s["diamond"].get<std::int64_t>();
  // Only a lower bound for the rewards; the exact sum is kept for the comparison with the second
  // run.
  EXPECT_GE(paid, 20);

  const SimRun again = with({"--do", "1:claim_achievements"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.summary()["achievements_claimed"], 4);
  // The claims were saved, so claiming again pays nothing and the diamonds stay at the same sum.
  EXPECT_EQ(again.summary()["diamond"], paid);
  EXPECT_NE(sim({"--help"}).out.find("claim_achievements"), std::string::npos);
}

}  // namespace
}  // namespace idle

namespace idle {
namespace {

// A hero at a wall: stage 45's foes fall, its boss does not, and three lost bosses switch the
// automatic challenge off a few minutes in; the level passes the rebirth requirement (100)
// while the challenge is off, and automatic rebirth needs it on.
TEST(SimulatorAutomation, AtAWallTheRetrySettingBringsTheAutomaticRebirthBack) {
  // All three rows cover 1500 s from the same save; they differ in the retry setting and in how
  // the time is played.
  const struct {
    const char* how;
    bool retry;
    bool offline;  // the same time played as the replay of time away at start-up
    std::int64_t rebirths;
  } rows[] = {
      {"setting off", false, false, 0},
      {"setting on", true, false, 1},
      {"setting on, time away", true, true, 1},
  };
  for (const auto& row : rows) {
    TempDir dir;
    // fmt needs the JSON's own braces doubled; the single {} takes the retry flag as true or
    // false. Level 99 is one short of the requirement, so the hero has to gain a level first.
    write_text(dir.file("save_data.json"),
               fmt::format(R"({{"save_version":7,"level":99,"vip_level":1,"vip_total_recharge":30,
                   "monster_normal_level":45,"monster_level":45,"auto_battle_enabled":true,
                   "btn_auto_pressed":true,"btn_auto_rebirth_pressed":true,
                   "auto_boss_end_time":-1,"auto_retry_enabled":{},"save_time":1800000000}})",
                           row.retry));
    std::vector<std::string> args = {"--data-dir", dir.path.string(), "--seed", "1", "--trace"};
    if (row.offline) {
      // With --seconds 0 no time is played live, so the rebirth must come from the replay.
      args.insert(args.end(), {"--offline", "1500", "--seconds", "0"});
    } else {
      // The clock starts at the save_time in the file, so there is no time away to replay before
      // the live run.
      args.insert(args.end(), {"--start-time", "1800000000", "--seconds", "1500"});
    }
    const SimRun r = sim(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const ordered_json s = r.summary();
    EXPECT_EQ(s["rebirth_count"], row.rebirths) << row.how;
    if (!row.retry) {
      EXPECT_NE(r.out.find("⚠️ 连续3次BOSS失败，自动战斗已关闭"),
                std::string::npos);
      // Shows that the level is not what holds the rebirth back.
      EXPECT_GE(s["level"].get<std::int64_t>(), 100) << "ready, but the challenge stays off";
      EXPECT_EQ(s["stage_level"], 45);
      EXPECT_EQ(r.out.find("自动挑战已重新开启"), std::string::npos);
    } else if (!row.offline) {
      // Looked for only in the live run; the replayed one is judged by its rebirth count and its
      // save.
      EXPECT_NE(r.out.find("🔁 连败后自动重试：自动挑战已重新开启"), std::string::npos);
    }
    const ordered_json saved = parse_save_text(read_text(dir.file("save_data.json"))).value;
    // The fallback is the opposite of the expected value, so a missing key fails: with retry true
    // it would read false.
    EXPECT_EQ(saved.value("auto_retry_enabled", !row.retry), row.retry) << row.how;
    EXPECT_EQ(saved.value("btn_auto_pressed", !row.retry), row.retry) << row.how;
  }
}

}  // namespace
}  // namespace idle
