// Saving and loading the whole game: every key, its default and load rule, the order of
// applying, the identity rule, auto-save and the loading frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "SaveTestSupport.h"
#include "core/save/SaveIntegrity.h"
#include "core/save/SaveJson.h"
#include "platform/Files.h"

namespace idle {
namespace {

using testing_support::read_text;
using testing_support::SaveRun;
using testing_support::TempDir;
using testing_support::write_text;

class SaveSystemTest : public ::testing::Test {
 protected:
  std::string save_file() const { return dir.file("save_data.json"); }
  void write_save(const std::string& json) { write_text(save_file(), json); }
  ordered_json read_save() const {
    ParsedSave p = parse_save_text(read_text(save_file()));
    EXPECT_TRUE(p.ok) << p.error;
    return p.value;
  }
  // The collected state without the clock.
  static ordered_json state_of(Game& g) {
    ordered_json s = g.save.collect_state();
    s.erase("save_time");
    return s;
  }
  TempDir dir;
};

// A hero far from the start values in every saved field.
void make_rich_state(Game& g) {
  PlayerData& p = g.player;
  HeroSetup(p).level = 57;
  HeroSetup(p).exp = 1234;
  HeroSetup(p).hp = 3000;
  HeroSetup(p).dungeon_drop_atk = 11;
  HeroSetup(p).dungeon_drop_def = 12;
  HeroSetup(p).dungeon_drop_hp = 13;
  HeroSetup(p).rebirth_count = 3;
  HeroSetup(p).rebirth_points = 8;
  HeroSetup(p).rebirth_attrs["atk"] = 4;
  HeroSetup(p).rebirth_attrs["boss_reduce"] = 2;
  HeroSetup(p).rebirth_attrs["jump_chance"] = 15;
  HeroSetup(p).rebirth_bonus_atk = 100;
  HeroSetup(p).rebirth_bonus_def = 50;
  HeroSetup(p).rebirth_bonus_hp = 1000;
  HeroSetup(p).rebirth_bonus_crit = 1.5;
  HeroSetup(p).rebirth_bonus_crit_dmg = 20;
  HeroSetup(p).reset_used_count = 1;
  HeroSetup(p).temper_attrs["aspd"] = 6;
  HeroSetup(p).temper_attrs["crit"] = 3;
  HeroSetup(p).recycle_points = 40;
  HeroSetup(p).recycle_used_count = 2;
  HeroSetup(p).recycle_attrs["recycle_hit"] = 25;
  HeroSetup(p).recycle_attrs["recycle_crit"] = 7;
  HeroSetup(p).auto_decompose_qualities["绿"] = true;
  HeroSetup(p).auto_decompose_qualities["紫"] = true;
  HeroSetup(p).auto_decompose_enabled = true;
  HeroSetup(p).tower_highest_floor = 33;
  HeroSetup(p).tower_today_scan_used = true;
  HeroSetup(p).tower_today_scan_used_count = 2;
  HeroSetup(p).tower_last_scan_date = "2026-12-29";
  HeroSetup(p).tower_total_scan_used_count = 5;
  HeroSetup(p).tower_reset_count = 1;
  HeroSetup(p).tower_level = 34;
  HeroSetup(p).vip_level = 2;
  HeroSetup(p).vip_total_recharge = 150;
  HeroSetup(p).auto_boss_end_time = -1;
  HeroSetup(p).diamond = 9876;
  HeroSetup(p).btn_auto_pressed = true;
  HeroSetup(p).btn_auto_decompose_pressed = true;
  HeroSetup(p).btn_auto_rebirth_pressed = true;
  HeroSetup(p).player_name = "小明🐉";
  HeroSetup(p).has_renamed = true;
  HeroSetup(p).player_id = 424242;
  p.recalc_stats();
  g.auto_battle.start();
  FoeSetup(g.monster).normal_level = 23;
  FoeSetup(g.monster).tower_level = 34;
  g.monster.spawn(23, false);
  g.progress.current_kills = 6;
  g.progress.needed_kills = 8;
  // A mixed warehouse: pieces with affixes (one worn, one enhanced), a divine piece, stacks.
  Warehouse& w = g.warehouse;
  w.add_item(test::piece("武器", "紫", 40, 11));
  w.add_item(test::piece("衣服", "金", 50, 12));
  w.add_item(test::divine(2, 57, 3));
  w.add_item(test::stones(120));
  w.add_item(test::stones(7, "白"));
  w.add_item(test::piece("项链", "红", 30, 13));
  w.get_item(1)->set("enhance_level", 6);
  w.get_item(5)->set("custom_key", ordered_json{{"z", 1}, {"a", {true, "x"}}});
  w.equip_item(0);
  w.equip_item(2);
  // Twelve pets; the first is worn and has grown to level 3.
  const char* qualities[] = {"紫", "红", "金", "神"};
  for (int i = 0; i < 12; ++i) g.pets.add_pet(qualities[i % 4], i == 5 ? "小白" : "");
  g.pets.add_pet_exp(600 + 1100 + 25);
  g.pets.equip_pet("pet_7");
  g.pets.equip_pet("pet_1");
}

TEST_F(SaveSystemTest, RoundTripGivesTheSameStateAndDerivedStats) {
  SaveRun a(dir.path.string());
  a.load();
  make_rich_state(a.g());
  ASSERT_TRUE(a.g().save.save_game());
  const ordered_json before = state_of(a.g());

  SaveRun b(dir.path.string(), /*seed=*/99);
  b.load();
  EXPECT_EQ(dump_sorted(state_of(b.g())), dump_sorted(before));
  const PlayerData& p = b.g().player;
  const PlayerData& q = a.g().player;
  EXPECT_EQ(p.atk(), q.atk());
  EXPECT_EQ(p.max_hp(), q.max_hp());
  EXPECT_DOUBLE_EQ(p.crit(), q.crit());
  EXPECT_DOUBLE_EQ(p.aspd(), q.aspd());
  EXPECT_EQ(p.hit(), q.hit());
  EXPECT_EQ(p.get_power(), q.get_power());
  EXPECT_EQ(b.g().monster.atk(), a.g().monster.atk());
  EXPECT_EQ(b.g().monster.max_hp(), a.g().monster.max_hp());
  EXPECT_TRUE(b.g().auto_battle.is_running);
  EXPECT_FALSE(b.g().save.pending_migration());
  ASSERT_EQ(b.g().warehouse.entries().size(), a.g().warehouse.entries().size());
  for (std::size_t i = 0; i < a.g().warehouse.entries().size(); ++i)
    EXPECT_EQ(dump_sorted(b.g().warehouse.entries()[i].json()),
              dump_sorted(a.g().warehouse.entries()[i].json()))
        << i;
  EXPECT_EQ(p.drop_atk(), q.drop_atk());
  // The pets, in identity-text order, with the worn one's bonus in the hero's stats.
  std::string order;
  for (const PetRecord& pet : b.g().pets.get_all_pets()) order += pet.id.substr(4) + " ";
  EXPECT_EQ(order, "1 10 11 12 2 3 4 5 6 7 8 9 ");
  const PetRecord* worn = b.g().pets.get_equipped_pet();
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->id, "pet_1");
  EXPECT_EQ(worn->level, 3);
  EXPECT_EQ(worn->exp, 25);
  EXPECT_EQ(*worn, *a.g().pets.get_equipped_pet());
  EXPECT_EQ(b.g().pets.get_pet("pet_6")->name, "小白");
  EXPECT_EQ(b.g().pets.pet_id_counter(), 12);
  EXPECT_EQ(p.drop_percent_atk(), q.drop_percent_atk());
  EXPECT_EQ(p.def(), q.def());

