// 存档管理 over a folder of 3,000 snapshots (a pruning that never ran): from the press of
// the button until every row is in, and the longest frame while the list fills in (the
// window's frame: the game's tick, the rows added in it and the repaint). Reported as
// counters: fill_ms, longest_frame_ms, frames, the press itself (open_ms), the first and
// the last frame of the filling, and the longest of 30 frames of the full list.
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>

#include "core/Game.h"
#include "ui/MainUI.h"
#include "ui/popups/SaveManagerPopup.h"
#include "ui/screens/BattleScene.h"
#include "ui/screens/SettingScene.h"

namespace {

namespace fs = std::filesystem;

void BM_OpenSaveManager(benchmark::State& state) {
  QTemporaryDir dir;
  idle::GameOptions o;
  o.seed = 3;
  o.echo_log = false;
  idle::Game game(std::move(o));
  game.save.set_data_dir(dir.path().toStdString());
  // A mid-game save: some pets and a warehouse, as a player has after a few weeks.
  for (int i = 0; i < 40; ++i) game.pets.add_pet(i % 5 ? "紫" : "红");
  game.save_manager.take_snapshot(idle::SnapshotKind::automatic);
  const idle::SnapshotInfo first = game.save_manager.backups().list().front();
  const std::string folder = game.save_manager.backups().folder();
  for (int i = 1; i < state.range(0); ++i) {
    const std::time_t at = static_cast<std::time_t>(first.time - i * 60);
    char name[64];
    std::strftime(name, sizeof name, "auto-%Y%m%d-%H%M%S.json", std::gmtime(&at));
    fs::copy_file(first.path, folder + "/" + name);
  }
  idle::ui::MainUI ui(game, /*drive_frames=*/false);
  ui.resize(idle::ui::CANVAS_WIDTH / 2, idle::ui::CANVAS_HEIGHT / 2);
  ui.show();
  const auto frame = [&ui] {
    ui.run_frame(1.0 / 60.0);
    QApplication::processEvents();
  };
  for (int i = 0; i < 30; ++i) frame();
  idle::ui::BattleScene* scene = ui.battle_scene();
  scene->setting_button()->click();
  frame();
  auto* setting = qobject_cast<idle::ui::SettingScene*>(scene->scene("setting"));

  double fill_ms = 0, longest_ms = 0, frames = 0, open_ms = 0, first_frame_ms = 0,
         last_frame_ms = 0, idle_ms = 0;
  for (auto _ : state) {
    QElapsedTimer all;
    all.start();
    QElapsedTimer one;
    one.start();
    setting->save_manager_button()->click();
    QApplication::processEvents();
    open_ms = one.nsecsElapsed() / 1e6;
    longest_ms = open_ms;
    idle::ui::SaveManagerPopup* p = setting->save_manager();
    frames = 0;
    while (p && !p->list_complete()) {
      one.restart();
      frame();
      const double ms = one.nsecsElapsed() / 1e6;
      if (frames == 0) first_frame_ms = ms;
      last_frame_ms = ms;
      longest_ms = std::max(longest_ms, ms);
      ++frames;
    }
    fill_ms = all.nsecsElapsed() / 1e6;
    state.PauseTiming();
    // The same popup, full and idle: what a frame costs without the filling.
    for (int i = 0; i < 30; ++i) {
      one.restart();
      frame();
      idle_ms = std::max(idle_ms, one.nsecsElapsed() / 1e6);
    }
    if (p) p->close();
    frame();
    state.ResumeTiming();
  }
  state.counters["fill_ms"] = fill_ms;
  state.counters["longest_frame_ms"] = longest_ms;
  state.counters["frames"] = frames;
  state.counters["open_ms"] = open_ms;
  state.counters["first_frame_ms"] = first_frame_ms;
  state.counters["last_frame_ms"] = last_frame_ms;
  state.counters["idle_frame_ms"] = idle_ms;
}
// A folder of one snapshot beside the full one: what the popup costs of itself.
BENCHMARK(BM_OpenSaveManager)->Arg(1)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
