// Save management in a running game: restoring a snapshot without a restart, the restore
// point of a rebirth, export and import, and the refusals that must change nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChallengeHelpers.h"
#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "SaveTestSupport.h"
#include "TestGame.h"
#include "core/save/SaveJson.h"
#include "core/save/SaveLimits.h"

namespace idle::test {
namespace {

namespace fs = std::filesystem;
using testing_support::read_text;
using testing_support::write_text;

// The state as the save would write it, without the clock, keys sorted.
std::string state_of(Game& g) {
  // save_time follows the clock, so two collections of an unchanged game could differ in it alone.
  ordered_json s = g.save.collect_state();
  s.erase("save_time");
  return dump_sorted(s);
}

// The same state as an object rather than text, for tests that look up single fields.
ordered_json file_state_of(Game& g) {
  ordered_json s = g.save.collect_state();
  s.erase("save_time");
  return s;
}

// A file's state without the clock and the checksum that seals it.
ordered_json file_state(const std::string& path) {
  // A file that does not parse is reported with its path and error, but the test goes on. The
  // checksum is dropped below because collect_state, the other side of the comparisons, does not
  // carry one.
  ParsedSave p = parse_save_text(read_text(path));
  EXPECT_TRUE(p.ok) << path << ": " << p.error;
  p.value.erase("save_time");
  p.value.erase("save_checksum");
  return p.value;
}

// A game started as the window starts it: loaded, snapshots on, the fight under way.
void start_like_the_app(TestGame& t) {
  // The save is loaded before the snapshots and the fight start, so both begin from the loaded
  // game.
  t->save.load_game();
  t->save_manager.start();
  t->start();
  t.run_frames(3);
}

// A hero far from a new game in the fields every screen shows.
void make_progress(TestGame& t, std::int64_t level, const char* name, std::int64_t pets) {
  // Integer division sets the figures the tests expect: level 57 gives 0 rebirths, 570 diamonds,
  // temper atk 19 and stage 28, while level 180 gives 1 rebirth and stage 90. Fields are
  // overwritten, but items and pets are added, so a second call piles onto the first. The stats
  // are recalculated last, once their inputs are set.
  PlayerData& p = t->player;
  HeroSetup(p).level = level;
  HeroSetup(p).player_name = name;
  HeroSetup(p).rebirth_count = level / 150;
  HeroSetup(p).diamond = level * 10;
  HeroSetup(p).temper_attrs["atk"] = level / 3;
  FoeSetup(t->monster).normal_level = level / 2;
  t->monster.spawn(level / 2, false);
  t->warehouse.add_item(stones(level));
  t->warehouse.add_item(piece("武器", "紫", level));
  for (std::int64_t i = 0; i < pets; ++i) t->pets.add_pet("紫");
  p.recalc_stats();
}

// Keeps the order of list(), newest first, so front() is the latest snapshot of that kind.
std::vector<SnapshotInfo> snapshots_of(TestGame& t, SnapshotKind kind) {
  std::vector<SnapshotInfo> out;
  for (auto& s : t->save_manager.backups().list())
    if (s.kind == kind) out.push_back(s);
  return out;
}

// Saves state A, plays on to a clearly different state B, then restores A and checks the services,
// the signals, the file and the restore point in turn.
TEST(SaveManager, RestoreReplacesTheRunningGameEverywhereAndIsSavedAtOnce) {
  TestGame t(RngKind::seeded);
  start_like_the_app(t);
  make_progress(t, 57, "旧的我", 1);
  ASSERT_TRUE(t->save_manager.take_snapshot(SnapshotKind::automatic));
  const SnapshotInfo snap = snapshots_of(t, SnapshotKind::automatic).front();
  // Read from the snapshot file itself, before the game moves on, so the later comparison is with
  // what was stored.
  const std::string before_a = dump_sorted(file_state(snap.path));

  // Play on into another state, and be in a dungeon run when restoring.
  t.clock->advance(120);
  make_progress(t, 230, "新的我", 3);
  give_dungeon_scrolls(t, 1);
  // The dungeon is the hard case: a restore has to leave the run and bring the fight back to the
  // main stage.
  ASSERT_TRUE(t->dungeon.enter_dungeon());
  t.run_frames(3);
  const ordered_json state_b = file_state_of(t.game());

  // The counters are declared before the connections that refer to them, and both after the game,
  // so the connections go first at the end of the test. game_restored must fire exactly once. The
  // other signals need to fire at least once, so that every view redraws.
  int restored = 0, stats = 0, kills = 0, refreshes = 0, warehouse = 0;
  ScopedConnection c1 = t->save_manager.game_restored.connect([&] { ++restored; });
  ScopedConnection c2 = t->player.stats_changed.connect([&] { ++stats; });
  ScopedConnection c3 = t->progress.kill_count_changed.connect([&](auto...) { ++kills; });
  ScopedConnection c4 = t->ui_refresh_requested.connect([&] { ++refreshes; });
  ScopedConnection c5 = t->warehouse.data_changed.connect([&] { ++warehouse; });

  const SaveOutcome out = t->save_manager.restore_snapshot(snap.path);
  ASSERT_TRUE(out.ok) << out.text;
  EXPECT_EQ(t.toast_texts().back(), "✅ 存档已恢复\n旧的我 Lv.57");

  // Every service holds the snapshot, and the fight runs on the main stage.
  EXPECT_EQ(state_of(t.game()), before_a);
  EXPECT_EQ(t->player.player_name(), "旧的我");
  EXPECT_EQ(t->pets.get_pet_count(), 1);
  EXPECT_EQ(t->warehouse.get_item_count(), 2);
  // 57 / 2, the stage of state A. State B stood at 115.
  EXPECT_EQ(t->monster.level(), 28);
  EXPECT_FALSE(t->dungeon.is_in_dungeon());
  EXPECT_EQ(t->battle_manager.mode(), BattleManager::MODE_MAIN);
  EXPECT_TRUE(t->battle_manager.fighting());
  EXPECT_EQ(restored, 1);
  EXPECT_GE(stats, 1);
  EXPECT_GE(kills, 1);
  EXPECT_GE(refreshes, 1);
  EXPECT_GE(warehouse, 1);

  // The file holds it at once, the replaced game is a restore point, and the auto-save
  // goes on writing the restored game.
  EXPECT_EQ(file_state(t->save.save_path())["player_name"], "旧的我");
  const auto points = snapshots_of(t, SnapshotKind::restore);
  ASSERT_EQ(points.size(), 1u);
  // The restore point holds the game that was replaced. Its level is compared with state B as
  // collected after the last frames, not with the 230 set earlier.
  EXPECT_EQ(file_state(points.front().path)["level"], state_b["level"]);
  t->save.start_auto_save();
  // Long enough for the auto-save to write again. Had it kept hold of the replaced game, the name
  // and the rebirth count (230 / 150 = 1) in the file would be those of state B.
  t.run_seconds(11);
  const ordered_json saved = file_state(t->save.save_path());
  EXPECT_EQ(saved["player_name"], "旧的我");
  EXPECT_EQ(saved["rebirth_count"], 0);
  EXPECT_GT(t->progress.current_kills + t->player.exp(), 0);  // it plays on
}

TEST(SaveManager, ARebirthLeavesARestorePointOfTheGameJustBeforeIt) {
  TestGame t(RngKind::seeded);
  start_like_the_app(t);
  make_progress(t, 100, "转生者", 2);
  // An odd amount of experience, so that a snapshot taken after the rebirth had begun to reset the
  // hero would show.
  HeroSetup(t->player).exp = 345;
  const std::string before = state_of(t.game());
  t->rebirth.perform_rebirth();
  t.run_frames(3);
  ASSERT_EQ(t->player.rebirth_count(), 1);
  ASSERT_EQ(t->player.level(), 1);

  const auto points = snapshots_of(t, SnapshotKind::rebirth);
  ASSERT_EQ(points.size(), 1u);
  // Equal in every field but the clock: the snapshot was taken before the rebirth changed
  // anything.
  EXPECT_EQ(dump_sorted(file_state(points.front().path)), before);
  ASSERT_TRUE(t->save_manager.restore_snapshot(points.front().path).ok);
  // Restoring undoes the whole rebirth, not just the level and experience checked below.
  EXPECT_EQ(state_of(t.game()), before);
  EXPECT_EQ(t->player.level(), 100);
  EXPECT_EQ(t->player.exp(), 345);
}

// A restore point taken just before a rebirth, or any save at the rebirth level with the
// automatic rebirth on, comes back into a running game that then rebirths once.
TEST(SaveManager, RestoreOrImportAtTheRebirthLevelRebirthsOnce) {
  // Puts the game one check away from an automatic rebirth: six rebirths done, the required level
  // reached and the button pressed. The required level is asked for after the rebirth count is
  // set, so that it is the one for this state.
  const auto at_the_rebirth_level = [](TestGame& t) {
    start_like_the_app(t);
    // Loading the warehouse refreshes the views, which runs the automatic-rebirth check.
    t->warehouse.add_item(stones(5));
    t->warehouse.add_item(piece("武器", "紫", 50));
    PlayerData& p = t->player;
    HeroSetup(p).rebirth_count = 6;
    HeroSetup(p).level = t->rebirth.get_required_level();
    HeroSetup(p).btn_auto_rebirth_pressed = true;
    t->automation.set_auto_challenge(true);
    p.recalc_stats();
  };
  // Counts the toasts by their opening words, so the rest of the text may vary with the rebirth.
  const auto rebirths_shown = [](TestGame& t) {
    int n = 0;
    for (const std::string& text : t.toast_texts()) n += text.starts_with("自动转生完成！");
    return n;
  };

  TestGame t(RngKind::seeded);
  at_the_rebirth_level(t);
  t->automation.check_auto_rebirth();  // the automatic rebirth, with its restore point
  t.run_frames(5);
  ASSERT_EQ(t->player.rebirth_count(), 7);
  const auto points = snapshots_of(t, SnapshotKind::rebirth);
  ASSERT_EQ(points.size(), 1u);
  // The rebirth above has already shown its toast, so only what comes after this count belongs to
  // the restore.
  const int shown_before = rebirths_shown(t);
  ASSERT_TRUE(t->save_manager.restore_snapshot(points.front().path).ok);
  // The restore point holds 6 rebirths. One automatic rebirth after the restore makes 7; a check
  // that also fired in the middle of loading would show as 8 or as a second toast, and one that
  // was lost would leave 6.
  t.run_frames(600);
  EXPECT_EQ(t->player.rebirth_count(), 7) << "restore";
  EXPECT_EQ(rebirths_shown(t) - shown_before, 1) << "restore";

  TestGame from(RngKind::seeded, 3);
  // This game runs no frames after the setup, so its export still stands at 6 rebirths, with the
  // automatic one due.
  at_the_rebirth_level(from);
  TestGame to(RngKind::seeded, 4);
  start_like_the_app(to);
  const ImportCheck check = to->save_manager.check_import_text(from->save_manager.export_text());
  ASSERT_TRUE(check.ok) << check.reason;
  ASSERT_TRUE(to->save_manager.import_checked(check).ok);
  to.run_frames(600);
  EXPECT_EQ(to->player.rebirth_count(), 7) << "import";
  // No difference is needed here: `to` is a new game, and the toasts of `from` are its own.
  EXPECT_EQ(rebirths_shown(to), 1) << "import";
}

TEST(SaveManager, ExportThenImportGivesTheSameSaveFile) {
  TestGame from(RngKind::seeded, 3);
  start_like_the_app(from);
  make_progress(from, 180, "搬家🏠", 2);
  HeroSetup(from->player).has_renamed = true;
  const std::string text = from->save_manager.export_text();
  // The text opens with a fixed marker and stays on one line, so that it can be copied and pasted
  // whole.
  EXPECT_TRUE(text.starts_with("IDLEHERO1:"));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // Writes the file that the imported game's file is compared with.
  ASSERT_TRUE(from->save.save_game());

  // Through the clipboard text, and through a file.
  for (bool via_file : {false, true}) {
    // Each way gets a fresh game, so the second cannot pass on what the first one imported.
    TestGame to(RngKind::seeded, 4);
    start_like_the_app(to);
    // Both files are compared byte for byte, save_time included, so the two clocks must agree. A
    // differing time would change the checksum too.
    to.clock->set(from.clock->now());
    ImportCheck check;
    if (via_file) {
      const std::string path = to.data_dir + "/export.txt";
      ASSERT_TRUE(from->save_manager.export_to_file(path).ok);
      check = to->save_manager.check_import_file(path);
    } else {
      // Pasted text often brings blanks and a line break along; they must not count as damage.
      check = to->save_manager.check_import_text("  " + text + "\n");
    }
    ASSERT_TRUE(check.ok) << check.reason;
    EXPECT_EQ(check.summary.name, "搬家🏠");
    EXPECT_EQ(check.summary.level, 180);
    // From make_progress: 180 / 150 = 1 rebirth, and stage 180 / 2 = 90 below. The summary is
    // ready before the import touches the game.
    EXPECT_EQ(check.summary.rebirth_count, 1);
    EXPECT_EQ(check.summary.stage, 90);
    ASSERT_TRUE(to->save_manager.import_checked(check).ok);
    EXPECT_EQ(read_text(to->save.save_path()), read_text(from->save.save_path())) << via_file;
    // The game that was replaced is kept as a snapshot of its own kind.
    EXPECT_EQ(snapshots_of(to, SnapshotKind::import).size(), 1u);
  }
}

// How figures are written, the cap on time away, the message bar's filter and the tips
// switch are the person's: a restore or an import brings back the game's progress around
// them.
TEST(SaveManager, RestoreAndImportBringBackProgressButKeepThePersonsPreferences) {
  // The snapshot and the export hold one set of preferences, and each is then changed to a
  // different value. A preference that came back with the progress would show at once.
  TestGame t(RngKind::seeded);
  start_like_the_app(t);
  make_progress(t, 60, "备份时", 1);
  t->display.set_number_style(NumberStyle::full);
  ASSERT_TRUE(t->offline.set_cap_hours(1));
  t->messages.set_filter(MessageFilter::all);
  t->tips.set_enabled(true);
  ASSERT_TRUE(t->save_manager.take_snapshot(SnapshotKind::automatic));
  const SnapshotInfo snap = snapshots_of(t, SnapshotKind::automatic).front();
  const std::string exported = t->save_manager.export_text();

  for (const char* how : {"restore", "import"}) {
    // Set again in each round, as the first round has put the hero back to level 60 and a second
    // one would otherwise prove nothing.
    make_progress(t, 140, "现在", 2);
    t->display.set_number_style(NumberStyle::wan_yi);
    ASSERT_TRUE(t->offline.set_cap_hours(24));
    t->messages.set_filter(MessageFilter::hide_exp);
    t->tips.set_enabled(false);
    const SaveOutcome out =
        std::string(how) == "restore"
            ? t->save_manager.restore_snapshot(snap.path)
            : t->save_manager.import_checked(t->save_manager.check_import_text(exported));
    ASSERT_TRUE(out.ok) << how << ": " << out.text;
    EXPECT_EQ(t->player.level(), 60) << how;
    EXPECT_EQ(t->player.player_name(), "备份时") << how;
    EXPECT_EQ(t->display.number_style(), NumberStyle::wan_yi) << how;
    EXPECT_EQ(t->offline.cap_hours(), 24) << how;
    EXPECT_EQ(t->messages.filter(), MessageFilter::hide_exp) << how;
    EXPECT_FALSE(t->tips.enabled()) << how;
    // The file has to mix the two as the running game does, level 60 with today's preferences.
    // Otherwise the old ones would return at the next start.
    const ordered_json saved = file_state(t->save.save_path());
    EXPECT_EQ(saved["number_format"], "wan_yi") << how;
    EXPECT_EQ(saved["offline_cap_hours"], 24) << how;
    EXPECT_EQ(saved["message_filter"], "hide_exp") << how;
    EXPECT_EQ(saved[Tips::ENABLED_KEY], false) << how;
    EXPECT_EQ(saved["level"], 60) << how;
  }
}

// `reason` is the exact text the player sees after "存档无效：", so a change of wording in the checks
// has to be made here too.
struct BadImport {
  const char* what;
  std::string text;
  std::string reason;
};

// Builds the refused texts, most of the export cases from `good`, an export of the running game.
// An export is a prefix, a payload and a checksum parted by colons, so the last colon marks where
// the checksum begins.
std::vector<BadImport> bad_imports(const std::string& good) {
  // Left without its closing brace on purpose: each case adds its own fault and closes the object.
  // On its own it is the "JSON cut short" case.
  const std::string json = R"({"level":5,"player_name":"x")";
  const std::size_t colon = good.rfind(':');
  // Swaps the last digit for one that is sure to differ, whatever the checksum happens to be.
  std::string flipped_sum = good;
  flipped_sum.back() = flipped_sum.back() == '0' ? '1' : '0';
  std::string altered = good;
  // Position 40 lies well past the 10 characters of "IDLEHERO1:". One letter replaces another, so
  // the text keeps its form and only the checksum can tell.
  altered[40] = altered[40] == 'A' ? 'B' : 'A';
  // The NUL is added as a string of length one, because a NUL within a literal would end the text
  // there.
  std::string nul_json = json + R"(,"pad":"a)" + std::string(1, '\0') + "\"}";
  std::string deep = json + R"(,"deep":)" + std::string(100, '[') + std::string(100, ']') + "}";
  std::string huge = json + R"(,"pad":")" + std::string(20u << 20, 'a') + "\"}";
  // Lists longer than the game can write back: empty records cost the file nothing, the
  // records the game makes of them would.
  const auto many = [](std::size_t n, const char* open, const auto& member, const char* close) {
    // `member` has to return a std::string: the comma before it is a plain literal, and two
    // literals cannot be joined with +.
    std::string s = open;
    for (std::size_t i = 0; i < n; ++i) s += (i ? "," : "") + member(i);
    return s + close;
  };
  const std::string too_many_pets =
      json + R"(,"pet_data":{"pets":)" +
      many(
          SaveLimits::MAX_PETS + 1, "{",
          [](std::size_t i) { return "\"pet_" + std::to_string(i) + "\":{}"; }, "}") +
      "}}";
  const std::string too_many_entries =
      json + R"(,"warehouse_items":)" +
      many(
          SaveLimits::MAX_WAREHOUSE_ENTRIES + 1, "[",
          [](std::size_t) { return std::string(R"({"name":"强化石"})"); }, "]") +
      "}";
  const std::string too_long_history =
      json + R"(,"statistics":{"history":)" +
      many(
          SaveLimits::MAX_OTHER_LIST + 1, "[",
          [](std::size_t i) { return "[" + std::to_string(i) + ",1,1]"; }, "]") +
      "}}";
  const std::string incomplete = "文本不完整或已损坏";
  // Order of the checks matters for the reason given. Even six letters of the prefix count as a
  // cut export rather than foreign text, and a text that lost four characters from its middle
  // fails on the checksum. The entries wrapped by SaveTransfer::export_text carry a matching
  // checksum, which shows that their content is still checked. An import is stricter than a load:
  // a number such as 1e999 spoils one value in a load, but here it refuses the whole text.
  return {
      {"empty", "", "内容为空"},
      {"blanks only", " \n\t ", "内容为空"},
      {"cut inside the prefix", good.substr(0, 6), incomplete},
      {"cut after the prefix", good.substr(0, 10), incomplete},
      {"cut in the payload", good.substr(0, good.size() / 2), incomplete},
      {"cut before the checksum", good.substr(0, colon), incomplete},
      {"cut in the checksum", good.substr(0, good.size() - 1), incomplete},
      {"a middle piece missing", good.substr(0, 20) + good.substr(24),
       "校验码不符，文本被截断或改动过"},
      {"wrong checksum", flipped_sum, "校验码不符，文本被截断或改动过"},
      {"altered payload", altered, "校验码不符，文本被截断或改动过"},
      {"NUL in the export text", good.substr(0, 30) + std::string(1, '\0') + good.substr(30),
       incomplete},
      {"not JSON", "这不是存档", "不是有效的存档文本"},
      {"JSON cut short", json, "不是有效的存档文本"},
      {"JSON array", "[1,2,3]", "内容不是存档对象"},
      {"20 MiB", huge, "存档过大（超过 16 MiB）"},
      {"deep nesting", deep, "嵌套层数过深"},
      {"NUL byte", nul_json, "含有空字符"},
      {"broken UTF-8", json + ",\"tower_last_scan_date\":\"\xC3\x28\"}", "含有无效的 UTF-8 文字"},
      {"number beyond a double", json + ",\"diamond\":1e999}", "数值超出范围"},
      {"foreign object", R"({"name":"other game","score":3})", "不是挂机勇者的存档"},
      {"wrong kind at the top", R"({"level":"high","player_name":"x"})", "“level”的类型不对"},
      {"wrong kind in a record", json + R"(,"rebirth_attrs":{"atk":"many"}})",
       "“rebirth_attrs.atk”的类型不对"},
      {"wrong kind in the pets", json + R"(,"pet_data":{"pets":{"pet_1":{"name":7}}}})",
       "“pet_data.pets.pet_1.name”的类型不对"},
      {"warehouse entry not a record", json + R"(,"warehouse_items":[{"name":"强化石"},3]})",
       "“warehouse_items”的类型不对"},
      {"a checked text that is no save", SaveTransfer::export_text("[1]"), "内容不是存档对象"},
      {"too many pets", too_many_pets, "宠物数量超出上限（10001，最多 10000）"},
      {"too many pets, exported", SaveTransfer::export_text(too_many_pets),
       "宠物数量超出上限（10001，最多 10000）"},
      {"too many warehouse entries", too_many_entries, "仓库物品数量超出上限（1001，最多 1000）"},
      {"too long a history", too_long_history,
       "“statistics.history”的条目数量超出上限（1001，最多 1000）"},
  };
}

