// What keeps the save from losing progress: the checksum that finds silent damage, the
// fallback on the backup, bounds on every loaded number that drives a loop, the size cap
// on what is written, and telling the player when saving fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "HeroSetup.h"
#include "SaveTestSupport.h"
#include "core/save/SaveIntegrity.h"
#include "core/save/SaveJson.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace idle {
namespace {

using testing_support::read_text;
using testing_support::SaveRun;
using testing_support::TempDir;
using testing_support::write_text;

class SaveGuardTest : public ::testing::Test {
 protected:
  std::string main_file() const { return dir.file("save_data.json"); }
  std::string bak_file() const { return dir.file("save_data.json.bak"); }
  // A played game at `level` with some warehouse entries, saved through the game.
  std::string saved_game(std::int64_t level, std::int64_t diamond = 77) {
    SaveRun a(dir.path.string());
    a.load();
    a.g().start();
    a.run_seconds(30);
    HeroSetup(a.g().player).level = level;
    HeroSetup(a.g().player).exp = 0;
    HeroSetup(a.g().player).diamond = diamond;
    EXPECT_TRUE(a.g().save.save_game());
    return read_text(main_file());
  }
  std::vector<std::string> files_with(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path))
      if (e.path().filename().string().find(part) != std::string::npos)
        out.push_back(e.path().string());
    return out;
  }
  TempDir dir;
};

TEST(SaveIntegrity, TheStampSitsWhereTheSortedWriterPutsItAndVerifies) {
  const ordered_json cases[] = {
      ordered_json::object(),
      {{"a", 1}},
      {{"zz", 1}},
      {{"level", 3}, {"save_time", 1.5}, {"save_version", 7}, {"warehouse_items", {1, 2}}},
      {{"save_checksum", "stale"}, {"level", 3}},
  };
  for (const ordered_json& c : cases) {
    const std::string text = stamp_save_text(c);
    ordered_json with = c;
    with.erase(std::string(CHECKSUM_KEY));
    with[std::string(CHECKSUM_KEY)] = save_checksum(dump_sorted_without(c, CHECKSUM_KEY));
    EXPECT_EQ(text, dump_sorted(with)) << text;
    const CheckedSave back = read_save_text(text);
    ASSERT_TRUE(back.ok) << text;
    EXPECT_EQ(back.check, SaveCheck::verified);
    EXPECT_FALSE(back.value.contains(std::string(CHECKSUM_KEY)));
  }
  EXPECT_EQ(read_save_text(R"({"level":3})").check, SaveCheck::unstamped);
  // A hit on the key's own name: the content still matches the checksum it carries.
  std::string hit = stamp_save_text({{"level", 3}});
  hit[hit.find("save_checksum") + 2] = 'X';
  const CheckedSave misnamed = read_save_text(hit);
  ASSERT_TRUE(misnamed.ok);
  EXPECT_EQ(misnamed.check, SaveCheck::verified);
  EXPECT_TRUE(misnamed.repaired);
  EXPECT_EQ(dump_sorted(misnamed.value), R"({"level":3})");
  EXPECT_FALSE(read_save_text(R"({"level":3,"save_checksum":12})").ok);
}

// Every one-byte change of a real save is caught, or leaves the same content.
TEST_F(SaveGuardTest, EveryOneByteChangeOfARealSaveIsCaught) {
  const std::string good = saved_game(48);
  const CheckedSave original = read_save_text(good);
  ASSERT_TRUE(original.ok);
  ASSERT_EQ(original.check, SaveCheck::verified);
  const std::string original_text = dump_sorted(original.value);
  std::size_t caught = 0;
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (const unsigned char with : {static_cast<unsigned char>(good[i] ^ (1u << (i % 8))),
                                     static_cast<unsigned char>(0xE7)}) {
      if (static_cast<char>(with) == good[i]) continue;
      std::string bad = good;
      bad[i] = static_cast<char>(with);
      const CheckedSave r = read_save_text(bad);
      if (!r.ok) {
        ++caught;
        continue;
      }
      // Only a change that leaves the content as it was loads: one in the checksum's own
      // key name (found by its value), or a real's last digit that reads as the same
      // number.
      EXPECT_EQ(dump_sorted(r.value), original_text) << "byte " << i;
    }
  }
  EXPECT_GT(caught, good.size());
}