  // Saving again writes the same bytes but for the time (and so the checksum).
  ordered_json again = b.g().save.collect_state();
  ordered_json first = read_save();
  again.erase("save_time");
  first.erase("save_time");
  first.erase("save_checksum");
  EXPECT_EQ(dump_sorted(again), dump_sorted(first));

  // Identities are never reused after a reload.
  b.g().pets.add_pet("紫");
  EXPECT_NE(b.g().pets.get_pet("pet_13"), nullptr);
}

// The save's keys are declared once, in the services' tables: the owned-key list is
// exactly those keys, and the writer writes every one of them and nothing else (the
// checksum is the store's to write).
TEST_F(SaveSystemTest, TheWriterWritesExactlyTheOwnedKeys) {
  const std::vector<std::string_view>& owned = SaveSystem::owned_keys();
  std::set<std::string_view> unique(owned.begin(), owned.end());
  EXPECT_EQ(unique.size(), owned.size()) << "a key declared in two tables";
  EXPECT_TRUE(unique.count(CHECKSUM_KEY));

  SaveRun a(dir.path.string());
  a.load();
  make_rich_state(a.g());
  std::set<std::string_view> expected = unique;
  expected.erase(CHECKSUM_KEY);
  const ordered_json written = a.g().save.collect_state();
  std::set<std::string_view> keys;
  for (const auto& [k, _] : written.items()) keys.insert(k);
  EXPECT_EQ(keys, expected);
}

// Every key the writer writes is read back: a rich save with one key set back to a new
// game's value loads that value. The exceptions are written for other readers of the file
// and recomputed on load from their sources: the hero's derived attributes, the worn
// equipment's sums, the foe (it stands at its main-stage level), the statistics (their
// records rise to what the hero's state proves) and the achievements (reached again from
// what the counters prove).
TEST_F(SaveSystemTest, EveryWrittenKeyIsReadBack) {
  const std::set<std::string> recomputed = {
      "atk",      "def",     "max_hp",        "crit",       "crit_dmg",    "hit",
      "dodge",    "reduce",  "aspd",          "exp_rate",   "vampire",     "drop_atk",
      "drop_def", "drop_hp", "monster_level", "statistics", "achievements"};
  // Stamped by the writer itself: the version, and the time of writing.
  const std::set<std::string> stamped = {"save_version", "save_time"};
  SaveRun a(dir.path.string());
  a.load();
  make_rich_state(a.g());
  const ordered_json rich = a.g().save.collect_state();
  SaveRun fresh(dir.path.string());
  const ordered_json plain = fresh.g().save.collect_state();

  int differing = 0;
  for (const auto& [key, value] : rich.items()) {
    if (recomputed.count(key) || stamped.count(key)) continue;
    ASSERT_TRUE(plain.contains(key)) << key;
    if (plain[key] == value) continue;
    ++differing;
    ordered_json file = rich;
    file[key] = plain[key];
    SaveRun b(dir.path.string());
    b.g().save.apply_state(file);
    EXPECT_EQ(dump_sorted(b.g().save.collect_state()[key]), dump_sorted(plain[key])) << key;
    // And the rich value is what the rich file loads.
    SaveRun c(dir.path.string());
    c.g().save.apply_state(rich);
    EXPECT_EQ(dump_sorted(c.g().save.collect_state()[key]), dump_sorted(value)) << key;
  }
  EXPECT_GT(differing, 40) << "the rich state no longer differs from a new game";
}

// A game that was never given a data folder (a tool, a test) must not read or write a
// save in whatever folder it happens to run from.
TEST_F(SaveSystemTest, WithoutADataFolderNothingIsReadOrWritten) {
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path);
  write_save("{\"player_name\":\"别人\"}");
  {
    GameOptions o;
    o.echo_log = false;
    Game g(std::move(o));
    g.save.load_game();
    EXPECT_EQ(g.player.player_name(), "勇者");
    EXPECT_FALSE(g.save.save_game());
  }
  std::filesystem::current_path(here);
  EXPECT_EQ(read_text(save_file()), "{\"player_name\":\"别人\"}");
  EXPECT_FALSE(std::filesystem::exists(dir.file("save_data.json.bak")));
}