TEST(SaveManager, BadImportsAreRefusedWithTheirReasonAndChangeNothing) {
  TestGame t(RngKind::seeded);
  start_like_the_app(t);
  make_progress(t, 77, "守护者", 1);
  ASSERT_TRUE(t->save.save_game());
  // The file, the running state and the number of snapshots are all taken before the first refusal
  // and compared once after the last, so a change made by one case shows at the end.
  const std::string file_before = read_text(t->save.save_path());
  const std::string state_before = state_of(t.game());
  const std::size_t snapshots_before = t->save_manager.backups().list().size();

  for (const BadImport& bad : bad_imports(t->save_manager.export_text())) {
    const ImportCheck check = t->save_manager.check_import_text(bad.text);
    EXPECT_FALSE(check.ok) << bad.what;
    EXPECT_EQ(check.reason, bad.reason) << bad.what;
    // The failed check is passed on regardless: import_checked has to refuse it by itself and
    // repeat the reason, both in its result and as a toast.
    const SaveOutcome out = t->save_manager.import_checked(check);
    EXPECT_FALSE(out.ok) << bad.what;
    EXPECT_EQ(out.text, "存档无效：" + bad.reason) << bad.what;
    EXPECT_EQ(t.toast_texts().back(), "存档无效：" + bad.reason) << bad.what;
  }
  EXPECT_EQ(read_text(t->save.save_path()), file_before);
  EXPECT_EQ(state_of(t.game()), state_before);
  // A refused import does not even leave a snapshot behind.
  EXPECT_EQ(t->save_manager.backups().list().size(), snapshots_before);

  // A missing file, a device that reads as empty and a folder: each must end in a refusal, not a
  // crash or a hang.
  for (const char* path : {"/nonexistent/save.txt", "/dev/null", "/tmp"})
    EXPECT_FALSE(t->save_manager.check_import_file(path).ok) << path;
}