// Each way the main file can be lost or damaged falls back on the backup; a file
// without a checksum loads as it is.
TEST_F(SaveGuardTest, DamagedOrMissingMainFileLoadsTheBackup) {
  const auto replace_at = [](std::string text, const std::string& key, std::size_t offset,
                             char with) {
    const std::size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    text[at + offset] = with;
    return text;
  };
  // Sets the byte `offset` bytes into the first `key` of the saved text.
  const auto set_byte = [&](std::string key, std::size_t offset, char with) {
    return [&, key, offset, with](const std::string& text) {
      write_text(main_file(), replace_at(text, key, offset, with));
    };
  };
  const struct Case {
    const char* name;
    std::function<void(const std::string& text)> damage;
    std::int64_t level;  // 30: the backup loaded, 31: the main file loaded
  } cases[] = {
      {"missing", [&](const std::string&) { fs::remove(main_file()); }, 30},
      {"dangling link",
       [&](const std::string&) {
         fs::remove(main_file());
         fs::create_symlink(dir.file("gone"), main_file());
       },
       30},
      {"a byte of \"level\" set to 0xE7", set_byte("\"level\":", 3, '\xE7'), 30},
      {"a digit of the diamonds", set_byte("\"diamond\":77", 11, '8'), 30},
      {"a byte of \"warehouse_items\"", set_byte("\"warehouse_items\"", 5, '\xE7'), 30},
      {"checksum that is not text",
       [&](const std::string& text) {
         ordered_json j = ordered_json::parse(text);
         j[std::string(CHECKSUM_KEY)] = 123;
         write_text(main_file(), j.dump());
       },
       30},
      {"checksum removed by hand",
       [&](const std::string& text) {
         ordered_json j = ordered_json::parse(text);
         j.erase(std::string(CHECKSUM_KEY));
         write_text(main_file(), j.dump());
       },
       31},
  };
  for (const Case& c : cases) {
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove(e.path());
    saved_game(30);
    const std::string text = saved_game(31);  // the backup now holds level 30
    c.damage(text);

    SaveRun a(dir.path.string());
    a.load();
    EXPECT_EQ(a.g().player.level(), c.level) << c.name;
    EXPECT_EQ(a.g().save.loaded_from(),
              c.level == 30 ? SaveStore::Source::backup : SaveStore::Source::main)
        << c.name;
    if (c.level == 30) {
      EXPECT_TRUE(a.logged("已从备份")) << c.name;
    }
    // Two starts that only load and save keep the game, in the file and the backup.
    ASSERT_TRUE(a.g().save.save_game());
    SaveRun b(dir.path.string());
    b.load();
    ASSERT_TRUE(b.g().save.save_game());
    EXPECT_EQ(b.g().player.level(), c.level) << c.name;
    EXPECT_EQ(read_save_text(read_text(bak_file())).value["level"], c.level) << c.name;
  }
}

// With no usable backup, a file whose only fault is its checksum is still the best game
// left: it loads (kept aside as found, too) rather than a new game starting.
TEST_F(SaveGuardTest, AChecksumFailureWithoutABackupLoadsAsALastResort) {
  std::string text = saved_game(31, 500);
  fs::remove(bak_file());
  text.replace(text.find("\"diamond\":500"), 13, "\"diamond\":600");
  write_text(main_file(), text);
  SaveRun a(dir.path.string());
  a.load();
  EXPECT_EQ(a.g().player.level(), 31);
  EXPECT_EQ(a.g().player.get_diamond(), 600);
  EXPECT_FALSE(a.g().save.loaded_cleanly());
  EXPECT_EQ(files_with(".corrupt-").size(), 1u);
  EXPECT_TRUE(a.logged("载入校验未通过的存档"));
}