TEST_F(SaveSystemTest, FileIsCompactSortedAndVersioned) {
  SaveRun a(dir.path.string());
  a.load();
  HeroSetup(a.g().player).player_name = "勇者";
  ASSERT_TRUE(a.g().save.save_game());
  const std::string text = read_text(save_file());
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find(": "), std::string::npos);
  EXPECT_EQ(text.rfind("{\"achievements\":", 0), 0u);  // the smallest key
  const ordered_json v = read_save();
  EXPECT_EQ(v["save_version"], 7);
  EXPECT_DOUBLE_EQ(v["save_time"].get<double>(), 1'800'000'000.0);
  std::string prev;
  for (const auto& [k, _] : v.items()) {
    EXPECT_LT(prev, k);
    prev = k;
  }
  EXPECT_EQ(v["auto_decompose_qualities"].size(), 6u);
  EXPECT_EQ(v["rebirth_attrs"].size(), 12u);
  EXPECT_EQ(v["recycle_attrs"].size(), 10u);
  EXPECT_EQ(v["temper_attrs"].size(), 7u);
  EXPECT_EQ(v["pet_data"]["equipped_pet_id"], "");
}

TEST_F(SaveSystemTest, EmptyObjectLoadsEveryDefault) {
  SaveRun a(dir.path.string());
  // Start values that differ from the defaults, to see the defaults being applied.
  HeroSetup(a.g().player).diamond = 5;
  HeroSetup(a.g().player).player_name = "别人";
  a.g().progress.needed_kills = 3;
  write_save("{}");
  a.load();
  const PlayerData& p = a.g().player;
  EXPECT_EQ(p.level(), 1);
  EXPECT_EQ(p.exp(), 0);
  EXPECT_EQ(p.hp(), 200);
  EXPECT_EQ(p.max_hp(), 200);
  EXPECT_EQ(p.atk(), 50);
  EXPECT_EQ(p.def(), 10);
  EXPECT_DOUBLE_EQ(p.crit(), 2.0);
  EXPECT_EQ(p.crit_dmg(), 150);
  EXPECT_EQ(p.hit(), 100);
  EXPECT_DOUBLE_EQ(p.aspd(), 1.0);
  EXPECT_EQ(p.exp_rate(), 100);
  EXPECT_EQ(p.get_diamond(), 0);
  EXPECT_EQ(p.player_name(), "勇者");
  EXPECT_EQ(p.tower_level(), 1);
  EXPECT_EQ(p.rebirth_attrs().size(), 12u);
  EXPECT_EQ(p.recycle_attrs().size(), 10u);
  for (const auto& [q, on] : p.auto_decompose_qualities()) EXPECT_FALSE(on) << q;
  EXPECT_EQ(a.g().monster.level(), 1);
  EXPECT_EQ(a.g().progress.needed_kills, 10);
  EXPECT_EQ(a.g().progress.current_kills, 0);
  EXPECT_TRUE(a.g().save.archive_loaded);
  // No "save_version": migrated like version 0.
  EXPECT_TRUE(a.g().save.pending_migration());
}

