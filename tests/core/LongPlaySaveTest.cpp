// Months of play, compressed: an engaged player with every automation on uses every system
// (dungeon, tower climbs, sweeps and resets, pets, divine pieces, tempering, recycling,
// rebirth points) through more than a hundred rebirths, and the game is closed and
// started again all along. Every start must read back exactly what the last one wrote,
// with nothing repaired and no backup set aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "SaveTestSupport.h"
#include "core/items/ItemActions.h"
#include "core/items/Shop.h"
#include "core/save/SaveIntegrity.h"
#include "core/save/SaveJson.h"

namespace idle {
namespace {

namespace fs = std::filesystem;
using testing_support::read_text;
using testing_support::SaveRun;
using testing_support::TempDir;

// A file's state without what a write stamps on it (the time, the checksum).
ordered_json state_of_file(const std::string& path) {
  ParsedSave p = parse_save_text(read_text(path));
  EXPECT_TRUE(p.ok) << p.error;
  p.value.erase("save_time");
  p.value.erase(std::string(CHECKSUM_KEY));
  return p.value;
}

ordered_json state_of_game(Game& g) {
  ordered_json s = g.save.collect_state();
  s.erase("save_time");
  return s;
}

// The first key path where two states differ, for a readable failure.
std::string first_difference(const ordered_json& a, const ordered_json& b,
                             const std::string& at = "") {
  if (a.is_number() && b.is_number())
    return a == b ? std::string() : at + ": " + a.dump() + " -> " + b.dump();
  if (a.type() != b.type()) return at + " (kind)";
  if (a.is_object()) {
    for (const auto& [k, v] : a.items()) {
      if (!b.contains(k)) return at + "." + k + " (lost)";
      if (auto d = first_difference(v, b[k], at + "." + k); !d.empty()) return d;
    }
    for (const auto& [k, v] : b.items())
      if (!a.contains(k)) return at + "." + k + " (added)";
    return {};
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return at + " (length)";
    for (std::size_t i = 0; i < a.size(); ++i)
      if (auto d = first_difference(a[i], b[i], at + "[" + std::to_string(i) + "]"); !d.empty())
        return d;
    return {};
  }
  return a == b ? std::string() : at + ": " + a.dump() + " -> " + b.dump();
}

class LongPlay {
 public:
  LongPlay() { start(); }

  Game& g() { return run_->g(); }
  PlayerData& hero() { return g().player; }

  // The game is closed (a save) and started again from its folder, as the window does.
  void restart(const std::string& why) {
    ASSERT_TRUE(g().save.save_game()) << why;
    const ordered_json written = state_of_file(g().save.data_dir() + "/save_data.json");
    now_ = run_->clock->now();
    start(&loaded_);
    SCOPED_TRACE(why);
    for (const std::string& line : run_->logs) {
      EXPECT_EQ(line.find("处数值已修正"), std::string::npos) << line;
      EXPECT_EQ(line.find("保留为"), std::string::npos) << line;
    }
    const ordered_json& loaded = loaded_;
    EXPECT_EQ(first_difference(written, loaded), "");
  }

  void play(double seconds) { run_->run_seconds(seconds); }

  template <class Pred>
  void play_until(Pred done, double max_seconds) {
    for (int f = 0; f < static_cast<int>(max_seconds * 60) && !done(); ++f)
      run_->run_seconds(1.0 / 60);
  }

  // One session of an engaged player.
  void session(int n) {
    Game& game = g();
    game.automation.set_auto_challenge(true);
    // The dungeon, fought and swept.
    game.shop.purchase("scroll", 2);
    if (game.dungeon.enter_dungeon())
      play_until([&] { return !game.dungeon.is_in_dungeon(); }, 300);
    game.dungeon.perform_scan();
    // The tower once it is open: a climb, the sweeps, a reset and one more sweep.
    if (hero().rebirth_count() >= 10) {
      if (game.tower.enter_tower()) play_until([&] { return !game.tower.is_in_tower(); }, 120);
      if (game.tower.is_in_tower()) game.tower.leave_tower();
      if (n % 3 == 0) {
        while (game.tower.scan_tower().success) {
        }
        game.shop.purchase("tower_reset", 1);
        game.tower.reset_scan_count();
      }
    }
    // Pets: a new one most sessions, the best worn.
    static constexpr const char* QUALITIES[] = {"紫", "红", "金", "神"};
    game.pets.add_pet(QUALITIES[n % 4]);
    if (n % 4 == 3) game.pets.equip_pet(game.pets.get_all_pets().back().id);
    // A divine piece now and then, worn and enhanced.
    if (n % 5 == 1 && game.warehouse.get_free_slots() > 2) {
      game.warehouse.add_item(test::divine(n % 4, hero().level(), hero().rebirth_count()));
      const std::int64_t at = game.warehouse.get_item_count() - 1;
      game.item_actions.toggle_equip(at);
      game.shop.purchase("god_stone", 20);
      game.item_actions.enhance(at);
    }
    // Growth: tempering, recycling, every rebirth point spent, now and then a reset.
    game.shop.purchase("temper_stone", 50);
    game.temper.one_press();
    game.recycle.press_row("recycle_atk", "1");
    game.recycle.press_row("recycle_aspd", "1");
    game.rebirth.allocate_from_input("aspd", "1");
    game.rebirth.allocate_from_input("boss_reduce", "1");
    game.rebirth.allocate_from_input("atk", std::to_string(hero().rebirth_points()));
    if (n % 7 == 6)
      if (auto popup = game.rebirth.press_reset()) game.rebirth.confirm_reset(*popup);
    game.achievements.claim_all();
    game.item_actions.decompose_all();
    play(300);
  }