// A file that needed repairs is played on, but the backup it found is kept: first left
// in place, then set aside under its own time instead of being replaced.
TEST_F(SaveGuardTest, ARepairedLoadKeepsTheBackup) {
  saved_game(30);
  std::string text = saved_game(31);
  ordered_json j = ordered_json::parse(text);
  j.erase(std::string(CHECKSUM_KEY));
  j["tower_highest_floor"] = 5000;  // beyond the tower
  write_text(main_file(), j.dump());
  const std::string backup = read_text(bak_file());

  SaveRun a(dir.path.string());
  a.load();
  EXPECT_FALSE(a.g().save.loaded_cleanly());
  EXPECT_TRUE(a.logged("tower_highest_floor"));
  ASSERT_TRUE(a.g().save.save_game());
  EXPECT_EQ(read_text(bak_file()), backup);
  ASSERT_TRUE(a.g().save.save_game());
  const auto kept = files_with(".bak-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_text(kept[0]), backup);
}

// Every loaded number that drives a loop of the rules is held within what the game can
// reach; the file counts as repaired, and the game plays on at once.
TEST_F(SaveGuardTest, LoopDrivingNumbersAreBoundedWhenLoaded) {
  const std::string pet = R"({"pet_data":{"equipped_pet_id":"pet_1","pets":{"pet_1":{
      "id":"pet_1","quality":"紫","level":2,"exp":9007199254740992,"aspd":9007199254740992,
      "exp_rate":9007199254740992}}}})";
  const struct Case {
    const char* name;
    std::string json;  // merged into a level-50 save
    std::function<std::int64_t(Game&)> read;
    std::int64_t want;
  } cases[] = {
      {"pet experience", pet, [](Game& g) { return g.pets.get_pet("pet_1")->exp; },
       PetSystem::get_pet_exp_needed(2) - 1},
      {"pet speed", pet, [](Game& g) { return g.pets.get_pet("pet_1")->aspd; }, 50},
      {"pet experience rate", pet, [](Game& g) { return g.pets.get_pet("pet_1")->exp_rate; }, 50},
      {"tower record", R"({"tower_highest_floor":10000000})",
       [](Game& g) { return g.tower.highest_floor(); }, 1000},
      {"tower level", R"({"tower_level":1e15})", [](Game& g) { return g.player.tower_level(); },
       10'000'000},
      {"stack above its max_stack",
       R"({"warehouse_items":[{"name":"锻体石","quality":"紫","count":5000761,"max_stack":999999}]})",
       [](Game& g) { return g.warehouse.entries().at(0).count(); }, 999999},
      {"max_stack beyond the warehouse's",
       R"({"warehouse_items":[{"name":"强化石","quality":"蓝","count":9e15,"max_stack":9e15,"stackable":true}]})",
       [](Game& g) { return g.warehouse.entries().at(0).count(); }, 999999},
      {"negative diamonds", R"({"diamond":-5})", [](Game& g) { return g.player.get_diamond(); }, 0},
      {"negative recharge total", R"({"vip_total_recharge":-100})",
       [](Game& g) { return g.player.get_vip_total_recharge(); }, 0},
      {"negative kill count", R"({"current_kills":-3})",
       [](Game& g) { return g.progress.current_kills; }, 0},
      {"negative rebirth count", R"({"rebirth_count":-1})",
       [](Game& g) { return g.player.rebirth_count(); }, 0},
      {"negative recycle points", R"({"recycle_points":-1})",
       [](Game& g) { return g.player.recycle_points(); }, 0},
      {"rebirth speed above its cap", R"({"rebirth_attrs":{"aspd":1000000000}})",
       [](Game& g) { return g.player.rebirth_attrs().at("aspd"); }, 10},
      {"rebirth experience above its cap", R"({"rebirth_attrs":{"exp_rate":1000000000}})",
       [](Game& g) { return g.player.rebirth_attrs().at("exp_rate"); }, 20},
      {"temper speed above its cap", R"({"temper_attrs":{"aspd":1000000}})",
       [](Game& g) { return g.player.temper_attrs().at("aspd"); }, 50},
      {"recycle experience above its cap", R"({"recycle_attrs":{"recycle_exp_rate":1000000}})",
       [](Game& g) { return g.player.recycle_attrs().at("recycle_exp_rate"); }, 100},
  };
  for (const Case& c : cases) {
    ordered_json file = {{"save_version", 7}, {"level", 50}};
    file.update(ordered_json::parse(c.json));
    write_text(main_file(), file.dump());
    SaveRun a(dir.path.string());
    a.load();
    EXPECT_EQ(c.read(a.g()), c.want) << c.name;
    EXPECT_FALSE(a.g().save.load_repairs().empty()) << c.name;
    EXPECT_FALSE(a.g().save.loaded_cleanly()) << c.name;
    // Kills, a tower sweep and a rebirth check run at once, without hanging.
    a.g().start();
    a.run_seconds(5);
    a.g().tower.scan_tower();
    EXPECT_LE(a.g().warehouse.get_item_count_by_name("锻体石"), 999999 * 60) << c.name;
  }
  // A file the game wrote itself needs no repair.
  saved_game(40);
  SaveRun clean(dir.path.string());
  clean.load();
  EXPECT_TRUE(clean.g().save.load_repairs().empty());
  EXPECT_TRUE(clean.g().save.loaded_cleanly());
}

