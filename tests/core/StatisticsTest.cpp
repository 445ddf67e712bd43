// The lifetime statistics: a short play fills the counters, the chart history stays short
// and spans the whole play, and the record survives the save file, damaged or not.
#include <gtest/gtest.h>

#include "ChallengeHelpers.h"
#include "HeroSetup.h"
#include "StatisticsProbe.h"
#include "core/stats/Statistics.h"

namespace idle::test {
namespace {

std::int64_t drops_total(const Statistics& s) {
  std::int64_t n = 0;
  for (std::int64_t d : s.drops) n += d;
  return n;
}

TEST(Statistics, AShortPlayFillsTheCounters) {
  TestGame tg(RngKind::seeded, 11);
  Statistics& s = tg->statistics;
  int deaths = 0, bosses = 0;
  auto c1 = tg->battle.monster_died.connect([&] { ++deaths; });
  auto c2 = tg->progress.boss_killed.connect([&](auto) { ++bosses; });
  HeroSetup(tg->player).auto_decompose_qualities["白"] = true;
  tg->start();
  tg->auto_battle.start();
  tg.run_seconds(600);
  tg.run_frames(1);  // sixty-ths of a second add up to a hair under 600

  EXPECT_EQ(s.play_seconds, 600);
  EXPECT_EQ(s.kills, deaths);
  EXPECT_GT(s.kills, 50);
  EXPECT_EQ(s.bosses, bosses);
  EXPECT_GT(s.bosses, 0);
  EXPECT_EQ(s.highest_level, tg->player.level());
  EXPECT_EQ(s.highest_stage, tg->monster.normal_level());
  EXPECT_GT(drops_total(s), 0);
  EXPECT_EQ(s.decomposed, s.drops[0]);  // every white piece was decomposed as it fell
  // One point at the start and one a minute.
  ASSERT_EQ(s.history().size(), 11u);
  EXPECT_EQ(s.history().back().seconds, 600);
  EXPECT_EQ(s.history().back().level, tg->player.level());

  // A dungeon run: eleven kills more, one run.
  const std::int64_t kills = s.kills;
  give_dungeon_scrolls(tg, 1);
  HeroSetup(tg->player).level = 500;
  tg->player.recalc_stats();
  ASSERT_TRUE(tg->dungeon.enter_dungeon());
  ASSERT_TRUE(tg.run_until([&] { return !tg->dungeon.is_in_dungeon(); }));
  EXPECT_EQ(s.dungeon_runs, 1);
  EXPECT_EQ(s.kills, kills + 11);

  // Diamonds in and out, a manual decomposition, an egg and a rebirth.
  tg->player.add_diamond(70);
  ASSERT_TRUE(tg->player.deduct_diamond(30));
  EXPECT_FALSE(tg->player.deduct_diamond(1'000'000));  // a refusal spends nothing
  EXPECT_GE(s.diamonds_earned, 70);
  EXPECT_EQ(s.diamonds_spent, 30);
  ASSERT_TRUE(tg->pets.add_pet("紫"));
  EXPECT_EQ(s.eggs_hatched, 1);
  HeroSetup(tg->player).level = 100;
  ASSERT_TRUE(tg->rebirth.can_rebirth());
  tg->rebirth.perform_rebirth();
  tg.run_frames(5);
  EXPECT_EQ(s.rebirths, 1);
  EXPECT_EQ(s.highest_level, 500);  // the record outlasts the rebirth
  s.add_offline_seconds(3600);
  s.add_offline_seconds(-5);  // nothing is ever taken off
  EXPECT_EQ(s.offline_seconds, 3600);
}

TEST(Statistics, TheHistoryStaysShortAndSpansThePlay) {
  TestGame tg;
  Statistics& s = tg->statistics;
  for (int i = 0; i < 60 * 60 * 10; ++i) StatisticsProbe::play_second(s);  // ten hours
  EXPECT_LE(s.history().size(), Statistics::MAX_SAMPLES);
  EXPECT_GE(s.history().size(), Statistics::MAX_SAMPLES / 2);
  EXPECT_EQ(s.history().front().seconds, 0);
  EXPECT_GE(s.history().back().seconds, 36000 - s.sample_period());
  for (std::size_t i = 1; i < s.history().size(); ++i)
    EXPECT_LT(s.history()[i - 1].seconds, s.history()[i].seconds);
}

TEST(Statistics, TheRecordSurvivesTheSaveFileAndDamageSpoilsOnlyItsValue) {
  TestGame tg;
  Statistics& s = tg->statistics;
  s.kills = 1234;
  s.drops[6] = 3;
  s.diamonds_spent = 99;
  for (int i = 0; i < 200; ++i) StatisticsProbe::play_second(s);
  const ordered_json saved = tg->save.collect_state();

  TestGame loaded;
  loaded->save.apply_state(saved);
  const Statistics& l = loaded->statistics;
  EXPECT_EQ(l.kills, 1234);
  EXPECT_EQ(l.drops[6], 3);
  EXPECT_EQ(l.diamonds_spent, 99);
  EXPECT_EQ(l.play_seconds, 200);
  EXPECT_EQ(l.history(), s.history());

  // Damaged values take 0; damaged points are skipped; a huge list is thinned.
  ordered_json d = saved;
  d["statistics"]["kills"] = "many";
  d["statistics"]["bosses"] = -7;
  d["statistics"]["drops"] = 5;
  ordered_json points = ordered_json::array();
  for (int i = 0; i < 2000; ++i) points.push_back({i, 1, 1});
  points.push_back("bad");
  points.push_back({5, 1});
  d["statistics"]["history"] = points;
  d["statistics"]["play_seconds"] = 5000;
  loaded->save.apply_state(d);
  EXPECT_EQ(l.kills, 0);
  EXPECT_EQ(l.bosses, 0);
  EXPECT_EQ(l.drops[6], 0);
  EXPECT_LE(l.history().size(), Statistics::MAX_SAMPLES);
  EXPECT_EQ(l.history().front().seconds, 0);

  // A file from before the statistics: the records the hero's state proves.
  ordered_json old = saved;
  old.erase("statistics");
  old["level"] = 321;
  old["rebirth_count"] = 4;
  old["monster_normal_level"] = 77;
  loaded->save.apply_state(old);
  EXPECT_EQ(l.highest_level, 321);
  EXPECT_EQ(l.rebirths, 4);
  EXPECT_EQ(l.highest_stage, 77);
  EXPECT_EQ(l.kills, 0);
  EXPECT_EQ(l.history().size(), 1u);
}

TEST(Statistics, DurationsReadAsThePlayerCountsThem) {
  EXPECT_EQ(format_duration(0), "0秒");
  EXPECT_EQ(format_duration(59), "59秒");
  EXPECT_EQ(format_duration(61), "1分1秒");
  EXPECT_EQ(format_duration(3600 * 5 + 120), "5小时2分");
  EXPECT_EQ(format_duration(86400 * 3 + 3600 + 60), "3天1小时1分");
  EXPECT_EQ(format_duration(-4), "0秒");
}

}  // namespace
}  // namespace idle::test