// As many pets and entries as the game lets an import hold: imported, played and saved,
// so that no import leaves a game that can no longer be saved.
TEST(SaveManager, AnImportAtTheListBoundsCanBeSavedAfterwards) {
  TestGame from(RngKind::seeded, 3);
  start_like_the_app(from);
  make_progress(from, 120, "大户", 0);
  // Collected while the game has no pets, so the loop below fills an empty object and ends with
  // exactly MAX_PETS. `pets` and `entries` refer into this copy, not into the game.
  ordered_json save = from->save.collect_state();
  ordered_json& pets = save["pet_data"]["pets"];
  // A pet the game made itself gives a record of full size. Empty records would stay small and say
  // nothing about the size of the file written later. It is the only pet, so begin() finds it, and
  // the lambda returns a copy that outlives the collected state.
  const ordered_json one = [&] {
    from->pets.add_pet("金");
    return from->save.collect_state()["pet_data"]["pets"].begin().value();
  }();
  for (std::size_t i = 0; i < SaveLimits::MAX_PETS; ++i) pets["pet_" + std::to_string(i + 1)] = one;
  // Matches the highest pet number handed out above, pet_10000.
  save["pet_data"]["pet_id_counter"] = SaveLimits::MAX_PETS;
  ordered_json& entries = save["warehouse_items"];
  // Tops up the entries make_progress has already put there, so the list ends at the bound and not
  // beyond it.
  while (entries.size() < SaveLimits::MAX_WAREHOUSE_ENTRIES)
    entries.push_back(piece("武器", "金", 120).json());

  TestGame to(RngKind::seeded, 4);
  start_like_the_app(to);
  // Bare JSON without the export prefix is accepted as well.
  const ImportCheck check = to->save_manager.check_import_text(dump_sorted(save));
  ASSERT_TRUE(check.ok) << check.reason;
  ASSERT_TRUE(to->save_manager.import_checked(check).ok);
  EXPECT_EQ(to->pets.get_pet_count(), SaveLimits::MAX_PETS);
  to.run_frames(60);
  // The imported game has to fit under the size cap on written saves, or every later save would
  // fail and the progress made from here on would be lost.
  EXPECT_TRUE(to->save.save_game());
  EXPECT_FALSE(to->save.save_failing());
}

