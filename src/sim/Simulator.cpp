/*
 * Runs one simulated game from start-up to the final save and reports it as JSON lines. sim_main
 * parses the arguments and answers help and version; run_simulation then checks shop keys,
 * prepares and locks the data folder, and hands over to Run. Run owns the game and a fake clock,
 * and moves both forward one frame at a time, performing due actions before each frame. Its signal
 * handlers count kills and, with tracing on, print events as they happen. Without tracing, the
 * output stream receives only the summary, while notes and log lines go to the error stream. Exit
 * status 2 means refused before the simulation, 1 a failure during or after it.
 */
#include "sim/Simulator.h"

#include "sim/SimGrowthActions.h"
#include "sim/SimOffline.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "core/Game.h"
#include "core/items/ItemActions.h"
#include "core/items/Shop.h"
#include "core/save/SaveJson.h"
#include "platform/FolderLock.h"

namespace idle {

namespace {

// Seconds of game time per frame; run() computes the frame count with the same rate of 60, so the
// two must change together.
constexpr double FRAME = 1.0 / 60.0;

ordered_json color_json(const Color& c) { return ordered_json::array({c.r, c.g, c.b}); }

std::string line_of(const ordered_json& j) {
  // The indent of -1 keeps the record on one line. The replace handler turns broken UTF-8 into
  // U+FFFD, where the default handler would throw and lose the line.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// stoll throws on text that is no number or does not fit, but check_action has already parsed
// these same arguments as 64-bit integers.
std::int64_t whole_arg(const std::string& s) { return std::stoll(s); }

// Checks what only the game knows (a shop key); empty text when the action can run.
std::string check_against_game(const SimAction& a) {
  // Needs only the static shop table, so run_simulation can refuse a bad key before it creates or
  // locks the folder.
  if (a.name == "buy" && !Shop::find_good(a.args[0]))
    return fmt::format(
        "--do {}: unknown shop good '{}' (scroll god_stone temper_stone "
        "tower_reset)",
        a.text, a.args[0]);
  return {};
}

// Keeps references to the options and both streams, which must outlive it. The handlers connected
// in the constructor capture `this`, so a Run must stay where it was built.
class Run {
 public:
  Run(const SimOptions& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {
    GameOptions go;
    go.seed = o.seed;
    // Game time drives the Unix clock too, so end times and dates follow the run.
    auto clock = std::make_unique<FakeClock>(SystemClock().now());
    // The raw pointer has to be taken before the move on the next line. It does not own the clock;
    // it lets run() set and advance the time the game sees.
    clock_ = clock.get();
    go.clock = std::move(clock);
    go.echo_log = false;
    game_ = std::make_unique<Game>(std::move(go));
    Game& g = *game_;
    g.logged.connect([this](const std::string& l) {
      if (o_.trace) {
        emit({{"kind", "log"}, {"text", l}});
      } else {
        err_ << l << '\n';
      }
    });
    if (o.trace) {
      g.toasts.toast_shown.connect([this](const std::string& text, Color c) {
        emit({{"kind", "toast"}, {"text", text}, {"color", color_json(c)}});
      });
      // The signal carries no text, so the handler reads the newest line from the list.
      g.messages.changed.connect([this] {
        const auto& lines = game_->messages.lines();
        if (lines.empty()) return;  // cleared
        const MessageLine& l = lines.back();
        emit({{"kind", "message"}, {"text", l.text}, {"color", color_json(l.color)}});
      });
      g.info.changed.connect([this] {
        if (!game_->info.is_visible()) return;
        emit({{"kind", "info"}, {"text", game_->info.text()}});
      });
    }
    // Ordinary kills count only in main mode and boss kills only in boss mode; a death in any
    // other mode, such as a dungeon's, changes neither counter.
    g.battle.monster_died.connect([this] {
      const Game& gg = *game_;
      if (gg.battle_manager.mode() == BattleManager::MODE_MAIN && !gg.monster.is_boss()) ++kills_;
      if (gg.monster.is_boss() && gg.battle_manager.mode() == BattleManager::MODE_BOSS)
        ++boss_kills_;
    });
  }

  // The order matters: open and load, replay or start, import, frames, save, export, summary.
  // Returns the process's exit status.
  int run() {
    Game& g = *game_;
    auto wall_start = std::chrono::steady_clock::now();
    // Start-up as the game does it, with the file read at once; then the main screen's
    // part: the toggles and the main-stage fight, or the time away replayed first.
    const bool offline = o_.offline >= 0.0;
    OpenOptions open;
    open.load_now = true;
    open.auto_save = o_.autosave;
    // The offline start depends on the save time found in the file, so the clock can be set only
    // once the file is read: a save time of 1000 with --offline 3600 gives 4600. Without a save
    // time the clock stays as it was.
    open.after_load = [&] {
      if (o_.start_time) clock_->set(*o_.start_time);
      if (const auto saved = g.save.loaded_save_time(); offline && saved)
        clock_->set(*saved + o_.offline);
    };
    g.open(o_.data_dir, std::move(open));
    if (offline) {
      // The game's own start-up: the time away replayed first, then one save.
      g.offline.start_game();
      g.offline.run_to_end();
      wall_start = std::chrono::steady_clock::now();  // the live figures are the live run's
    } else {
      g.start();  // the toggles restored, then the fight on the main stage
    }
    observe();
    if (!o_.import_file.empty()) {
      // A refused file ends the run with 2, while a checked file that then fails to import ends it
      // with 1. Both return before the first frame and without a summary.
      const ImportCheck check = g.save_manager.check_import_file(o_.import_file);
      if (!check.ok) {
        err_ << fmt::format("idle-sim: --import {}: {}\n", o_.import_file,
                            SaveTransfer::refusal(check.reason));
        return 2;
      }
      if (!g.save_manager.import_checked(check).ok) return 1;
    }

    // Rounds to the nearest frame: 2.5 s gives 150 frames, and 0.01 s gives 0.6, which becomes
    // one.
    const std::int64_t frames = static_cast<std::int64_t>(std::llround(o_.seconds * 60.0));
    std::size_t next = 0;
    for (std::int64_t f = 0; f < frames; ++f) {
      // Computed from the frame number rather than summed up, so rounding errors do not grow over
      // a long run.
      now_ = static_cast<double>(f) * FRAME;
      // Actions come before the tick, so one at 0 s acts on the game before any simulated time has
      // passed.
      next = run_due(next, now_);
      g.scheduler.tick(FRAME);
      clock_->advance(FRAME);
      ++frames_done_;
      observe();
    }
    now_ = static_cast<double>(frames) * FRAME;
    // Catches actions set for the very end: with --seconds 60, an action at 60 runs here although
    // no frame follows it. This is also the only chance for actions when --seconds is 0.
    next = run_due(next, now_ + 1e-9);
    // Later actions are reported on the error stream but do not change the exit status.
    for (; next < o_.actions.size(); ++next)
      err_ << fmt::format("idle-sim: --do {} not run: the run ended at {} s\n",
                          o_.actions[next].text, now_);

    const bool saved = g.save.save_game();
    // Starts as true so that a run without --export can still end with status 0.
    bool exported = true;
    if (!o_.export_file.empty()) exported = g.save_manager.export_to_file(o_.export_file).ok;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    const bool in_run = g.dungeon.is_in_dungeon() || g.tower.is_in_tower();
    ordered_json summary = ordered_json::object();
    summary["seconds"] = now_;
    summary["frames"] = frames_done_;
    summary["wall_seconds"] = wall;
    summary["level"] = g.player.level();
    summary["exp"] = g.player.exp();
    summary["stage_level"] = in_run ? g.monster.normal_level() : g.monster.level();
    summary["rebirth_count"] = g.player.rebirth_count();
    summary["kills"] = kills_;
    summary["boss_kills"] = boss_kills_;
    summary["diamond"] = g.player.get_diamond();
    summary["warehouse_count"] = g.warehouse.get_item_count();
    summary["mode"] = FightState::name(g.battle_manager.mode());
    summary["vip_level"] = g.player.get_vip_level();
    summary["power"] = g.player.get_power();
    summary["dungeon_drop"] = ordered_json::array(
        {g.player.dungeon_drop_atk(), g.player.dungeon_drop_hp(), g.player.dungeon_drop_def()});
    summary["tower_highest_floor"] = g.tower.highest_floor();
    summary["tower_scans_left"] = g.tower.get_scans_left();
    summary["rebirth_points"] = g.player.rebirth_points();
    summary["recycle_points"] = g.player.recycle_points();
    summary["pet_count"] = g.pets.get_pet_count();
    summary["achievements_unlocked"] = g.achievements.reached_count();
    summary["achievements_claimed"] = g.achievements.claimed_count();
    summary["equipped_pet_id"] = g.pets.equipped_pet_id();
    summary["player_name"] = g.player.player_name();
    summary["auto_battle"] = g.auto_battle.is_active();
    summary["auto_caption"] = g.automation.auto_caption();
    summary["sim_seconds_per_wall_second"] = wall > 0 ? now_ / wall : 0.0;
    summary["autosave"] = o_.autosave;
    summary["saved"] = saved;
    // "offline" and "exported" appear only when their options were given, so readers must not
    // expect them in every summary.
    if (offline) summary["offline"] = offline_record(g.offline);
    if (!o_.export_file.empty()) summary["exported"] = exported;
    out_ << line_of(summary) << '\n';
    out_.flush();
    return saved && exported ? 0 : 1;
  }

 private:
  void observe() {
    // The hook is optional, and calling an empty std::function would throw.
    if (o_.observe) o_.observe(*game_);
  }

  // Puts the time first, then copies the given fields in order. now_ stays 0 until the frame loop,
  // so lines from loading, the offline replay and the import all carry t = 0.
  void emit(ordered_json line) {
    ordered_json j = ordered_json::object();
    j["t"] = now_;
    for (auto& [k, v] : line.items()) j[k] = v;
    out_ << line_of(j) << '\n';
  }

  // Relies on the actions being sorted by time and returns the index of the first one still
  // waiting. The small tolerance keeps an action from slipping a frame when f / 60 lands just
  // below its time. An action between frames waits for the next: 1.01 s is past frame 60 (1.0), so
  // it runs at frame 61.
  std::size_t run_due(std::size_t next, double t) {
    while (next < o_.actions.size() && o_.actions[next].at <= t + 1e-9) {
      perform(o_.actions[next]);
      ++next;
    }
    return next;
  }

  void perform(const SimAction& a) {
    _perform(a);
    observe();
  }

  void _perform(const SimAction& a) {
    Game& g = *game_;
    if (o_.trace) emit({{"kind", "action"}, {"text", a.text}});
    std::string growth_note;
    // False means the name is not a growth action, and only then are the names below tried. A name
    // accepted by check_action but missing from both lists would do nothing, without a message.
    if (perform_growth_action(g, a, &growth_note)) {
      if (!growth_note.empty()) note(a, growth_note);
    } else if (a.name == "challenge_boss") {
      g.battle.challenge_boss();
    } else if (a.name == "auto_on" || a.name == "auto_off") {
      g.automation.set_auto_challenge(a.name == "auto_on");
    } else if (a.name == "decompose_quality") {
      // The quality toggle: its flag follows the new state, then the game saves.
      g.automation.set_decompose_quality(a.args[0], a.args[1] == "on");
    } else if (a.name == "decompose_all") {
      g.item_actions.decompose_all();
    } else if (a.name == "equip") {
      const std::int64_t i = whole_arg(a.args[0]);
      const ItemRecord* item = g.warehouse.get_item(i);
      // toggle_equip works both ways, so calling it for a worn piece would take it off. A missing
      // entry is passed on to it.
      if (item && item->equipped()) {
        note(a, "already worn");
      } else {
        g.item_actions.toggle_equip(i);
      }
    } else if (a.name == "enhance") {
      g.item_actions.enhance(whole_arg(a.args[0]));
    } else if (a.name == "buy") {
      g.shop.purchase(a.args[0], whole_arg(a.args[1]));
    } else if (a.name == "recharge") {
      g.player.add_recharge(whole_arg(a.args[0]));
      g.player.recalc_stats();  // a designer wants the new VIP bonus at once
    } else if (a.name == "diamonds") {
      g.player.add_diamond(whole_arg(a.args[0]));
    } else if (a.name == "enter_dungeon") {
      g.dungeon.enter_dungeon();
    } else if (a.name == "dungeon_scan") {
      // The result lines come from last_scan(), so they are read only after a sweep that
      // succeeded.
      if (g.dungeon.perform_scan()) {
        for (const ResultLine& l :
             DungeonSystem::scan_result_lines(g.dungeon.last_scan(), g.player.exp_rate()))
          popup_line(l);
      }
    } else if (a.name == "enter_tower") {
      g.tower.enter_tower();
    } else if (a.name == "exit_tower") {
      if (!g.tower.is_in_tower()) note(a, "not in the tower");
      g.tower.leave_tower();
    } else if (a.name == "tower_scan") {
      // What the tower screen does with the result.
      const TowerScanResult r = g.tower.scan_tower();
      if (r.success) {
        for (const ResultLine& l : TowerSystem::scan_result_lines(r)) popup_line(l);
        g.add_danmaku(TowerSystem::scan_message(r), {1, 0.8, 0});
      } else {
        g.toasts.show_error("扫荡失败", r.reason);
      }
    } else if (a.name == "tower_reset") {
      g.tower.reset_scan_count();
    }
  }

  // One line of a result popup, in the trace.
  void popup_line(const ResultLine& l) {
    if (o_.trace) emit({{"kind", "popup"}, {"text", l.text}, {"color", color_json(l.color)}});
  }

  // Tells the user about a click without effect, as a JSON line in the trace or as plain text on
  // the error stream, so that the output stream stays parseable.
  void note(const SimAction& a, const std::string& what) {
    if (o_.trace) {
      emit({{"kind", "note"}, {"text", fmt::format("{}: {}", a.text, what)}});
    } else {
      err_ << fmt::format("idle-sim: --do {}: {}\n", a.text, what);
    }
  }

  const SimOptions& o_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<Game> game_;
  FakeClock* clock_ = nullptr;
  double now_ = 0.0;
  std::int64_t frames_done_ = 0;
  std::int64_t kills_ = 0;
  std::int64_t boss_kills_ = 0;
};

}  // namespace

// Every refusal with status 2 in this function happens before a Game is built.
int run_simulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
  for (const SimAction& a : options.actions) {
    if (std::string e = check_against_game(a); !e.empty()) {
      err << "idle-sim: " << e << '\n';
      return 2;
    }
  }
  // The error code overloads do not throw. A folder that could not be created is not reported here
  // but by the probe just below.
  std::error_code ec;
  if (!std::filesystem::exists(options.data_dir, ec))
    std::filesystem::create_directories(options.data_dir, ec);
  SaveStore probe(options.data_dir);
  std::string why;
  if (!probe.folder_usable(&why)) {
    err << "idle-sim: unusable data folder: " << why << '\n';
    return 2;
  }
  // One process per save folder: two writers would each put back their own game over the
  // other's.
  FolderLock lock(options.data_dir, "idle-sim");
  switch (lock.acquire()) {
    case FolderLock::Result::held:
      err << "idle-sim: the data folder " << options.data_dir << " is in use by "
          << FolderLock::describe(lock.holder()) << "; close that game first\n";
      return 2;
    case FolderLock::Result::error:
      err << "idle-sim: unusable data folder: cannot lock it: " << lock.error() << '\n';
      return 2;
    // Goes on as if newly acquired, after telling the user whose lock it was.
    case FolderLock::Result::taken_over:
      err << "idle-sim: took over the lock left by " << FolderLock::describe(lock.holder())
          << ", which has ended\n";
      break;
    case FolderLock::Result::acquired:
      break;
  }
  // Covers building the game as well as running it; an exception ends with status 1 and its
  // message, and no summary is printed if it came before that step.
  try {
    Run run(options, out, err);
    return run.run();
  } catch (const std::exception& e) {
    err << "idle-sim: " << e.what() << '\n';
    return 1;
  }
}

// A bad command line wins over --help, because parsing must succeed first; when both are given,
// help wins over version.
int sim_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const SimArgs parsed = parse_sim_args(args);
  if (!parsed.ok) {
    err << "idle-sim: " << parsed.error << '\n';
    return 2;
  }
  if (parsed.options.help) {
    out << sim_help();
    return 0;
  }
  if (parsed.options.version) {
    out << "idle-sim " << IDLE_VERSION << '\n';
    return 0;
  }
  return run_simulation(parsed.options, out, err);
}

}  // namespace idle
