// Recorded runs: fixed seeds and saves played for a simulated hour, compared byte for byte
// with the save file and the stream of everything the player was told that a known-good
// build produced. Work that only moves *when* invisible bookkeeping happens (mirrors,
// caches, skipped records) must leave both untouched.
//
// After a change that is meant to alter runs, record them again:
//   IDLE_RECORD_REPLAYS=1 build/release/tests/core_tests --gtest_filter='Recorded/*'
// which rewrites tests/core/replays/*.save.json and *.events.txt; review the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "HeroSetup.h"
#include "TestGame.h"
#include "core/items/EquipmentData.h"
#include "core/items/ItemStacks.h"

#ifndef IDLE_REPLAY_DIR
#error "IDLE_REPLAY_DIR must name tests/core/replays"
#endif

namespace idle::test {
namespace {

namespace fs = std::filesystem;

constexpr int FRAMES_PER_HOUR = 60 * 60 * 60;
// The game's auto-save reads the whole state every 10 s; the replay reads it as often so
// that a mirror built on demand is read mid-run exactly as in play.
constexpr int COLLECT_EVERY = 600;

// FNV-1a over every event of one kind, with a count, so a recording stays small.
struct Digest {
  std::uint64_t count = 0;
  std::uint64_t hash = 1469598103934665603ull;
  void add(const std::string& s) {
    ++count;
    for (unsigned char c : s) hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0xff) * 1099511628211ull;  // separates "ab","c" from "a","bc"
  }
};

std::string color_text(const Color& c) {
  std::ostringstream o;
  o.precision(17);
  o << c.r << ',' << c.g << ',' << c.b;
  return o.str();
}

// Listens to what reaches the player and the views: lines, toasts, info, log and the
// collection notifications.
class EventLog {
 public:
  explicit EventLog(Game& g) {
    conns_.push_back(g.messages.changed.connect([this, &g] {
      const auto& l = g.messages.lines();
      messages_.add(l.empty() ? "<clear>" : l.back().text + "|" + color_text(l.back().color));
    }));
    conns_.push_back(g.toasts.toast_shown.connect(
        [this](const std::string& t, Color c) { toasts_.add(t + "|" + color_text(c)); }));
    conns_.push_back(g.info.changed.connect([this, &g] { info_.add(g.info.text()); }));
    conns_.push_back(g.logged.connect([this](const std::string& l) { log_.add(l); }));
    conns_.push_back(g.pets.pet_exp_changed.connect(
        [this](const std::string& id, std::int64_t exp, std::int64_t needed) {
          pets_.add(id + " exp " + std::to_string(exp) + "/" + std::to_string(needed));
        }));
    conns_.push_back(g.pets.pet_leveled_up.connect([this](const std::string& id, std::int64_t lv) {
      pets_.add(id + " lv " + std::to_string(lv));
    }));
    conns_.push_back(g.warehouse.item_added.connect(
        [this](const ItemRecord& r) { warehouse_.add("add " + r.json().dump()); }));
    conns_.push_back(g.warehouse.data_changed.connect([this] { warehouse_.add("changed"); }));
    conns_.push_back(g.player.stats_changed.connect([this, &g] {
      stats_.add(std::to_string(g.player.atk()) + " " + std::to_string(g.player.max_hp()));
    }));
  }

  std::string text() const {
    std::ostringstream o;
    auto line = [&o](const char* kind, const Digest& d) {
      o << kind << ' ' << d.count << ' ' << std::hex << d.hash << std::dec << '\n';
    };
    line("messages", messages_);
    line("toasts", toasts_);
    line("info", info_);
    line("log", log_);
    line("pets", pets_);
    line("warehouse", warehouse_);
    line("stats", stats_);
    return o.str();
  }