TEST_F(SaveSystemTest, NewIdentityForAMissingOrZeroPlayerNumber) {
  for (const std::string json : {R"({"save_version":7})", R"({"save_version":7,"player_id":0})",
                                 R"({"save_version":7,"player_id":"x"})"}) {
    write_save(json);
    SaveRun a(dir.path.string(), 3);
    a.load();
    const std::int64_t id = a.g().player.player_id();
    EXPECT_GE(id, 100000) << json;
    EXPECT_LE(id, 999999) << json;
    ASSERT_TRUE(a.g().save.save_game());
    EXPECT_EQ(read_save()["player_id"], id) << json;
  }
  write_save(R"({"save_version":7,"player_id":123456.9})");
  SaveRun kept(dir.path.string());
  kept.load();
  EXPECT_EQ(kept.g().player.player_id(), 123456);
}

TEST_F(SaveSystemTest, AutoBattleFollowsOnlyASavedFlag) {
  struct Case {
    const char* json;
    bool running_before;
    bool running_after;
  };
  const Case cases[] = {
      {R"({"save_version":7})", true, true},
      {R"({"save_version":7})", false, false},
      {R"({"save_version":7,"auto_battle_enabled":true})", false, true},
      {R"({"save_version":7,"auto_battle_enabled":false})", true, false},
      {R"({"save_version":7,"auto_battle_enabled":1})", true, true},  // wrong kind: unchanged
  };
  for (const auto& c : cases) {
    write_save(c.json);
    SaveRun a(dir.path.string());
    if (c.running_before) a.g().auto_battle.start();
    a.load();
    EXPECT_EQ(a.g().auto_battle.is_running, c.running_after) << c.json;
  }
}

TEST_F(SaveSystemTest, AttributeRecordsFillTheirMissingKeys) {
  write_save(R"({"save_version":7,
    "rebirth_attrs":{"atk":2,"def":1,"hp":0,"hit":0,"dodge":0,"crit":0,"crit_dmg":0,"reduce":0,
                     "boss_reduce":1,"exp_rate":0,"aspd":0},
    "recycle_attrs":{"recycle_atk":3,"old_key":5},
    "temper_attrs":{"atk":4,"unknown":9}})");
  SaveRun a(dir.path.string());
  HeroSetup(a.g().player).temper_attrs["def"] = 2;  // not in the saved record: stays
  a.load();
  const PlayerData& p = a.g().player;
  EXPECT_EQ(p.rebirth_attrs().at("jump_chance"), 0);
  EXPECT_EQ(p.rebirth_attrs().at("atk"), 2);
  EXPECT_EQ(p.recycle_attrs().at("recycle_aspd"), 0);
  EXPECT_EQ(p.recycle_attrs().at("recycle_atk"), 3);
  EXPECT_EQ(p.recycle_attrs().at("old_key"), 5);  // extra saved keys stay
  EXPECT_EQ(p.recycle_attrs().size(), 11u);
  EXPECT_EQ(p.temper_attrs().at("atk"), 4);
  EXPECT_EQ(p.temper_attrs().at("def"), 2);
  EXPECT_EQ(p.temper_attrs().count("unknown"), 0u);
  // The loaded levels count in the derived stats: 50 + 2 x 200 rebirth + 4 x 200 temper
  // + 3 x 200 recycle.
  EXPECT_EQ(p.atk(), 50 + 400 + 800 + 600);
  EXPECT_EQ(a.g().progress.get_needed_kills(), 9);
}

TEST_F(SaveSystemTest, TowerSaveLoadsOutsideTheTowerAtTheNormalLevel) {
  write_save(R"({"save_version":7,"monster_level":120,"monster_is_boss":true,
                 "monster_normal_level":17,"monster_tower_level":120})");
  SaveRun a(dir.path.string());
  a.load();
  const MonsterData& m = a.g().monster;
  EXPECT_EQ(m.level(), 17);
  EXPECT_EQ(m.tower_level(), 120);
  EXPECT_EQ(m.normal_level(), 17);
  EXPECT_FALSE(a.g().tower.is_in_tower());
  // Stats follow the restored level (a boss flag restored as saved).
  EXPECT_EQ(m.atk(), (30 + 16 * 11) * 3 / 2);
  EXPECT_EQ(m.hp(), m.max_hp());

  write_save(R"({"save_version":7,"monster_level":9,"monster_normal_level":0})");
  SaveRun b(dir.path.string());
  b.load();
  EXPECT_EQ(b.g().monster.level(), 9);  // no normal level above 0: the saved level stands
}

