// Offline progress at start-up: what the time away grants, the cap and its setting, a clock
// set back, the quiet screens, the file left alone until the one save, skipping, and the
// summary's texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "SaveTestSupport.h"
#include "core/Game.h"
#include "core/offline/OfflineProgress.h"
#include "core/save/SaveJson.h"

namespace idle {
namespace {

using testing_support::read_text;
using testing_support::SaveRun;
using testing_support::TempDir;
using testing_support::write_text;
using Outcome = OfflineProgress::Outcome;

constexpr double T0 = 1'800'000'000.0;

// Writes a save at T0 from a game that `setup` shaped.
void save_at_t0(const TempDir& dir, const std::function<void(Game&)>& setup = {}) {
  SaveRun r(dir.path.string(), 3, T0);
  r.load();
  r.g().start();
  if (setup) setup(r.g());
  ASSERT_TRUE(r.g().save.save_game());
}

// The next start, `away` seconds after T0: loaded, started through the offline path.
std::unique_ptr<SaveRun> start_after(const TempDir& dir, double away) {
  auto r = std::make_unique<SaveRun>(dir.path.string(), 3, T0 + away);
  r->load();
  r->g().offline.start_game();
  return r;
}

TEST(OfflineProgress, WhatTheTimeAwayGrants) {
  struct Case {
    const char* what;
    double away;
    std::int64_t cap_hours;
    Outcome outcome;
  };
  const Case cases[] = {
      {"less than a minute", 59, 12, Outcome::too_short},
      {"a minute", 60, 12, Outcome::replay},
      {"switched off", 7200, 0, Outcome::switched_off},
      {"clock set back", -3600, 12, Outcome::clock_back},
  };
  for (const Case& c : cases) {
    TempDir dir;
    save_at_t0(dir, [&](Game& g) { g.offline.set_cap_hours(c.cap_hours); });
    auto r = start_after(dir, c.away);
    EXPECT_EQ(r->g().offline.outcome(), c.outcome) << c.what;
    EXPECT_EQ(r->g().offline.replaying(), c.outcome == Outcome::replay) << c.what;
    EXPECT_TRUE(r->g().started()) << c.what;
  }

  // No file, and a file without a usable save_time, grant nothing either.
  TempDir none;
  EXPECT_EQ(start_after(none, 0)->g().offline.outcome(), Outcome::no_save);
  for (const char* text : {R"({"save_version":7})", R"({"save_version":7,"save_time":"x"})",
                           R"({"save_version":7,"save_time":-5})"}) {
    TempDir dir;
    write_text(dir.file("save_data.json"), text);
    EXPECT_EQ(start_after(dir, 0)->g().offline.outcome(), Outcome::no_save) << text;
  }
}

TEST(OfflineProgress, ClockSetBackGrantsNothingAndKeepsTheCountdownItHad) {
  TempDir dir;
  // Below VIP 1 the countdown had 600 s; the file stores its end time.
  save_at_t0(dir, [](Game& g) { g.automation.set_auto_challenge(true); });
  auto r = start_after(dir, -3600);
  Game& g = r->g();
  EXPECT_TRUE(r->logged("[OfflineProgress] 系统时间早于存档时间 3600 秒，不计离线收益"));
  EXPECT_EQ(g.player.level(), 1);
  EXPECT_EQ(g.scheduler.frame_count(), 0u);
  // By the wall clock the end lies 4200 s ahead; the countdown keeps the 600 it had.
  EXPECT_TRUE(g.automation.countdown_running());
  EXPECT_EQ(g.automation.countdown_remaining(), 600);
  EXPECT_EQ(g.clock().now(), T0 - 3600);  // the game clock is the system's again
}

// A clock set back a day before closing, then right again at the next start: the time in
// between was played once and is never granted as time away. The same when the clock ran
// ahead for one start and was put right after it.
TEST(OfflineProgress, AClockSetBackOrAheadNeverMakesTimeAwayOutOfNothing) {
  struct Case {
    const char* what;
    double first_start;  // the clock of the start that plays 14 s, against the true time
  };
  for (const Case c : {Case{"a day behind", -86400.0}, Case{"a day ahead", 86400.0}}) {
    TempDir dir;
    save_at_t0(dir);
    double truth = T0;  // the true time at the last close
    double file_time = T0;
    for (int cycle = 0; cycle < 3; ++cycle) {
      {
        auto wrong = start_after(dir, truth - T0 + c.first_start);
        wrong->g().offline.run_to_end();
        wrong->run_seconds(14);
        ASSERT_TRUE(wrong->g().save.save_game());
        truth += 14;
        const double written =
            parse_save_text(read_text(dir.file("save_data.json"))).value["save_time"].get<double>();
        EXPECT_GE(written, file_time) << c.what << ": an earlier save_time was written";
        file_time = written;
      }
      // The right clock again, 20 s after that close.
      auto right = start_after(dir, truth - T0 + 20);
      EXPECT_NE(right->g().offline.outcome(), Outcome::replay) << c.what << ", cycle " << cycle;
      ASSERT_TRUE(right->g().save.save_game());
      truth += 20;
      file_time =
          parse_save_text(read_text(dir.file("save_data.json"))).value["save_time"].get<double>();
    }
    EXPECT_EQ(start_after(dir, truth - T0)->g().statistics.to_json().value("offline_seconds", -1),
              c.first_start > 0 ? 12 * 3600 : 0)
        << c.what;
  }
}

TEST(OfflineProgress, TheCapLimitsTheReplayAndTheSummarySaysSo) {
  TempDir dir;
  save_at_t0(dir, [](Game& g) { g.offline.set_cap_hours(1); });
  auto r = start_after(dir, 3 * 3600 + 5);
  Game& g = r->g();
  g.offline.run_to_end();
  const OfflineSummary& s = g.offline.summary();
  EXPECT_FALSE(g.offline.replaying());
  EXPECT_TRUE(s.capped);
  EXPECT_EQ(s.granted_seconds, 3600);
  EXPECT_EQ(s.replayed_seconds, 3600);
  EXPECT_EQ(g.scheduler.frame_count(), 3600u * 60u);
  const auto lines = s.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "离线收益");
  EXPECT_EQ(lines[1].text, "离线时长: 3小时0分");
  EXPECT_EQ(lines[2].text, "挂机时长: 1小时0分（上限1小时）");
  EXPECT_GT(s.kills, 0);
  EXPECT_EQ(s.level_end, g.player.level());
  EXPECT_EQ(s.levels_gained, g.player.level() - 1);
}

TEST(OfflineProgress, TheFileStaysAsLoadedUntilTheOneSaveAtTheEnd) {
  TempDir dir;
  // A countdown that runs out during the replay asks for a save, and so does the auto-save.
  save_at_t0(dir, [](Game& g) { g.automation.set_auto_challenge(true); });
  const std::string loaded = read_text(dir.file("save_data.json"));
  auto r = start_after(dir, 900);
  Game& g = r->g();
  g.save.start_auto_save();
  int slices = 0;
  while (!g.offline.run_for(0.0)) {
    ++slices;
    ASSERT_EQ(read_text(dir.file("save_data.json")), loaded) << "after slice " << slices;
  }
  EXPECT_GT(slices, 50);
  EXPECT_FALSE(g.automation.auto_toggle_on());  // the countdown ran out in the replay
  const std::string saved = read_text(dir.file("save_data.json"));
  EXPECT_NE(saved, loaded);
  EXPECT_EQ(read_text(dir.file("save_data.json.bak")), loaded);
  EXPECT_EQ(parse_save_text(saved).value["save_time"].get<double>(), T0 + 900);
  EXPECT_FALSE(g.save.writes_held());
}

TEST(OfflineProgress, NobodyIsToldAnythingDuringTheReplay) {
  TempDir dir;
  save_at_t0(dir, [](Game& g) { g.automation.set_auto_challenge(true); });
  auto r = start_after(dir, 1800);
  Game& g = r->g();
  const std::uint64_t toasts = g.toasts.shown_count();
  int notified = 0;
  g.messages.changed.connect([&] { ++notified; });
  g.info.changed.connect([&] { ADD_FAILURE() << "info line during the replay"; });
  g.offline.run_to_end();
  // The countdown's end and the boss toasts were not shown; the bar kept its last lines.
  EXPECT_EQ(g.toasts.shown_count(), toasts);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(g.messages.lines().size(), MessageBar::MAX_COUNT);
  // Afterwards the feedback speaks again.
  g.toasts.show_info("x");
  EXPECT_EQ(g.toasts.shown_count(), toasts + 1);
}

TEST(OfflineProgress, SkipKeepsWhatWasEarnedAndTheWallClockEndsTheCountdown) {
  TempDir dir;
  save_at_t0(dir, [](Game& g) { g.automation.set_auto_challenge(true); });
  auto r = start_after(dir, 1200);
  Game& g = r->g();
  EXPECT_FALSE(g.offline.run_for(0.0));
  const std::uint64_t frames = g.scheduler.frame_count();
  g.offline.skip();
  const OfflineSummary& s = g.offline.summary();
  EXPECT_TRUE(s.skipped);
  EXPECT_EQ(s.replayed_seconds, static_cast<double>(frames) / 60.0);
  EXPECT_LT(s.replayed_seconds, 600);
  EXPECT_NE(s.lines()[2].text.find("（已跳过）"), std::string::npos);
  // 1200 s have passed by the wall clock, more than the countdown's 600.
  EXPECT_FALSE(g.automation.countdown_running());
  EXPECT_FALSE(g.auto_battle.is_active());
  EXPECT_FALSE(g.offline.replaying());
  EXPECT_TRUE(g.offline.run_for(0.0));
}

TEST(OfflineProgress, TheCapSettingIsSavedAndAMissingOrBadValueIsTheDefault) {
  TempDir dir;
  save_at_t0(dir, [](Game& g) {
    EXPECT_FALSE(g.offline.set_cap_hours(7));
    EXPECT_EQ(g.offline.cap_hours(), 12);
    EXPECT_TRUE(g.offline.set_cap_hours(4));
  });
  EXPECT_EQ(parse_save_text(read_text(dir.file("save_data.json"))).value["offline_cap_hours"], 4);
  EXPECT_EQ(start_after(dir, 0)->g().offline.cap_hours(), 4);

  for (const char* text : {R"({"save_version":7})", R"({"save_version":7,"offline_cap_hours":7})",
                           R"({"save_version":7,"offline_cap_hours":"4"})"}) {
    TempDir d;
    write_text(d.file("save_data.json"), text);
    SaveRun r(d.path.string(), 3, T0);
    r.g().offline.set_cap_hours(1);
    r.load();
    EXPECT_EQ(r.g().offline.cap_hours(), 12) << text;
  }
  EXPECT_EQ(OfflineProgress::cap_label(0), "关闭");
  EXPECT_EQ(OfflineProgress::cap_label(24), "24小时");
}

TEST(OfflineProgress, TheSummaryListsWhatAFullWarehouseLost) {
  TempDir dir;
  save_at_t0(dir, [](Game& g) {
    // 60 pieces; "白" drops are decomposed, their stones refused like every other drop.
    for (int i = 0; g.warehouse.get_item_count() < Warehouse::max_slots; ++i) {
      ItemRecord p;
      p.set("name", fmt::format("旧剑{}", i));
      p.set("type", "武器");
      p.set("quality", "绿");
      g.warehouse.add_item(p);
    }
    g.player.set_auto_decompose_quality("白", true);
  });
  auto r = start_after(dir, 1800);
  Game& g = r->g();
  const std::int64_t stones_before = g.warehouse.get_item_count_by_name("强化石");
  g.offline.run_to_end();
  const OfflineSummary& s = g.offline.summary();
  EXPECT_EQ(g.warehouse.get_item_count_by_name("强化石"), stones_before);
  EXPECT_EQ(s.stones, 0) << "nothing claimed that was not stored";
  EXPECT_GT(s.lost_stones, 0);
  EXPECT_GT(s.decomposed, 0);
  ASSERT_FALSE(s.lost_equipment.empty());
  EXPECT_EQ(s.lost_equipment.count("白"), 0u) << "decomposed pieces lose their stones only";
  std::int64_t lost_pieces = 0;
  for (const auto& [q, n] : s.lost_equipment) lost_pieces += n;
  bool pieces_line = false, stones_line = false;
  for (const ResultLine& l : s.lines()) {
    pieces_line |= l.text.rfind("⚠️ 仓库已满，丢失装备: ", 0) == 0;
    stones_line |=
        l.text == fmt::format("⚠️ 仓库已满，丢失强化石: {}", s.lost_stones);
  }
  EXPECT_TRUE(pieces_line);
  EXPECT_TRUE(stones_line);
  EXPECT_GT(lost_pieces, 0);
}

TEST(OfflineProgress, SummaryTexts) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "0秒"}, Case{59, "59秒"}, Case{3661, "1小时1分"}, Case{90061, "1天1小时1分"}})
    EXPECT_EQ(format_duration(c.seconds), c.text) << c.seconds;

  OfflineSummary s;
  s.away_seconds = 5000;
  s.granted_seconds = s.replayed_seconds = 5000;
  s.level_start = 3;
  s.level_end = 9;
  s.levels_gained = 6;
  s.stage_start = 2;
  s.stage_end = 4;
  s.kills = 120;
  s.boss_kills = 2;
  s.exp = 4321;
  s.diamonds = 1;
  s.equipment = {{"蓝", 2}, {"白", 5}};
  s.decomposed = 3;
  s.stones = 17;
  s.eggs = 0;
  s.pet_levels = 4;
  s.rebirths = 0;
  std::vector<std::string> texts;
  for (const ResultLine& l : s.lines()) texts.push_back(l.text);
  const std::vector<std::string> want = {
      "离线收益",
      "离线时长: 1小时23分",
      "挂机时长: 1小时23分",
      "等级: Lv.3 → Lv.9（升级 6 次）",
      "关卡: 第2关 → 第4关",
      "击杀: 小怪 120 只，BOSS 2 只",
      "经验: +4321",
      "钻石: +1",
      "装备: 白5 蓝2",
      "自动分解: 3 件",
      "强化石: +17",
      "宠物蛋: +0",
      "宠物升级: 4 次",
      "自动转生: 0 次",
  };
  EXPECT_EQ(texts, want);

  // Losses to a full warehouse follow the stones, by quality and by name.
  s.lost_equipment = {{"紫", 1}, {"白", 4}};
  s.lost_stones = 35;
  s.lost_materials = {{"副本卷轴", 2}};
  texts.clear();
  for (const ResultLine& l : s.lines()) texts.push_back(l.text);
  const std::vector<std::string> lost(texts.begin() + 11, texts.begin() + 14);
  EXPECT_EQ(lost,
            (std::vector<std::string>{"⚠️ 仓库已满，丢失装备: 白4 紫1",
                                      "⚠️ 仓库已满，丢失强化石: 35",
                                      "⚠️ 仓库已满，丢失材料: 副本卷轴×2"}));
}

}  // namespace
}  // namespace idle