 private:
  Digest messages_, toasts_, info_, log_, pets_, warehouse_, stats_;
  std::vector<ScopedConnection> conns_;
};

struct TimedAction {
  int frame;
  std::function<void(Game&)> act;
};

struct Scenario {
  const char* name;
  std::uint32_t seed;
  // Builds the starting save in a game of its own; none starts a new game.
  std::function<void(Game&)> make_start;
  std::vector<TimedAction> actions;
};

// Test listings name the scenario rather than dumping its bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

void fill_warehouse(Game& g) {
  SeededRng rng(99);
  FakeClock clock;
  const char* types[] = {"武器", "衣服", "鞋子", "项链"};
  const char* qualities[] = {"白", "绿", "蓝", "紫", "红", "金"};
  g.warehouse.add_item(stacks::enhance_stones(40));
  g.warehouse.add_item(stacks::dungeon_scrolls(6));
  g.warehouse.add_item(stacks::temper_stones(3));
  for (int i = 0; g.warehouse.get_item_count() < Warehouse::max_slots; ++i) {
    clock.advance(0.5);
    g.warehouse.add_item(
        EquipmentData::generate_equipment(types[i % 4], qualities[i % 6], 30 + i, rng, clock));
  }
  g.warehouse.equip_item(5);
}

void add_pets(Game& g, int n) {
  const char* qualities[] = {"紫", "红", "金", "神"};
  for (int i = 0; i < n; ++i) g.pets.add_pet(qualities[i % 4]);
}

std::vector<Scenario> scenarios() {
  std::vector<Scenario> out;
  // A new game left alone, with one timed automatic challenge; the warehouse fills up
  // after some ten minutes and every later drop meets a full warehouse.
  out.push_back({"new_game", 2026, nullptr, {{60 * 300, [](Game& g) {
                                                g.automation.set_auto_challenge(true);
                                              }}}});
  // Mid-game: VIP 1 (unlimited automatic challenges), ten rebirths, a worn pet that is not
  // the first of many, automatic decomposition of the low qualities, a dungeon run and a
  // tower climb along the way.
  out.push_back({"mid_game_pets",
                 777,
                 [](Game& g) {
                   HeroSetup(g.player).level = 300;
                   HeroSetup(g.player).rebirth_count = 10;
                   HeroSetup(g.player).rebirth_attrs["aspd"] = 10;  // the cap a save may hold
                   g.player.add_recharge(100);
                   g.monster.spawn(150);
                   FoeSetup(g.monster).normal_level = 150;
                   g.warehouse.add_item(stacks::dungeon_scrolls(3));
                   add_pets(g, 48);
                   g.pets.equip_pet("pet_37");
                   g.pets.add_pet_exp(20'000);
                   g.player.recalc_stats();
                   HeroSetup(g.player).hp = g.player.max_hp();
                 },
                 {{1, [](Game& g) { g.automation.set_auto_challenge(true); }},
                  {2, [](Game& g) { g.automation.set_auto_decompose(true); }},
                  {3, [](Game& g) { g.automation.set_decompose_quality("白", true); }},
                  {4, [](Game& g) { g.automation.set_decompose_quality("绿", true); }},
                  {60 * 600, [](Game& g) { g.dungeon.enter_dungeon(); }},
                  {60 * 1500, [](Game& g) { g.dungeon.enter_dungeon(); }},
                  {60 * 2400, [](Game& g) { g.tower.enter_tower(); }}}});
  // A full warehouse from the start, with "白" decomposed on drop (its stones are refused)
  // and a dungeon run whose drops meet the full warehouse too.
  out.push_back({"full_warehouse",
                 4242,
                 [](Game& g) {
                   HeroSetup(g.player).level = 60;
                   g.monster.spawn(40);
                   FoeSetup(g.monster).normal_level = 40;
                   fill_warehouse(g);
                   add_pets(g, 3);
                   g.player.recalc_stats();
                   HeroSetup(g.player).hp = g.player.max_hp();
                 },
                 {{1, [](Game& g) { g.automation.set_auto_decompose(true); }},
                  {2, [](Game& g) { g.automation.set_decompose_quality("白", true); }},
                  {60 * 900, [](Game& g) { g.dungeon.enter_dungeon(); }}}});
  return out;
}

std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_text(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The save file of the run, with the wall-clock stamp taken out.
std::string normalised(std::string save) {
  static const std::regex stamp("\"save_time\":[-0-9.eE+]+");
  return std::regex_replace(save, stamp, "\"save_time\":0");
}

struct Outcome {
  std::string save;
  std::string events;
};

// Plays the scenario as the game would: the starting save (if any) is written by one game
// and loaded by a fresh one, which starts the main-stage fight and plays an hour.
Outcome play(const Scenario& s) {
  TestGame t(RngKind::seeded, s.seed);
  if (s.make_start) {
    TestGame maker(RngKind::seeded, s.seed + 1);
    maker->tips.set_enabled(true);  // as in a new game
    s.make_start(maker.game());
    EXPECT_TRUE(maker->save.save_game());
    fs::copy_file(maker->save.save_path(), t->save.save_path(),
                  fs::copy_options::overwrite_existing);
  }
  Game& g = t.game();
  g.tips.set_enabled(true);  // as in a new game; a starting save keeps it so
  EventLog log(g);
  g.save.load_game();
  g.start();
  std::size_t next = 0;
  for (int f = 0; f < FRAMES_PER_HOUR; ++f) {
    while (next < s.actions.size() && s.actions[next].frame == f) s.actions[next++].act(g);
    t.run_frames(1);
    if (f % COLLECT_EVERY == COLLECT_EVERY - 1) (void)g.save.collect_state();
  }
  EXPECT_TRUE(g.save.save_game());
  return {normalised(read_text(g.save.save_path())), log.text()};
}

class Replay : public ::testing::TestWithParam<Scenario> {};

TEST_P(Replay, AnHourOfPlayMatchesTheRecordingByteForByte) {
  const Scenario& s = GetParam();
  const fs::path dir(IDLE_REPLAY_DIR);
  const fs::path save_file = dir / (std::string(s.name) + ".save.json");
  const fs::path events_file = dir / (std::string(s.name) + ".events.txt");
  const Outcome o = play(s);
  if (const char* rec = std::getenv("IDLE_RECORD_REPLAYS"); rec && *rec) {
    write_text(save_file, o.save);
    write_text(events_file, o.events);
    GTEST_SKIP() << "recorded " << save_file << " and " << events_file;
  }
  ASSERT_TRUE(fs::exists(save_file)) << "no recording; run with IDLE_RECORD_REPLAYS=1";
  const std::string want_save = read_text(save_file);
  EXPECT_EQ(o.events, read_text(events_file));
  // Compared as text first to point at the first difference, which a byte dump hides.
  if (o.save != want_save) {
    std::size_t i = 0;
    while (i < o.save.size() && i < want_save.size() && o.save[i] == want_save[i]) ++i;
    const std::size_t from = i > 80 ? i - 80 : 0;
    ADD_FAILURE() << "save differs at byte " << i << "\n got: " << o.save.substr(from, 200)
                  << "\nwant: " << want_save.substr(from, 200);
  }
}

INSTANTIATE_TEST_SUITE_P(Recorded, Replay, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace idle::test
