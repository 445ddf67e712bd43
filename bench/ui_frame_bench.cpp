// What one frame of the main screen costs offscreen: the game's tick, the notifications it
// causes, the views' frame work and the repaint of what changed. A quiet frame (the fight
// with nothing to show), a busy one (a kill with its drop line, a level-up, a toast and
// rising numbers) and the running fight of a long-play save (long rising numbers, a kill
// every few hits).
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "core/Game.h"
#include "ui/MainUI.h"
#include "ui/screens/BattleScene.h"

namespace {

struct Window {
  QTemporaryDir data;
  std::unique_ptr<idle::Game> game;
  std::unique_ptr<idle::ui::MainUI> ui;

  // `save`: a save file the game reads at start-up, as the game does (none: a new game).
  explicit Window(const QString& save = {}) {
    idle::GameOptions o;
    o.seed = 3;
    o.echo_log = false;
    game = std::make_unique<idle::Game>(std::move(o));
    if (!save.isEmpty()) {
      QFile::copy(save, data.filePath(QStringLiteral("save_data.json")));
      game->save.set_data_dir(data.path().toStdString());
      game->save.start();
    }
    ui = std::make_unique<idle::ui::MainUI>(*game, /*drive_frames=*/false);
    ui->resize(idle::ui::CANVAS_WIDTH / 2, idle::ui::CANVAS_HEIGHT / 2);
    ui->show();
    for (int i = 0; i < 120; ++i) frame();
  }
  void frame() {
    ui->run_frame(1.0 / 60.0);
    QApplication::processEvents();  // the repaint of what changed
  }
};

void BM_QuietFrame(benchmark::State& state) {
  Window w;
  // No attacks, no numbers: the hero idles between foes.
  w.game->battle_manager.stop_battle();
  for (int i = 0; i < 120; ++i) w.frame();
  for (auto _ : state) w.frame();
}
BENCHMARK(BM_QuietFrame)->Unit(benchmark::kMicrosecond);

void BM_FightFrame(benchmark::State& state) {
  Window w;
  for (auto _ : state) w.frame();
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

// The same on bench/long_play_save.json (bench/make_long_play_save).
void BM_LongPlayFightFrame(benchmark::State& state) {
  Window w(QStringLiteral(IDLE_BENCH_DIR "/long_play_save.json"));
  if (w.game->player.level() <= 1) {
    state.SkipWithError("the long-play save did not load");
    return;
  }
  for (auto _ : state) w.frame();
}
BENCHMARK(BM_LongPlayFightFrame)->Unit(benchmark::kMicrosecond);

// One busy frame a second in a running fight: the 59 ordinary frames between two busy
// ones run untimed, so the numbers still rising are those a real second leaves.
void BM_BusyFrame(benchmark::State& state) {
  Window w;
  auto& g = *w.game;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 59; ++i) w.frame();
    state.ResumeTiming();
    // What a kill that levels up and drops brings in one frame.
    g.battle.player_attacked.emit(1234, true);
    g.monster.take_damage(g.monster.hp());
    g.player.gain_exp(g.player.get_exp_needed());
    g.progress.add_kill(g.monster.level());
    g.add_danmaku("获得 蓝品 武器", {0.2, 0.5, 1.0});
    g.toasts.show_success("获得装备", "蓝品 武器");
    g.monster.spawn(g.monster.level());
    g.force_refresh_ui();
    w.frame();
  }
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
