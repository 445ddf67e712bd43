// idle-hero: the game window.
//   idle-hero                        plays
//   idle-hero --frame-stats SECONDS  plays that long, then prints the median and 99th
//                                    percentile CPU time per frame and the frame rate
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "core/Game.h"
#include "ui/MainUI.h"
#include "ui/kit/UiKit.h"

namespace {

// Noto Sans CJK SC for the text and Noto Color Emoji for the emoji when they are
// installed; otherwise whatever the system offers.
void pick_fonts() {
  const QStringList installed = QFontDatabase::families();
  QStringList families;
  for (const QString& f : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Color Emoji")})
    if (installed.contains(f)) families << f;
  if (families.isEmpty()) return;
  QFont font = QApplication::font();
  font.setFamilies(families);
  QApplication::setFont(font);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace

int main(int argc, char** argv) {
  double stats_seconds = 0.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frame-stats") == 0 && i + 1 < argc) {
      stats_seconds = std::atof(argv[++i]);
      if (!(stats_seconds > 0.0)) {
        std::fprintf(stderr, "usage: idle-hero [--frame-stats SECONDS]\n");
        return 2;
      }
    }
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("idle-hero"));
  QApplication::setApplicationDisplayName(QStringLiteral("挂机勇者"));
  QApplication::setWindowIcon(QIcon(idle::ui::asset_path("assets/icon.png")));
  pick_fonts();

  idle::GameOptions options;
  options.seed = std::random_device{}();
  idle::Game game(std::move(options));
  // The save file lives in the per-user data folder; it is read at the end of the first
  // frame, before the main screen builds itself.
  const QString data_dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(data_dir);
  game.save.set_data_dir(data_dir.toStdString());
  game.save.start();
  game.save_manager.start();  // snapshots and restore points in backups/ next to the save
  idle::ui::MainUI window(game);
  // Closing the window saves, then quits.
  window.on_close = [&game] { game.save.save_game(); };
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  const int h = std::max(400, std::min(avail.height(), avail.width() * idle::ui::CANVAS_HEIGHT /
                                                           idle::ui::CANVAS_WIDTH));
  window.resize(h * idle::ui::CANVAS_WIDTH / idle::ui::CANVAS_HEIGHT, h);
  window.show();

  QElapsedTimer wall;
  if (stats_seconds > 0.0) {
    window.record_frame_stats(true);
    wall.start();
    QTimer::singleShot(static_cast<int>(stats_seconds * 1000), &window, [&] {
      const auto& cpu = window.frame_cpu_seconds();
      std::printf("frames %zu in %.2f s: %.1f frames per second\n", cpu.size(),
                  wall.nsecsElapsed() / 1e9, window.recorded_fps());
      std::printf("CPU per frame: median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                  percentile(cpu, 0.5) * 1e3, percentile(cpu, 0.99) * 1e3,
                  percentile(cpu, 1.0) * 1e3);
      std::fflush(stdout);
      window.close();
    });
  }
  return app.exec();
}