TEST_F(SaveSystemTest, ProgressIsRestoredAndAnnounced) {
  write_save(R"({"save_version":7,"current_kills":10,"needed_kills":10,"is_boss_available":true})");
  SaveRun a(dir.path.string());
  std::vector<std::pair<std::int64_t, std::int64_t>> counts;
  int unlocked = 0;
  a.g().progress.kill_count_changed.connect(
      [&](std::int64_t c, std::int64_t n) { counts.emplace_back(c, n); });
  a.g().progress.boss_unlocked.connect([&] { ++unlocked; });
  int loaded = 0;
  a.g().save.data_loaded.connect([&] { ++loaded; });
  a.load();
  a.load();  // once per run
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0].first, 10);
  EXPECT_EQ(counts[0].second, 10);
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(a.g().progress.is_boss_available);
}

TEST_F(SaveSystemTest, HostileValuesTakeTheirDefaultAndTheRestLoads) {
  struct Case {
    const char* name;
    std::string json;  // value of "diamond"
    std::int64_t diamond;
  };
  const Case cases[] = {
      {"text", R"("999")", 0},
      {"array", "[1,2]", 0},
      {"record", R"({"a":1})", 0},
      {"null", "null", 0},
      {"bool", "true", 0},
      {"real", "12.9", 12},
      {"negative real", "-12.9", 0},  // a count of diamonds is never below 0
      {"1e400", "1e400", 0},
      {"beyond 64 bits", "123456789012345678901234567890", std::int64_t{1} << 53},
      {"beyond int64, within uint64", "18446744073709551615", std::int64_t{1} << 53},
      {"-1e300", "-1e300", 0},
      {"deep", std::string(100000, '[') + std::string(100000, ']'), 0},
      {"broken utf-8", "\"\xFF\"", 0},
  };
  for (const auto& c : cases) {
    write_save(R"({"save_version":7,"diamond":)" + c.json + R"(,"level":12,"player_name":"甲"})");
    SaveRun a(dir.path.string());
    a.load();
    EXPECT_EQ(a.g().save.loaded_from(), SaveStore::Source::main) << c.name;
    EXPECT_EQ(a.g().player.get_diamond(), c.diamond) << c.name;
    EXPECT_EQ(a.g().player.level(), 12) << c.name;
    EXPECT_EQ(a.g().player.player_name(), "甲") << c.name;
  }
}

TEST_F(SaveSystemTest, ExperienceStaysInsideTheLevelItBelongsTo) {
  const struct {
    const char* json;
    std::int64_t exp;
  } cases[] = {{"219", 219}, {"220", 219}, {"1e15", 219}, {"-40", 0}};
  for (const auto& c : cases) {
    write_save(std::string(R"({"save_version":7,"level":2,"exp":)") + c.json + "}");
    SaveRun a(dir.path.string());
    a.load();
    EXPECT_EQ(a.g().player.level(), 2) << c.json;
    EXPECT_EQ(a.g().player.exp(), c.exp) << c.json;
  }
}

TEST_F(SaveSystemTest, LevelsStayInsideTheRangeTheRulesCanCompute) {
  write_save(R"({"save_version":7,"level":-5,"monster_level":1e18,"monster_normal_level":1e18,
                 "vip_level":99,"rebirth_attrs":{"jump_chance":5000,"boss_reduce":50,"atk":-3}})");
  SaveRun a(dir.path.string());
  a.load();
  EXPECT_EQ(a.g().player.level(), 1);
  EXPECT_EQ(a.g().player.get_vip_level(), 5);
  EXPECT_EQ(a.g().player.rebirth_attrs().at("jump_chance"), 100);
  EXPECT_EQ(a.g().player.rebirth_attrs().at("boss_reduce"), 9);
  EXPECT_EQ(a.g().player.rebirth_attrs().at("atk"), 0);
  EXPECT_EQ(a.g().monster.level(), 10'000'000);
  EXPECT_GT(a.g().monster.max_hp(), 0);
  // The game runs on from there.
  a.g().start();
  a.run_seconds(3);
}

TEST_F(SaveSystemTest, UnknownKeysAndPetsRoundTripUntouched) {
  ordered_json pets = ordered_json::object();
  for (int i = 1; i <= 12; ++i) {
    pets["pet_" + std::to_string(i)] = {
        {"id", "pet_" + std::to_string(i)}, {"level", 3.0}, {"quality", "紫"}, {"atk_growth", 4}};
  }
  ordered_json file = {{"save_version", 7},
                       {"dungeon_progress", {{"b", 1}, {"a", ordered_json::array({1, 2.5})}}},
                       {"pet_data", {{"pets", pets}, {"pet_id_counter", 12}}}};
  write_save(file.dump());
  SaveRun a(dir.path.string());
  a.load();
  const ordered_json& box = a.g().player.get_pet_data();
  EXPECT_EQ(box["pet_id_counter"], 12);
  EXPECT_EQ(box["equipped_pet_id"], "");  // not in the file: as it was
  EXPECT_TRUE(box["pets"]["pet_3"]["level"].is_number_integer());
  EXPECT_EQ(box["pets"]["pet_3"]["level"], 3);
  ASSERT_TRUE(a.g().save.save_game());

  const ordered_json back = read_save();
  EXPECT_EQ(dump_sorted(back["dungeon_progress"]), dump_sorted(file["dungeon_progress"]));
  std::string order;
  for (const auto& [k, _] : back["pet_data"]["pets"].items()) order += k.substr(4) + " ";
  EXPECT_EQ(order, "1 10 11 12 2 3 4 5 6 7 8 9 ");
}