TEST(SaveManager, DamagedSnapshotsAreListedAsDamaged) {
  TestGame t(RngKind::seeded);
  start_like_the_app(t);
  make_progress(t, 40, "甲", 0);
  ASSERT_TRUE(t->save_manager.take_snapshot(SnapshotKind::automatic));
  // Gives the two snapshots different times, so that newest first is a definite order.
  t.clock->advance(5);
  ASSERT_TRUE(t->save_manager.take_snapshot(SnapshotKind::import));
  const auto list = t->save_manager.backups().list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kind, SnapshotKind::import);  // newest first
  const std::string good = read_text(list[1].path);
  // Cuts the older snapshot, the automatic one, in half, and leaves the newer one whole for
  // comparison.
  write_text(list[1].path, good.substr(0, good.size() / 2));

  // Every snapshot is read and checked for the list. A damaged one stays in it with a failed check
  // instead of vanishing.
  const auto entries = t->save_manager.list_snapshots();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0].check.ok);
  EXPECT_EQ(entries[0].check.summary.name, "甲");
  EXPECT_EQ(entries[0].check.summary.level, 40);
  EXPECT_FALSE(entries[1].check.ok);
  const std::string before = state_of(t.game());
  // Choosing the damaged entry all the same is refused before the running game is touched.
  EXPECT_FALSE(t->save_manager.restore_snapshot(entries[1].info.path).ok);
  EXPECT_EQ(state_of(t.game()), before);
}

