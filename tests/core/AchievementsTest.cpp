// The achievements: every row is reached by the real counters, an unlock is told once,
// a reward is paid once whatever the path (claim, save, load, import, restore, replay), a
// full warehouse keeps it waiting, and a save from before the feature catches up quietly.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ChallengeHelpers.h"
#include "HeroSetup.h"
#include "SaveTestSupport.h"
#include "StatisticsProbe.h"
#include "core/achievements/Achievements.h"
#include "core/items/ItemStacks.h"
#include "core/items/Shop.h"

namespace idle::test {
namespace {

using testing_support::read_text;
using testing_support::SaveRun;
using testing_support::TempDir;
using testing_support::write_text;

// Looks a row up by id so that the tests take targets and rewards from the catalogue instead of
// repeating its numbers. The id must exist there, since the result is dereferenced.
const AchievementDef& row(std::string_view id) {
  const AchievementDef* d = achievement_catalogue::find(id);
  EXPECT_NE(d, nullptr) << id;
  return *d;
}

// A row without a state reads as not reached, so an id the achievements don't know gives false
// here rather than a crash.
bool reached(Game& g, std::string_view id) {
  const AchievementState* s = g.achievements.state(id);
  return s && s->reached();
}

std::int64_t count_toasts(const TestGame& tg, std::string_view prefix) {
  std::int64_t n = 0;
  // rfind with position 0 can match only at the start, so this is a starts-with test; the
  // comparison adds 1 for a match and 0 otherwise.
  for (const std::string& t : tg.toast_texts()) n += t.rfind(prefix, 0) == 0;
  return n;
}

void fill_warehouse(Game& g) {
  // Runs until the warehouse itself says it is full, so the tests don't depend on its capacity.
  // The running number gives each piece a name of its own.
  for (int i = 0; !g.warehouse.is_full(); ++i) {
    ItemRecord piece;
    piece.set("name", "布衣" + std::to_string(i));
    piece.set("type", std::string("衣服"));
    piece.set("quality", std::string("白"));
    g.warehouse.add_item(std::move(piece));
  }
}

TEST(AchievementCatalogue, RowsAreSoundAndTheRewardsModest) {
  std::set<std::string_view> ids;
  std::set<std::string_view> cats(achievement_catalogue::categories().begin(),
                                  achievement_catalogue::categories().end());
  // Collects the categories in use. Comparing it with the full set after the loop finds a category
  // that has no row, while the count check inside the loop finds a row whose category is unknown.
  std::set<std::string_view> used;
  std::int64_t worth = 0;
  const AchievementDef* prev = nullptr;
  for (const AchievementDef& d : achievement_catalogue::all()) {
    EXPECT_TRUE(ids.insert(d.id).second) << "two rows with id " << d.id;
    EXPECT_TRUE(cats.count(d.category)) << d.id;
    used.insert(d.category);
    EXPECT_GT(d.target, 0) << d.id;
    EXPECT_FALSE(achievement_catalogue::reward_text(d.reward).empty()) << d.id;
    // Tiers of one measure climb: a later row never falls before an earlier one.
    if (prev && prev->metric == d.metric) {
      EXPECT_GT(d.target, prev->target) << d.id;
    }
    // Only neighbouring rows are compared, so the tiers of one metric have to stand next to each
    // other for the climb to be checked. Equal targets fail as well.
    prev = &d;
    worth += achievement_catalogue::reward_worth(d.reward);
  }
  EXPECT_EQ(used, cats) << "a category without rows";
  EXPECT_GE(ids.size(), 50u);
  EXPECT_LE(ids.size(), 80u);
  // At most about a week of a player's diamond income: scripts/achievement_pace measures
  // some 1,000 to 1,150 gained by play in the first week.
  EXPECT_LE(worth, 1100);
}

// Each row's first tier, reached through the rule that counts it.
TEST(Achievements, EveryMeasureIsReachedByItsRealCounter) {
  struct Case {
    const char* id;
    const char* next;  // the next tier of the same measure: not yet reached
    std::function<void(TestGame&)> play;
  };
  // Shared by the stage and boss rows. Stats are recomputed because the level is written directly,
  // past the normal level-up. Stopping at stage 11 keeps the fight short of the next tiers,
  // stage_50 and bosses_100.
  const auto fight = [](TestGame& tg) {
    HeroSetup(tg->player).level = 300;
    tg->player.recalc_stats();
    tg->start();
    tg->auto_battle.start();
    tg.run_until([&] { return tg->statistics.highest_stage >= 11; }, 60 * 3600);
  };
  const Case cases[] = {
      {"stage_10", "stage_50", fight},
      {"bosses_10", "bosses_100", fight},
      {"kills_100", "kills_1000",
       [](TestGame& tg) {
         tg->start();
         tg.run_until([&] { return tg->statistics.kills >= 100; }, 60 * 3600);
       }},
      {"level_30", "level_100",
       [](TestGame& tg) {
         tg->start();
         // The amount has to carry a new hero to the target of level_30 yet leave it short of
         // level_100, because both ends are checked after the play.
         tg->player.gain_exp(200'000);
         tg.run_frames(1);
       }},
      {"rebirth_1", "rebirth_10",
       [](TestGame& tg) {
         tg->start();
         HeroSetup(tg->player).level = 100;
         // A failed ASSERT leaves only this lambda. The loop below then still checks the row, so
         // one broken setup can show up as several failures.
         ASSERT_TRUE(tg->rebirth.can_rebirth());
         tg->rebirth.perform_rebirth();
         tg.run_frames(5);
       }},
      {"dungeon_1", "dungeon_10",
       [](TestGame& tg) {
         tg->start();
         give_dungeon_scrolls(tg, 1);
         HeroSetup(tg->player).level = 500;
         tg->player.recalc_stats();
         ASSERT_TRUE(tg->dungeon.enter_dungeon());
         tg.run_until([&] { return !tg->dungeon.is_in_dungeon(); });
       }},
      {"sweep_1", "sweep_100",
       [](TestGame& tg) {
         tg->player.add_recharge(30);
         give_dungeon_scrolls(tg, 1);
         ASSERT_TRUE(tg->dungeon.perform_scan());
       }},
      {"tower_1", "tower_10",
       [](TestGame& tg) {
         HeroSetup(tg->player).rebirth_count = 10;
         HeroSetup(tg->player).level = 500;
         tg->player.recalc_stats();
         tg->start();
         tg.run_frames(1);
         ASSERT_TRUE(tg->tower.enter_tower());
         tg.run_frames(2);
         kill_foe(tg);
         tg.run_seconds(1);
       }},
      {"pets_1", "pets_10", [](TestGame& tg) { ASSERT_TRUE(tg->pets.add_pet("紫")); }},
      {"first_purple", "", [](TestGame& tg) { tg->statistics.count_drop("紫"); }},
      {"first_divine", "divine_10", [](TestGame& tg) { tg->statistics.count_drop("神器"); }},
      {"decompose_100", "decompose_10000",
       [](TestGame& tg) { tg->statistics.count_decomposed(100); }},
      {"spend_100", "spend_1000",
       [](TestGame& tg) {
         tg->player.add_diamond(100);
         // The price of these 20 has to lie between the targets of spend_100 and spend_1000:
         // enough for the first tier, too little for the second.
         ASSERT_TRUE(tg->shop.purchase("scroll", 20).ok);
       }},
      // The VIP level has no notice of its own: the next second of play sees it.
      {"vip_1", "vip_3",
       [](TestGame& tg) {
         tg->player.add_recharge(30);
         tg.run_seconds(1);
       }},
      {"temper_10", "temper_100",
       [](TestGame& tg) {
         tg->warehouse.add_item(stacks::temper_stones(5000));
         tg->temper.press_row("atk", "10");
       }},
      {"recycle_10", "recycle_100",
       [](TestGame& tg) {
         HeroSetup(tg->player).recycle_points = 100'000;
         tg->recycle.press_row("recycle_atk", "10");
       }},
      {"days_1", "days_3",
       [](TestGame& tg) {
         // Feeds one day, 86,400 seconds, straight into the statistics one second at a time,
         // without running a frame of battle.
         for (int i = 0; i < 86400; ++i) StatisticsProbe::play_second(tg->statistics);
       }},
      {"offline_1", "offline_24", [](TestGame& tg) { tg->statistics.add_offline_seconds(3600); }},
  };
  for (const Case& c : cases) {
    // Every row gets a fresh game, so no row is reached by the play of another, and the fixed seed
    // makes the fights repeat from run to run.
    TestGame tg(RngKind::seeded, 5);
    // Without this check a row that is already reached in a new game would pass whatever its play
    // does.
    EXPECT_FALSE(reached(tg.game(), c.id)) << c.id << " reached before its play";
    c.play(tg);
    // Checks the measured number first and the recorded state second, so a failure tells whether
    // the counter stood still or the unlock was missed.
    EXPECT_GE(tg->achievements.value(row(c.id).metric), row(c.id).target) << c.id;
    EXPECT_TRUE(reached(tg.game(), c.id)) << c.id;
    if (*c.next) {
      // The upper bound of the play: one pet added reaches pets_1 and must leave pets_10 alone.
      EXPECT_FALSE(reached(tg.game(), c.next)) << c.next << " after " << c.id;
    }
  }
}

TEST(Achievements, AnUnlockIsToldOnceAndWaitsForItsClaim) {
  TestGame tg;
  std::vector<std::string> heard;
  auto c =
      tg->achievements.unlocked.connect([&](const AchievementDef& d) { heard.emplace_back(d.id); });
  tg->pets.add_pet("紫");
  // The second pet raises the measure again with the target already met; the single entry in heard
  // and the single toast show that this announces nothing.
  tg->pets.add_pet("紫");
  tg.run_frames(1);  // the toast follows the action's own
  EXPECT_EQ(heard, std::vector<std::string>{"pets_1"});
  EXPECT_EQ(count_toasts(tg, "🏆 成就达成\n初获伙伴"), 1);
  EXPECT_EQ(tg->messages.lines().back().text, "🏆 成就达成：初获伙伴（获得1只宠物）");
  EXPECT_EQ(tg->achievements.claimable_count(), 1);

  // Read after the unlock and before the claim, so the difference below is the claim's payment
  // alone.
  const std::int64_t before = tg->player.get_diamond();
  const AchievementClaim paid = tg->achievements.claim("pets_1");
  EXPECT_EQ(paid.paid, 1);
  EXPECT_EQ(tg->player.get_diamond(), before + row("pets_1").reward.diamonds);
  EXPECT_EQ(tg->player.get_vip_total_recharge(), 0);  // gained, never recharged
  EXPECT_GE(tg->statistics.diamonds_earned, row("pets_1").reward.diamonds);
  // A second claim, by id or through claim_all, pays nothing, and the balance is compared again in
  // case a payment went unreported.
  EXPECT_EQ(tg->achievements.claim("pets_1").paid, 0);
  EXPECT_EQ(tg->achievements.claim_all().paid, 0);
  EXPECT_EQ(tg->player.get_diamond(), before + row("pets_1").reward.diamonds);
  EXPECT_EQ(tg->achievements.claim("stage_3000").paid, 0);  // not reached
  EXPECT_EQ(tg->achievements.claim("no_such_row").paid, 0);
}

TEST(Achievements, AFullWarehouseKeepsTheRewardWaiting) {
  TestGame tg;
  use_temp_save(tg);
  const AchievementDef& items = row("stage_100");  // diamonds and scrolls
  // Guards the choice of row: with a reward of diamonds alone the full warehouse would refuse
  // nothing and the test would prove nothing.
  ASSERT_TRUE(items.reward.has_items());
  fill_warehouse(tg.game());
  // The stage is written directly, and the second of play that follows lets the achievements
  // notice it. Stage 100 also reaches stage_10 and stage_50, which claim_all pays further down.
  tg->statistics.highest_stage = 100;
  StatisticsProbe::play_second(tg->statistics);
  ASSERT_TRUE(reached(tg.game(), "stage_100"));
  const std::int64_t diamonds = tg->player.get_diamond();

  const AchievementClaim refused = tg->achievements.claim("stage_100");
  EXPECT_TRUE(refused.refused);
  EXPECT_EQ(refused.paid, 0);
  EXPECT_EQ(tg->player.get_diamond(), diamonds);  // nothing of the reward, not even its diamonds
  EXPECT_FALSE(tg->achievements.state("stage_100")->claimed);
  EXPECT_EQ(tg.toast_texts().back(), "❌ 仓库空间不足，奖励已保留");
  EXPECT_EQ(tg->messages.lines().back().text, "仓库已满，掉落丢失");  // the warehouse's notice
  // 全部领取 pays what needs no room before it stops at the first refusal.
  EXPECT_TRUE(tg->achievements.claim_all().refused);
  EXPECT_FALSE(tg->achievements.state("stage_100")->claimed);
  EXPECT_TRUE(tg->achievements.state("stage_10")->claimed);
  // The new baseline for the last claim. It must hold the diamonds of the two lower tiers and none
  // of stage_100's, although that row was tried twice.
  const std::int64_t after_all = tg->player.get_diamond();
  EXPECT_EQ(after_all,
            diamonds + row("stage_10").reward.diamonds + row("stage_50").reward.diamonds);

  // One freed slot has to be enough for all the scrolls of the reward.
  ASSERT_TRUE(tg->warehouse.remove_item(0));
  ASSERT_EQ(tg->achievements.claim("stage_100").paid, 1);
  EXPECT_EQ(tg->warehouse.get_item_count_by_name("副本卷轴"), items.reward.scrolls);
  EXPECT_EQ(tg->player.get_diamond(), after_all + items.reward.diamonds);
}

// The wall clock of the first run, in seconds. Later runs start at T0 plus the time the game was
// closed, so T0 + 7200 means two hours away.
constexpr double T0 = 1'800'000'000.0;

// A game at T0 with some rows reached and one claimed, saved.
void save_with_claims(const TempDir& dir) {
  SaveRun r(dir.path.string(), 3, T0);
  r.load();
  r.g().start();
  r.g().pets.add_pet("紫");
  // Reached but left unclaimed, while pets_1 is claimed below. The tests that load this save rely
  // on having one row in each state.
  r.g().statistics.count_decomposed(100);
  ASSERT_EQ(r.g().achievements.claim("pets_1").paid, 1);
  ASSERT_TRUE(r.g().save.save_game());
}

TEST(Achievements, NoRewardIsPaidTwiceThroughSaveLoadImportRestoreOrReplay) {
  TempDir dir;
  save_with_claims(dir);
  // Kept in memory because the runs below work in the same folder. It is written back before the
  // import run and is also the text that gets imported.
  const std::string file = read_text(dir.file("save_data.json"));

  auto expect_same = [](Game& g, const char* how) {
    EXPECT_TRUE(g.achievements.state("pets_1")->claimed) << how;
    EXPECT_FALSE(g.achievements.state("decompose_100")->claimed) << how;
    EXPECT_EQ(g.achievements.claim("pets_1").paid, 0) << how;
  };
  {  // a plain load, played a while
    SaveRun r(dir.path.string(), 3, T0 + 10);
    r.load();
    r.g().start();
    r.run_seconds(3);
    expect_same(r.g(), "load");
    // Loading keeps the time of the first unlock; a row reached anew would carry the later clock
    // of this run.
    EXPECT_EQ(r.g().achievements.state("pets_1")->reached_at, std::int64_t(T0));
  }
  {  // the offline replay of two hours
    SaveRun r(dir.path.string(), 3, T0 + 7200);
    r.load();
    r.g().offline.start_game();
    r.g().offline.run_to_end();
    expect_same(r.g(), "replay");
  }
  write_text(dir.file("save_data.json"), file);
  {  // an import of the file, and a restore of the snapshot the import took
    SaveRun r(dir.path.string(), 3, T0 + 20);
    r.load();
    r.g().start();
    r.g().save_manager.start();
    // Makes the running game differ from the file, where this reward still waits. Import and
    // restore can then be told apart by the claim and by the diamonds.
    ASSERT_EQ(r.g().achievements.claim("decompose_100").paid, 1);
    const std::int64_t paid_once = r.g().player.get_diamond();
    const ImportCheck check = r.g().save_manager.check_import_text(file);
    ASSERT_TRUE(check.ok) << SaveTransfer::refusal(check.reason);
    ASSERT_TRUE(r.g().save_manager.import_checked(check).ok);
    // The imported game is the file's: its diamonds and its waiting reward together.
    expect_same(r.g(), "import");
    // Paying again is right here: the import also took the diamonds back to the file's state, so
    // this game has had the reward once.
    ASSERT_EQ(r.g().achievements.claim("decompose_100").paid, 1);
    // The import point holds the game before it, with that reward paid once.
    const auto snaps = r.g().save_manager.list_snapshots();
    ASSERT_FALSE(snaps.empty());
    // The first snapshot listed must be the one taken by the import. The diamonds compared next
    // confirm it, since they include the decompose_100 reward exactly once.
    ASSERT_TRUE(r.g().save_manager.restore_snapshot(snaps.front().info.path).ok);
    EXPECT_EQ(r.g().player.get_diamond(), paid_once);
    EXPECT_EQ(r.g().achievements.claimable_count(), 0);
    EXPECT_EQ(r.g().achievements.claim_all().paid, 0);
  }
}

TEST(Achievements, ASaveFromBeforeTheFeatureCatchesUpOnceWithOneToast) {
  TempDir dir;
  {
    SaveRun r(dir.path.string(), 3, T0);
    r.load();
    r.g().start();
    // Stage 120 passes three stage tiers and 2,500 kills pass two kill tiers, which makes the five
    // rows that the single toast counts.
    r.g().statistics.highest_stage = 120;
    r.g().statistics.kills = 2500;
    ASSERT_TRUE(r.g().save.save_game());
  }
  auto j = nlohmann::json::parse(read_text(dir.file("save_data.json")));
  // Without this key the file reads like one saved before achievements existed. The checksum goes
  // too, because it belongs to the unedited contents.
  j.erase("achievements");
  j.erase("save_checksum");
  write_text(dir.file("save_data.json"), j.dump());

  // The first start catches up and saves at the end of the loop body. The second start loads that
  // save, finds the rows recorded and must stay quiet.
  for (int start = 0; start < 2; ++start) {
    TestGame tg;
    tg->save.set_data_dir(dir.path.string());
    int heard = 0;
    // Connected before the load, so an unlock announced while loading would be counted too.
    auto c = tg->achievements.unlocked.connect([&](auto&&) { ++heard; });
    tg->save.load_game();
    tg->start();
    tg.run_seconds(3);
    const std::vector<std::string> rows = {"stage_10", "stage_50", "stage_100", "kills_100",
                                           "kills_1000"};
    for (const std::string& id : rows) {
      EXPECT_TRUE(reached(tg.game(), id)) << id;
      EXPECT_FALSE(tg->achievements.state(id)->claimed) << id;
    }
    EXPECT_EQ(heard, 0) << "start " << start;
    EXPECT_EQ(count_toasts(tg, "🏆"), 0) << "start " << start;
    EXPECT_EQ(count_toasts(tg, "已达成 5 项成就"), start == 0 ? 1 : 0) << "start " << start;
    tg->save.save_game();
  }
}

TEST(Achievements, ADamagedRecordRebuildsWithoutPayingTwice) {
  struct Case {
    const char* what;
    nlohmann::json record;
    bool pets_claimed;  // the row of the record
    bool decompose_claimed;
  };
  // The rule behind the expected values: a claim that can't be read counts as made, so damage
  // never pays twice. A row that is merely absent is rebuilt from the counters as reached and
  // unclaimed, so its reward can still be collected.
  const Case cases[] = {
      {"not an object", "garbage", true, true},
      {"one row damaged",
       {{"pets_1", {{"at", 5}, {"claimed", "yes"}}},
        {"decompose_100", {{"at", 5}, {"claimed", false}}}},
       true,
       false},
      {"one row missing", {{"decompose_100", {{"at", 5}, {"claimed", true}}}}, false, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    save_with_claims(dir);
    auto j = nlohmann::json::parse(read_text(dir.file("save_data.json")));
    j["achievements"] = c.record;
    // Only an object can take the extra key; indexing the "garbage" string by key would throw. The
    // added id is unknown to this game and must survive the next save.
    if (c.record.is_object())
      j["achievements"]["from_a_newer_game"] = {{"at", 9}, {"claimed", false}};
    j.erase("save_checksum");
    write_text(dir.file("save_data.json"), j.dump());

    SaveRun r(dir.path.string(), 3, T0 + 10);
    r.load();
    Game& g = r.g();
    EXPECT_TRUE(reached(g, "pets_1")) << c.what;
    EXPECT_TRUE(reached(g, "decompose_100")) << c.what;
    EXPECT_EQ(g.achievements.state("pets_1")->claimed, c.pets_claimed) << c.what;
    EXPECT_EQ(g.achievements.state("decompose_100")->claimed, c.decompose_claimed) << c.what;
    // Mended like any damaged key: logged, and the file never becomes the backup.
    const auto& mended = g.save.load_repairs();
    // Compares two truth values: the key is listed as repaired for the unreadable record and for
    // the damaged row, but not for the absent row, which is no damage.
    EXPECT_EQ(std::find(mended.begin(), mended.end(), "achievements") != mended.end(),
              std::string(c.what) != "one row missing")
        << c.what;
    ASSERT_TRUE(g.save.save_game());
    const auto written = nlohmann::json::parse(read_text(dir.file("save_data.json")));
    EXPECT_EQ(written["achievements"].contains("from_a_newer_game"), c.record.is_object())
        << c.what;
  }
}

TEST(Achievements, TheOfflineSummaryListsTheReplaysUnlocks) {
  TempDir dir;
  {
    SaveRun r(dir.path.string(), 3, T0);
    r.load();
    r.g().start();
    // Ten minutes short of a day. The hour away brings 3,600 seconds and 600 are enough, so the
    // day is completed inside the replay and not before it.
    r.g().statistics.play_seconds = 86400 - 600;
    ASSERT_TRUE(r.g().save.save_game());
  }
  SaveRun r(dir.path.string(), 3, T0 + 3600);
  r.load();
  r.g().offline.start_game();
  r.g().offline.run_to_end();
  const OfflineSummary& s = r.g().offline.summary();
  for (const char* name : {"一日之功", "挂机入门"})
    EXPECT_NE(std::find(s.achievements.begin(), s.achievements.end(), name), s.achievements.end())
        << name;
  const auto lines = s.lines();
  ASSERT_FALSE(lines.empty());
  // The achievements have to be the summary's last line, and a match at position 0 means the line
  // begins with this heading.
  EXPECT_EQ(lines.back().text.rfind("🏆 成就: ", 0), 0u) << lines.back().text;
  EXPECT_NE(lines.back().text.find("一日之功"), std::string::npos);
}

}  // namespace
}  // namespace idle::test