TEST_F(SaveSystemTest, WarehouseEntriesAreNormalisedAndBadOnesSkipped) {
  write_save(R"({"save_version":7,"warehouse_items":[
      {"name":"强化石","type":"材料","quality":"蓝","count":3.0,"stackable":true},
      "not a record",
      {"name":"洗练石","type":"材料","quality":"紫","count":-4,"stackable":true},
      {"name":"铁剑","type":"武器","quality":"白","level":5.9,"atk":12.7,"enhance_level":"x",
       "affixes":[{"attr":"atk","value":3.9,"is_percent":false},7]},
      {"name":"强化石","type":"材料","quality":"蓝","count":5,"stackable":true}]})");
  SaveRun a(dir.path.string());
  a.load();
  EXPECT_TRUE(a.g().save.pending_warehouse_items.empty());  // the warehouse always exists
  const auto& items = a.g().warehouse.entries();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0].json()["count"].is_number_integer());
  EXPECT_EQ(items[0].count(), 8);  // 3.0 loads as 3, and the later 5 merges into it
  EXPECT_EQ(items[1].json()["level"], 5);
  EXPECT_EQ(items[1].json()["atk"], 12);
  EXPECT_FALSE(items[1].has("enhance_level"));
  EXPECT_EQ(items[1].affixes().at(0).value, 3);
  EXPECT_TRUE(a.logged("跳过 2 个"));
}

TEST_F(SaveSystemTest, TwoSavedStacksOfOneStoneLoadAsOne) {
  write_save(R"({"save_version":7,"warehouse_items":[
      {"name":"强化石","type":"材料","quality":"蓝","count":10,"stackable":true,"max_stack":999999},
      {"name":"强化石","type":"材料","quality":"蓝","count":5,"stackable":true,"max_stack":999999}]})");
  SaveRun a(dir.path.string());
  a.load();
  ASSERT_EQ(a.g().warehouse.entries().size(), 1u);
  EXPECT_EQ(a.g().warehouse.entries()[0].count(), 15);
}

// A version-6 file: the white stone is corrected 0.5 s and two frames after loading, the
// game saves and says so; the two stacks merge at the next start.
TEST_F(SaveSystemTest, OldFileIsMigratedHalfASecondAndTwoFramesAfterLoading) {
  write_save(R"({"save_version":6,"warehouse_items":[
      {"name":"强化石","type":"材料","quality":"白","count":4,"stackable":true},
      {"name":"强化石","type":"材料","quality":"蓝","count":6,"stackable":true}]})");
  SaveRun a(dir.path.string());
  a.load();
  ASSERT_TRUE(a.g().save.pending_migration());
  ASSERT_EQ(a.g().warehouse.entries().size(), 2u);
  EXPECT_EQ(a.g().warehouse.entries()[0].quality(), "白");

  // Nothing else waits for frames here: the migration is the first to, once its timer fired.
  int frames = 0;
  while (a.g().scheduler.pending_frame_waiters() == 0 && frames < 120) {
    a.run_seconds(1.0 / 60.0);
    ++frames;
  }
  EXPECT_GE(a.g().scheduler.now(), 0.5 - 1e-9);
  EXPECT_LE(a.g().scheduler.now(), 0.5 + 1.5 / 60.0);
  EXPECT_EQ(a.g().warehouse.entries()[0].quality(), "白");
  a.run_seconds(1.0 / 60.0);
  EXPECT_EQ(a.g().warehouse.entries()[0].quality(), "白");
  a.run_seconds(1.0 / 60.0);
  EXPECT_EQ(a.g().warehouse.entries()[0].quality(), "蓝");
  EXPECT_EQ(a.g().warehouse.entries().size(), 2u);  // not merged by the migration
  EXPECT_FALSE(a.g().save.pending_migration());
  ASSERT_FALSE(a.g().toasts.history().empty());
  EXPECT_EQ(a.g().toasts.history().back().text, "数据已修复\n修正 1 个物品品级");
  EXPECT_EQ(a.g().toasts.history().back().color, ToastSystem::SUCCESS);
  const ordered_json saved = read_save();
  EXPECT_EQ(saved["save_version"], 7);
  EXPECT_EQ(saved["warehouse_items"][0]["quality"], "蓝");

  SaveRun b(dir.path.string());
  b.load();
  EXPECT_FALSE(b.g().save.pending_migration());
  ASSERT_EQ(b.g().warehouse.entries().size(), 1u);
  EXPECT_EQ(b.g().warehouse.entries()[0].count(), 10);
}

