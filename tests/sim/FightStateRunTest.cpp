// Days of idle-sim with the player's clicks at random times, many of them right on top of
// one another (inside a revival, a run's entry or hand-back, a rebirth's frames), and the
// fight's joints checked after every action and every frame: the mode matches the foe,
// the stage moves only by a won boss (or back to 1 by a rebirth), no run goes on without
// its foe, and no revival comes to a hero who is alive.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <ostream>
#include <random>
#include <sstream>
#include <string_view>

#include "SaveTestSupport.h"
#include "core/Game.h"
#include "sim/Simulator.h"

namespace idle {
namespace {

using testing_support::TempDir;
using testing_support::write_text;

// A week for each start in an optimised build: the long sweep for faults in the rules.
// Where the sanitizers or a debug build make every frame ten to twenty times dearer, eight
// hours for each start: enough for every mode, revivals and boss wins from all three, which
// is what the sanitizers look at.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr double RUN_SECONDS = 8 * 3600;
#else
constexpr double RUN_SECONDS = 7 * 24 * 3600;
#endif
constexpr double FRAME = 1.0 / 60.0;

// Ten rebirths at the level of the eleventh, scrolls and diamonds for everything.
std::string start_save(int vip) {
  const int recharge = vip == 0 ? 0 : (vip == 2 ? 100 : 200);
  return fmt::format(
      R"({{"save_version":7,"level":1099,"rebirth_count":10,"rebirth_points":3,)"
      R"("vip_level":{},"vip_total_recharge":{},"diamond":1000000,)"
      R"("tower_highest_floor":3,"tower_level":30,"monster_tower_level":30,)"
      R"("monster_level":20,"monster_normal_level":20,"btn_auto_rebirth_pressed":true,)"
      R"("warehouse_items":[{{"name":"副本卷轴","type":"消耗品","quality":"紫","count":20}},)"
      R"({{"name":"塔重置卷","type":"消耗品","quality":"紫","count":3}}]}})",
      vip, recharge);
}

// The clicks: what idle-sim offers for the fight, the runs, the sweeps and rebirth, with
// supplies now and then so that the runs go on all week.
const std::vector<std::string>& click_names() {
  static const std::vector<std::string> names = {"challenge_boss",
                                                 "challenge_boss",
                                                 "auto_on",
                                                 "auto_on",
                                                 "auto_off",
                                                 "enter_dungeon",
                                                 "enter_dungeon",
                                                 "dungeon_scan",
                                                 "enter_tower",
                                                 "enter_tower",
                                                 "exit_tower",
                                                 "exit_tower",
                                                 "tower_scan",
                                                 "tower_reset",
                                                 "rebirth",
                                                 "rebirth_reset",
                                                 "auto_rebirth:on",
                                                 "auto_rebirth:off",
                                                 "buy:scroll:3",
                                                 "buy:tower_reset:1",
                                                 "rebirth_attr:jump_chance:1",
                                                 "rebirth_attr:atk:2",
                                                 "decompose_quality:白:on",
                                                 "decompose_quality:绿:on"};
  return names;
}

SimAction action_at(double t, const std::string& text) {
  SimAction a;
  a.at = t;
  a.text = text;
  std::size_t start = 0;
  for (;;) {
    const std::size_t pos = text.find(':', start);
    const std::string part = text.substr(start, pos - start);
    if (a.name.empty())
      a.name = part;
    else
      a.args.push_back(part);
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  return a;
}

// Clicks at random times: mostly minutes apart, a third of them within a few frames of
// the last one, so that they land inside the short windows between the fight's modes.
std::vector<SimAction> random_clicks(std::mt19937& rng) {
  std::vector<SimAction> out;
  std::uniform_int_distribution<std::size_t> pick(0, click_names().size() - 1);
  std::uniform_real_distribution<double> minutes(30.0, 1800.0);
  std::uniform_int_distribution<int> frames(0, 40);
  std::bernoulli_distribution close_by(1.0 / 3.0);
  for (double t = 1.0; t < RUN_SECONDS;) {
    out.push_back(action_at(t, click_names()[pick(rng)]));
    t += close_by(rng) ? frames(rng) * FRAME : minutes(rng);
  }
  return out;
}

// The fight's joints, checked from outside after every step of the run.
class Watcher {
 public:
  explicit Watcher(std::uint32_t seed) : rng_(seed) {}

  void operator()(Game& g) {
    if (!connected_) connect(g);
    check(g);
    // Now and then a foe lands a lucky blow, wherever the fight is.
    if (g.battle_manager.fighting() && !g.player.is_dead() && lucky_(rng_))
      g.player.take_damage(g.player.max_hp());
    // The player clicks on inside the short windows between the modes, too.
    if (in_window(g) && poke_(rng_)) {
      poke(g);
      check(g);
    }
    last_phase_ = g.fight.phase();
    last_dead_ = g.player.is_dead();
    last_stage_ = g.fight.stage_level();
    last_rebirths_ = g.player.rebirth_count();
    boss_won_ = false;
    ++phase_steps_[static_cast<std::size_t>(g.fight.state())];
  }

  // A revival pending, a hand-back, a rebirth's frames, a run's entry frames.
  static bool in_window(const Game& g) {
    switch (g.fight.state()) {
      case FightPhase::hero_down:
      case FightPhase::reviving:
      case FightPhase::dungeon_exit:
      case FightPhase::tower_exit:
      case FightPhase::rebirth:
        return true;
      case FightPhase::dungeon:
      case FightPhase::tower:
        return !g.battle_manager.fighting();
      default:
        return false;
    }
  }

  // One of the ways into a fight, as its button, toggle or timer calls it.
  void poke(Game& g) {
    switch (std::uniform_int_distribution<int>(0, 10)(rng_)) {
      case 0:
        return g.battle.challenge_boss();
      case 1:
        return g.battle.auto_challenge_boss();
      case 2:
        g.dungeon.enter_dungeon();
        return;
      case 3:
        g.dungeon.perform_scan();
        return;
      case 4:
        g.tower.enter_tower();
        return;
      case 5:
        g.tower.scan_tower();
        return;
      case 6:
        g.tower.reset_scan_count();
        return;
      case 7:
        return g.tower.leave_tower();
      case 8:
        return g.force_refresh_ui();  // the automatic-rebirth check
      case 9:
        if (g.rebirth.press_rebirth()) g.rebirth.confirm_rebirth();
        return;
      default:
        if (auto popup = g.rebirth.press_reset()) g.rebirth.confirm_reset(*popup);
        return;
    }
  }

  std::vector<std::string> faults;
  std::array<std::int64_t, FIGHT_PHASE_COUNT> phase_steps_{};
  int revivals = 0, boss_wins = 0;

 private:
  void connect(Game& g) {
    connected_ = true;
    last_stage_ = g.fight.stage_level();
    last_rebirths_ = g.player.rebirth_count();
    conns_.emplace_back(g.progress.boss_killed.connect([this](std::int64_t) {
      boss_won_ = true;
      ++boss_wins;
    }));
    conns_.emplace_back(g.toasts.toast_shown.connect([this, &g](const std::string& text, Color) {
      if (text != "已复活\n继续战斗") return;
      ++revivals;
      if (last_phase_ != FightPhase::reviving || !last_dead_)
        fault(g, fmt::format("a revival came in {} to a hero who was {}",
                             FightState::name(last_phase_), last_dead_ ? "down" : "alive"));
    }));
  }

  void fault(const Game& g, std::string what) {
    if (faults.size() < 20)
      faults.push_back(fmt::format("t={:.3f} {}", g.scheduler.now(), std::move(what)));
  }

  void check(Game& g) {
    const FightPhase phase = g.fight.phase();
    const MonsterData& foe = g.monster;
    const BattleManager& bm = g.battle_manager;
    const char* name = FightState::name(phase);
    // The loop that runs fights the phase's own mode.
    const char* mode = phase == FightPhase::main      ? "main"
                       : phase == FightPhase::boss    ? "boss"
                       : phase == FightPhase::dungeon ? "dungeon"
                       : phase == FightPhase::tower   ? "tower"
                                                      : nullptr;
    const char* fought = FightState::name(bm.mode());
    if (bm.fighting() && (mode == nullptr || std::string_view(fought) != mode))
      fault(g, fmt::format("{} fought in mode {}", name, fought));
    // The foe is the phase's foe.
    switch (phase) {
      case FightPhase::main:
      case FightPhase::reviving:
        if (foe.is_boss()) fault(g, fmt::format("{} with a boss of level {}", name, foe.level()));
        break;
      case FightPhase::boss:
        if (!foe.is_boss() || foe.level() != g.progress.boss_level)
          fault(g, fmt::format("boss fight against level {} (boss {}), boss level {}", foe.level(),
                               foe.is_boss(), g.progress.boss_level));
        break;
      case FightPhase::dungeon: {
        const auto& d = g.dungeon;
        const auto i = d.current_index;
        if (i < 0 || i >= static_cast<std::int64_t>(d.monsters.size())) {
          fault(g, fmt::format("dungeon run at foe {} of {}", i, d.monsters.size()));
          break;
        }
        const DungeonFoeRecord& want = d.monsters[static_cast<std::size_t>(i)];
        if (foe.level() != want.level || foe.is_boss() != want.is_boss ||
            foe.max_hp() != want.stats.max_hp)
          fault(g,
                fmt::format("dungeon foe {} is level {} boss {}", i, foe.level(), foe.is_boss()));
        break;
      }
      case FightPhase::tower:
        if (!foe.is_boss() || foe.level() != g.tower.current_floor * TowerSystem::LEVEL_PER_FLOOR)
          fault(g,
                fmt::format("tower floor {} against level {}", g.tower.current_floor, foe.level()));
        break;
      default:
        break;
    }
    if (phase == FightPhase::reviving && !g.player.is_dead())
      fault(g, "a revival pending for a hero who is alive");
    // The stage moves up only by a won boss (at most ten jumps), and back to 1 by a rebirth.
    const std::int64_t stage = g.fight.stage_level();
    if (stage != last_stage_) {
      const bool won = boss_won_ && stage > last_stage_ && stage <= last_stage_ + 11;
      const bool reborn = g.player.rebirth_count() > last_rebirths_ && stage == 1;
      if (!won && !reborn) fault(g, fmt::format("stage {} -> {} in {}", last_stage_, stage, name));
    }
    if (g.battle.is_boss_battle_active() != (phase == FightPhase::boss))
      fault(g, "boss flag out of step");
  }

  std::mt19937 rng_;
  std::bernoulli_distribution lucky_{1.0 / (60.0 * 1800.0)};  // about twice an hour
  std::bernoulli_distribution poke_{0.05};
  bool connected_ = false;
  FightPhase last_phase_ = FightPhase::idle;
  bool last_dead_ = false;
  std::int64_t last_stage_ = 1;
  std::int64_t last_rebirths_ = 0;
  bool boss_won_ = false;
  std::vector<ScopedConnection> conns_;
};

TEST(FightStateRun, DaysOfRandomClicksNeverBreakTheFight) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    TempDir dir;
    write_text(dir.file("save_data.json"), start_save(seed == 1 ? 0 : static_cast<int>(seed)));
    std::mt19937 rng(seed);
    SimOptions o;
    o.data_dir = dir.path.string();
    o.seconds = RUN_SECONDS;
    o.seed = seed;
    o.autosave = false;
    o.actions = random_clicks(rng);
    Watcher watcher(seed);
    o.observe = [&watcher](Game& g) { watcher(g); };
    std::ostringstream out;
    std::ostream err(nullptr);  // idle-sim's notes and log lines are not wanted here
    ASSERT_EQ(run_simulation(o, out, err), 0);
    for (const auto& f : watcher.faults) ADD_FAILURE() << f;
    // The run went through every phase, more than once.
    for (int p = 1; p < FIGHT_PHASE_COUNT; ++p)
      EXPECT_GT(watcher.phase_steps_[static_cast<std::size_t>(p)], 0)
          << FightState::name(static_cast<FightPhase>(p));
    EXPECT_GT(watcher.revivals, 2);
    EXPECT_GT(watcher.boss_wins, 10);
  }
}

}  // namespace
}  // namespace idle