// A file near the load cap plus what the game adds is never written past the cap: the
// unknown keys beyond their budget go, the game's own state stays.
TEST_F(SaveGuardTest, TheGameNeverWritesAFileItsLoaderWouldRefuse) {
  ordered_json file = ordered_json::parse(saved_game(48));
  file.erase(std::string(CHECKSUM_KEY));
  file["from_a_newer_game"] = std::string(MAX_SAVE_BYTES - 200'000, 'x');
  write_text(main_file(), file.dump());
  ASSERT_LE(fs::file_size(main_file()), MAX_SAVE_BYTES);

  SaveRun a(dir.path.string());
  a.load();
  EXPECT_EQ(a.g().player.level(), 48);
  EXPECT_TRUE(a.logged("丢弃 1 个未知的存档键"));
  for (int i = 0; i < 3; ++i) a.g().pets.add_pet("神");
  ASSERT_TRUE(a.g().save.save_game());
  EXPECT_LT(fs::file_size(main_file()), 1'000'000u);
  SaveRun b(dir.path.string());
  b.load();
  EXPECT_EQ(b.g().player.level(), 48);
  EXPECT_EQ(b.g().pets.get_all_pets().size(), 3u);

  // State of the game's own beyond the cap: the good file stays as it was.
  const std::string before = read_text(main_file());
  HeroSetup(b.g().player).player_name = std::string(MAX_SAVE_BYTES, 'a');
  EXPECT_FALSE(b.g().save.save_game());
  EXPECT_EQ(read_text(main_file()), before);
  EXPECT_EQ(b.g().messages.lines().back().text, "⚠️ 存档失败：存档过大");
}

// The player hears of a failing save once per streak, with the reason, and once more
// when saving works again.
TEST_F(SaveGuardTest, FailedSavesAreToldOncePerStreak) {
  SaveRun a(dir.path.string());
  a.load();
  ASSERT_TRUE(a.g().save.save_game());
  const auto lines_with = [&](const std::string& text) {
    int n = 0;
    for (const auto& l : a.g().messages.lines()) n += l.text == text;
    return n;
  };
  const auto toasts_with = [&](const std::string& text) {
    int n = 0;
    for (const auto& t : a.g().toasts.history()) n += t.text.rfind(text, 0) == 0;
    return n;
  };

  // A full disk: the temp file is the kernel's always-full device.
  fs::create_symlink("/dev/full", temp_path(main_file()));
  EXPECT_FALSE(a.g().save.save_game());
  EXPECT_TRUE(a.g().save.save_failing());
  EXPECT_EQ(lines_with("⚠️ 存档失败：磁盘空间不足"), 1);
  EXPECT_EQ(a.g().messages.lines().back().color, ToastSystem::ERROR);
  EXPECT_EQ(toasts_with("⚠️ 存档失败：磁盘空间不足"), 1);
  // The failure goes on (now something else blocks the temp file): no second word.
  fs::create_directory(temp_path(main_file()));
  EXPECT_FALSE(a.g().save.save_game());
  EXPECT_FALSE(a.g().save.save_game());
  EXPECT_EQ(a.g().messages.lines().size(), 1u);
  EXPECT_EQ(a.g().toasts.shown_count(), 1u);

  fs::remove(temp_path(main_file()));
  ASSERT_TRUE(a.g().save.save_game());
  ASSERT_TRUE(a.g().save.save_game());
  EXPECT_FALSE(a.g().save.save_failing());
  EXPECT_EQ(lines_with("✅ 存档已恢复正常"), 1);
  EXPECT_EQ(toasts_with("✅ 存档已恢复正常"), 1);

  // A new streak is told again.
  fs::create_directory(temp_path(main_file()));
  EXPECT_FALSE(a.g().save.save_game());
  EXPECT_EQ(lines_with("⚠️ 存档失败：无法写入存档文件"), 1);
}

}  // namespace
}  // namespace idle