TEST_F(SaveSystemTest, MigrationWithNothingToCorrectStaysQuiet) {
  write_save(R"({"save_version":3,"warehouse_items":[
      {"name":"锻体石","type":"材料","quality":"紫","count":2,"stackable":true}]})");
  SaveRun a(dir.path.string());
  a.load();
  a.run_seconds(1);
  EXPECT_FALSE(a.g().save.pending_migration());
  EXPECT_TRUE(a.g().toasts.history().empty());
  EXPECT_FALSE(std::filesystem::exists(save_file() + ".bak"));  // no save was made
}

TEST_F(SaveSystemTest, LoadingRunsAtTheEndOfTheFirstFrameAndAutoSaveEveryTenSeconds) {
  write_save(R"({"save_version":7,"diamond":77})");
  SaveRun a(dir.path.string());
  a.g().save.start();
  EXPECT_FALSE(a.g().save.archive_loaded);
  a.run_seconds(1.0 / 60.0);
  EXPECT_TRUE(a.g().save.archive_loaded);
  EXPECT_EQ(a.g().player.get_diamond(), 77);

  HeroSetup(a.g().player).diamond = 78;
  a.run_seconds(9.9);
  EXPECT_EQ(read_save()["diamond"], 77);
  a.run_seconds(0.2);
  EXPECT_EQ(read_save()["diamond"], 78);
  HeroSetup(a.g().player).diamond = 79;
  a.run_seconds(10);
  EXPECT_EQ(read_save()["diamond"], 79);

  a.g().save.stop_auto_save();
  HeroSetup(a.g().player).diamond = 80;
  a.run_seconds(20);
  EXPECT_EQ(read_save()["diamond"], 79);
}

TEST_F(SaveSystemTest, FailedSaveIsLoggedAndTheNextSaveRetries) {
  SaveRun a(dir.path.string());
  a.load();
  ASSERT_TRUE(a.g().save.save_game());
  const std::string before = read_text(save_file());
  std::filesystem::create_directory(temp_path(save_file()));  // blocks the temp file
  HeroSetup(a.g().player).diamond = 5;
  EXPECT_FALSE(a.g().save.save_game());
  EXPECT_TRUE(a.logged("[SaveSystem] 保存失败"));
  EXPECT_EQ(read_text(save_file()), before);
  std::filesystem::remove(temp_path(save_file()));
  a.g().save.start_auto_save();
  a.run_seconds(10.05);
  EXPECT_EQ(read_save()["diamond"], 5);
}

TEST_F(SaveSystemTest, DamagedFileFallsBackToTheBackupThenToDefaults) {
  SaveRun a(dir.path.string());
  a.load();
  HeroSetup(a.g().player).diamond = 1;
  ASSERT_TRUE(a.g().save.save_game());
  HeroSetup(a.g().player).diamond = 2;
  ASSERT_TRUE(a.g().save.save_game());  // the backup now holds diamond 1
  const std::string good = read_text(save_file());
  write_text(save_file(), good.substr(0, good.size() / 2));

  SaveRun b(dir.path.string());
  b.load();
  EXPECT_EQ(b.g().save.loaded_from(), SaveStore::Source::backup);
  EXPECT_EQ(b.g().player.get_diamond(), 1);
  EXPECT_TRUE(b.logged("save_data.json.corrupt-"));

  std::filesystem::remove(b.g().save.backup_path());
  write_text(save_file(), "\x01\x02garbage");
  SaveRun c(dir.path.string());
  c.load();
  EXPECT_EQ(c.g().save.loaded_from(), SaveStore::Source::none);
  EXPECT_EQ(c.g().player.get_diamond(), 0);
  EXPECT_TRUE(c.g().save.archive_loaded);
}

// Where to cut a save's text. An optimised build cuts at every byte. Under the sanitizers,
// where every load is many times dearer, only the cuts a JSON reader can tell apart: on
// both sides of every bracket, colon, comma, quote and backslash, and in each run of other
// characters (digits, letters, the bytes of a Chinese name) one byte in and one byte
// before its end, which also cuts a multi-byte character in two.
std::vector<std::size_t> truncation_points(const std::string& text) {
  std::vector<std::size_t> cuts;
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
  constexpr int single = 256;  // each of these characters is a run of its own
  const auto kind = [](char c) -> int {
    if (std::string_view("{}[]:,\"\\").find(c) != std::string_view::npos)
      return single + static_cast<unsigned char>(c);
    if (c >= '0' && c <= '9') return 1;
    return static_cast<unsigned char>(c) >= 0x80 ? 2 : 0;
  };
  std::size_t run = 0;  // where the current run of one kind began
  for (std::size_t n = 0; n <= text.size(); ++n) {
    const bool boundary =
        n == 0 || n == text.size() || kind(text[n]) >= single || kind(text[n - 1]) != kind(text[n]);
    if (!boundary) continue;
    if (n > run + 1) cuts.push_back(run + 1);
    if (n > run + 2) cuts.push_back(n - 1);
    cuts.push_back(n);
    run = n;
  }
#else
  for (std::size_t n = 0; n <= text.size(); ++n) cuts.push_back(n);
#endif
  return cuts;
}