  // The rebirth level reached (the fixture's shortcut for hours of play), then the
  // automatic rebirth does the rest.
  void rebirth() {
    const std::int64_t before = hero().rebirth_count();
    HeroSetup(hero()).level = std::max(hero().level(), g().rebirth.get_required_level());
    g().force_refresh_ui();
    play_until([&] { return hero().rebirth_count() > before && !g().rebirth.in_progress(); }, 30);
    ASSERT_EQ(hero().rebirth_count(), before + 1);
    play(2);
  }

 private:
  // `loaded`: the state as loaded, before the game starts playing it.
  void start(ordered_json* loaded = nullptr) {
    run_ = std::make_unique<SaveRun>(dir_.path.string(), seed_++, now_);
    run_->load();
    Game& game = run_->g();
    if (loaded) *loaded = state_of_game(game);
    game.save_manager.start();
    game.start();
    if (seed_ == 2) {
      // The first start: an engaged player's choices.
      game.player.add_recharge(800);
      game.player.add_diamond(50'000'000);
      game.automation.set_auto_challenge(true);
      for (const char* q : {"白", "绿", "蓝"}) game.automation.set_decompose_quality(q, true);
      game.automation.set_auto_decompose(true);
      game.automation.set_auto_rebirth(true);
    }
  }

  TempDir dir_;
  double now_ = 1'800'000'000.0;
  std::uint32_t seed_ = 1;
  std::unique_ptr<SaveRun> run_;
  ordered_json loaded_;
};

TEST(LongPlaySave, EveryStartReadsBackWhatTheLastOneWroteWithNothingRepaired) {
  LongPlay p;
  int session = 0;
  // The first rebirths by play, the tenth among them; then a jump to the nineties (the
  // fixture's shortcut) and on past the hundredth.
  for (int r = 0; r < 13; ++r) {
    p.session(session++);
    p.restart("after a session");
    p.rebirth();
    p.restart(fmt::format("right after rebirth {}", p.hero().rebirth_count()));
  }
  HeroSetup(p.hero()).rebirth_count = 97;
  for (int r = 0; r < 5; ++r) {
    p.session(session++);
    p.rebirth();
    p.restart(fmt::format("right after rebirth {}", p.hero().rebirth_count()));
  }
  // Three full stacks of white temper stones come back from a rebirth as one purple
  // entry of all of them; then a reload after the sweeps are all used.
  for (int i = 0; i < 3; ++i)
    p.g().warehouse.add_item(stacks::make_stack("锻体石", "材料", "白", "用于锻体强化", 999999));
  p.rebirth();
  p.restart("after a rebirth turned three full stacks purple");
  while (p.g().tower.scan_tower().success) {
  }
  p.restart("after every sweep");

  // The run did reach what it set out to.
  EXPECT_GE(p.hero().rebirth_count(), 103);
  EXPECT_GE(p.g().warehouse.get_item_count_by_name("锻体石"), 3 * 999999);
  EXPECT_GT(p.hero().tower_highest_floor(), 0);
  EXPECT_GE(p.g().pets.get_pet_count(), 15u);
  for (const auto& entry : fs::directory_iterator(p.g().save.data_dir()))
    EXPECT_EQ(entry.path().filename().string().find(".bak-"), std::string::npos) << entry.path();
}

// The tenth rebirth's extra sweep is the player's after a restart too: five at VIP 5.
TEST(LongPlaySave, TheTenthRebirthsExtraSweepSurvivesARestart) {
  LongPlay p;
  HeroSetup(p.hero()).rebirth_count = 9;
  HeroSetup(p.hero()).tower_highest_floor = 3;
  p.rebirth();
  ASSERT_EQ(p.hero().tower_total_scan_used_count(), -1);
  p.restart("right after the tenth rebirth");
  int sweeps = 0;
  while (p.g().tower.scan_tower().success) ++sweeps;
  EXPECT_EQ(sweeps, 5);
}

}  // namespace
}  // namespace idle