TEST(SaveManager, AFailedSnapshotNeverBlocksTheGameButHoldsBackARestore) {
  TestGame t(RngKind::seeded);
  start_like_the_app(t);
  make_progress(t, 100, "乙", 0);
  ASSERT_TRUE(t->save_manager.take_snapshot(SnapshotKind::automatic));
  // The path is kept for its file name, as the folder is about to move.
  const std::string snap = t->save_manager.backups().list().front().path;
  // A file where the folder should be: nothing can be written into it any more.
  fs::rename(t->save_manager.backups().folder(), t.data_dir + "/moved");
  write_text(t->save_manager.backups().folder(), "not a folder");

  // A rebirth takes a snapshot first, and that now fails. The failure is only logged, as the game
  // must not stop for want of a backup.
  t->rebirth.perform_rebirth();
  t.run_frames(3);
  EXPECT_EQ(t->player.rebirth_count(), 1);  // the rebirth went ahead
  EXPECT_TRUE(std::any_of(t.log_lines.begin(), t.log_lines.end(), [](const std::string& l) {
    return l.starts_with("[SaveManager] 备份失败");
  }));

  const std::string before = state_of(t.game());
  // The old snapshot is whole in its new place, so its check passes. What is refused next is
  // therefore the missing backup and not the file.
  const ImportCheck check = t->save_manager.check_import_file(t.data_dir + "/moved/" +
                                                              fs::path(snap).filename().string());
  ASSERT_TRUE(check.ok) << check.reason;
  const SaveOutcome out = t->save_manager.import_checked(check);
  // Unlike a rebirth, an import replaces the entire game. Without a copy of the present one there
  // would be no way back, so it does not go ahead and the state stays as it was.
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(t.toast_texts().back(), "⚠️ 无法备份当前进度\n存档未改变");
  EXPECT_EQ(state_of(t.game()), before);
}

}  // namespace
}  // namespace idle::test