// A real save cut short: each prefix either loads (only the whole file) or gives the
// defaults with the file set aside; nothing crashes.
TEST_F(SaveSystemTest, TruncatedSaveAtEveryByteNeverCrashes) {
  std::string full;
  {
    SaveRun a(dir.path.string());
    a.load();
    make_rich_state(a.g());
    ASSERT_TRUE(a.g().save.save_game());
    full = read_text(save_file());
  }
  std::filesystem::remove(dir.file("save_data.json.bak"));
  const std::vector<std::size_t> cuts = truncation_points(full);
  ASSERT_EQ(cuts.back(), full.size());
  for (const std::size_t n : cuts) {
    write_text(save_file(), full.substr(0, n));
    SaveRun r(dir.path.string());
    r.load();
    if (n == full.size()) {
      EXPECT_EQ(r.g().save.loaded_from(), SaveStore::Source::main);
      EXPECT_EQ(r.g().player.level(), 57);
    } else {
      ASSERT_EQ(r.g().save.loaded_from(), SaveStore::Source::none) << n;
      EXPECT_EQ(r.g().player.level(), 1);
      EXPECT_FALSE(std::filesystem::exists(save_file())) << n;  // set aside
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().filename() != "save_data.json") std::filesystem::remove(e.path());
  }
}

}  // namespace
}  // namespace idle

namespace idle {
namespace {

// A save with more entries than the warehouse has slots (an older game's, an import): none
// is lost. The extras stay in the file and move into the first slots that free up, and the
// player is told once.
TEST_F(SaveSystemTest, EntriesBeyondTheSlotsWaitInTheSaveAndFillFreedSlots) {
  ordered_json save = ordered_json::object();
  save["save_version"] = 7;
  ordered_json& list = save["warehouse_items"] = ordered_json::array();
  for (int i = 0; i < 80; ++i) list.push_back(test::piece("武器", "白", 1 + i).json());
  write_save(dump_sorted(save));

  SaveRun a(dir.path.string());
  a.load();
  Game& g = a.g();
  EXPECT_EQ(g.warehouse.get_item_count(), 60);
  EXPECT_EQ(g.save.waiting_warehouse_items().size(), 20u);
  int told = 0;
  for (const auto& t : g.toasts.history())
    told += t.text == "仓库已满，20 件物品暂存，腾出空位后自动放入";
  EXPECT_EQ(told, 1);
  g.start();
  a.run_seconds(10.5);  // an auto-save
  EXPECT_EQ(read_save()["warehouse_items"].size(), 80u);

  // Three slots free up: the next three waiting entries, in their saved order, take them.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(g.warehouse.remove_item(0));
  EXPECT_EQ(g.warehouse.get_item_count(), 60);
  EXPECT_EQ(g.save.waiting_warehouse_items().size(), 17u);
  EXPECT_EQ(g.warehouse.entries().back().level(), 63);
  ASSERT_TRUE(g.save.save_game());
  const ordered_json back = read_save()["warehouse_items"];
  ASSERT_EQ(back.size(), 77u);
  EXPECT_EQ(back[60]["level"], 64);  // the waiting ones follow the warehouse in the file

  // The next start holds the same 77, and says so once more.
  SaveRun b(dir.path.string());
  b.load();
  EXPECT_EQ(b.g().warehouse.get_item_count(), 60);
  EXPECT_EQ(b.g().save.waiting_warehouse_items().size(), 17u);
}

// Keys the game does not know inside a warehouse record are kept up to a budget; beyond it
// they are dropped at load, with a log line, and the file shrinks back.
TEST_F(SaveSystemTest, UnknownKeysInARecordAreKeptWithinTheirBudget) {
  ordered_json save = ordered_json::object();
  save["save_version"] = 7;
  ordered_json small = test::piece("武器", "白", 3).json();
  small["newer_game_note"] = "kept";
  ordered_json big = test::piece("衣服", "白", 4).json();
  big["a_small_note"] = "kept too";
  big["huge_blob"] = std::string(64 * 1024, 'x');
  save["warehouse_items"] = ordered_json::array({small, big});
  write_save(dump_sorted(save));

  SaveRun a(dir.path.string());
  a.load();
  EXPECT_TRUE(a.logged("[SaveSystem] 仓库条目中丢弃 1 个未知的键（每条最多保留 1024 字节）"));
  ASSERT_TRUE(a.g().save.save_game());
  const ordered_json back = read_save()["warehouse_items"];
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]["newer_game_note"], "kept");
  EXPECT_EQ(back[1]["a_small_note"], "kept too");
  EXPECT_FALSE(back[1].contains("huge_blob"));
  EXPECT_LT(read_text(save_file()).size(), 8u * 1024u);
}

}  // namespace
}  // namespace idle
