// idle-sim drives the dungeon and the tower: a run, a climb to the top, sweeps and a
// reset, with the game's texts in the trace and the figures in the summary.
#include <gtest/gtest.h>

#include <sstream>

#include "SaveTestSupport.h"
#include "core/save/SaveJson.h"
#include "sim/Simulator.h"

namespace idle {
namespace {

using testing_support::TempDir;
using testing_support::write_text;

// One idle-sim run as the tests see it. The status stays -1 until sim_main has returned, so a
// default value can't pass for success.
struct Traced {
  int status = -1;
  std::string out, err;
  bool has(const std::string& needle) const { return out.find(needle) != std::string::npos; }
  ordered_json summary() const {
    // The summary is the last line of the output. The search starts at size() - 2 to step over the
    // closing newline: in "a\n{}\n" (5 characters) it starts at index 3, finds the newline at 1
    // and cuts from 2.
    const auto at = out.rfind('\n', out.size() - 2);
    ParsedSave p = parse_save_text(out.substr(at == std::string::npos ? 0 : at + 1));
    return p.ok ? p.value : ordered_json();
  }
};

Traced sim(const TempDir& dir, double seconds, std::vector<std::string> actions) {
  // The fixed seed keeps runs repeatable, and --trace puts the game's texts into the output that
  // has() searches.
  std::vector<std::string> args = {
      "--data-dir", dir.path.string(), "--seconds", std::to_string(seconds), "--seed",
      "5",          "--trace"};
  for (auto& a : actions) {
    args.push_back("--do");
    args.push_back(a);
  }
  std::ostringstream out, err;
  Traced t;
  t.status = sim_main(args, out, err);
  t.out = out.str();
  t.err = err.str();
  return t;
}

// The save stands at floor 998, so entering at second 1 leaves floors 999 and 1000 to climb before
// the first sweep at second 10. The one reset scroll pays for the reset at 13, and the sweep at 14
// spends what it gave, hence no scans left at the end.
TEST(SimChallenge, TowerClimbToTheTopThenSweepsAndAReset) {
  TempDir dir;
  write_text(dir.file("save_data.json"),
             R"({"save_version":7,"rebirth_count":10,"level":300,
                 "dungeon_drop_atk":2000000000,"dungeon_drop_hp":90000000000,
                 "dungeon_drop_def":100000,"tower_highest_floor":998,"tower_level":9980,
                 "monster_normal_level":25,"monster_level":25,
                 "warehouse_items":[{"name":"塔重置卷","type":"特殊","quality":"金","count":1}]})");
  const Traced t = sim(dir, 20,
                       {"1:enter_tower", "10:tower_scan", "11:tower_scan", "12:tower_scan",
                        "13:tower_reset", "14:tower_scan", "15:enter_tower"});
  ASSERT_EQ(t.status, 0) << t.err;
  // The doubled backslash matches a backslash and an n: the trace shows a text's line breaks
  // escaped.
  for (const char* text : {"进入千层塔\\n第 999 层", "第1000层通关！经验 +500000", "🎉 通关千层塔！",
                           "[TowerSystem] ✅ 主战斗已启动", "已扫荡 1000 层", "扫荡完成！神石 x",
                           "扫荡失败\\n扫荡次数已用完（可购买塔重置卷重置）",
                           "重置成功！\\n扫荡次数 +1，剩余重置 4 次", "🎉 已通关全部1000层！"})
    EXPECT_TRUE(t.has(text)) << text;
  const ordered_json s = t.summary();
  EXPECT_EQ(s["tower_highest_floor"], 1000);
  EXPECT_EQ(s["tower_scans_left"], 0);
  // Still the stage from the save: the tower's floors must not leak into the main battle's stage.
  EXPECT_EQ(s["stage_level"], 25);
  EXPECT_EQ(s["mode"], "main");
}

// The save holds scrolls but no VIP level, so the sweep is refused for the VIP level and not for
// want of a scroll.
TEST(SimChallenge, DungeonRunFailsAndSweepRefusedWithoutVip) {
  TempDir dir;
  write_text(dir.file("save_data.json"),
             R"({"save_version":7,"warehouse_items":[
                 {"name":"副本卷轴","type":"消耗品","quality":"紫","count":2}]})");
  const Traced t = sim(dir, 30, {"1:enter_dungeon", "25:dungeon_scan"});
  ASSERT_EQ(t.status, 0) << t.err;
  for (const char* text : {"进入副本\\n击败所有怪物获得属性点", "副本失败\\n已退出副本",
                           "[DungeonSystem] ✅ 主战斗已启动", "VIP等级不足\\n需要VIP1以上才能扫荡"})
    EXPECT_TRUE(t.has(text)) << text;
  EXPECT_EQ(t.summary()["mode"], "main");
}

// One action sweeps with both scrolls at once, hence the count of 2.
TEST(SimChallenge, DungeonSweepPrintsItsPopup) {
  TempDir dir;
  write_text(dir.file("save_data.json"),
             R"({"save_version":7,"vip_level":3,"warehouse_items":[
                 {"name":"副本卷轴","type":"消耗品","quality":"紫","count":2}]})");
  const Traced t = sim(dir, 2, {"1:dungeon_scan"});
  ASSERT_EQ(t.status, 0) << t.err;
  for (const char* text : {"📦 扫荡完成！", "扫荡次数: 2 次", "获得经验: +"})
    EXPECT_TRUE(t.has(text)) << text;
}

}  // namespace
}  // namespace idle
