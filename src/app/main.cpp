// idle-hero: the game window (idle-hero --help lists the options).
//   idle-hero                        plays, with the save in the per-user data folder
//   idle-hero --data-dir DIR         plays with the save in DIR
//   idle-hero --frame-stats SECONDS  plays that long, then prints the median and 99th
//                                    percentile CPU time per frame (also apart for the
//                                    seconds with sound on and off, which alternate), the
//                                    frame rate, the pictures and the sounds loaded
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "core/Game.h"
#include "platform/FolderLock.h"
#include "ui/CommandLine.h"
#include "ui/MainUI.h"
#include "ui/kit/StandardDialogs.h"
#include "ui/kit/UiKit.h"
#include "ui/sound/SoundBoard.h"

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

// The icon from the desktop's icon theme when it has the game's (installed, on a desktop);
// otherwise the picture in the picture folder (beside the program, or the installed data
// folder). Returns where it came from, for the frame report.
const char* set_window_icon() {
  const QString id = QStringLiteral(IDLE_APP_ID);
  if (QIcon::hasThemeIcon(id)) {
    QApplication::setWindowIcon(QIcon::fromTheme(id));
    return "icon theme";
  }
  const QIcon file(idle::ui::asset_path("assets/icon.png"));
  if (file.availableSizes().isEmpty()) return "none";
  QApplication::setWindowIcon(file);
  return "picture folder";
}

void log_picture_folder() {
  const QString folder = idle::ui::picture_folder();
  if (folder.isEmpty())
    std::printf("[ImageManager] 未找到图片目录\n");
  else
    std::printf("[ImageManager] 图片目录: %s\n", qUtf8Printable(folder));
  std::fflush(stdout);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

// Which recorded frames ran with the sound on: after the first second (start-up, left out
// of both), the measurement switches the sound off every other second, without touching
// the player's preferences, so both halves see the same game.
struct SoundSplit {
  std::vector<std::size_t> switches;  // frame counts at each whole second
  std::vector<double> frames(const std::vector<double>& cpu, bool on) const {
    std::vector<double> out;
    std::size_t seconds = 0;
    for (std::size_t i = 0; i < cpu.size(); ++i) {
      while (seconds < switches.size() && switches[seconds] <= i) ++seconds;
      // Second 1 plays with the sound, second 2 without, and so on.
      if (seconds > 0 && sound_on_after(seconds) == on) out.push_back(cpu[i]);
    }
    return out;
  }
  static bool sound_on_after(std::size_t seconds) { return seconds % 2 == 1; }
};

void print_frame_stats(const idle::ui::MainUI& window, const QElapsedTimer& wall, const char* icon,
                       const SoundSplit& split) {
  const auto& cpu = window.frame_cpu_seconds();
  std::printf("frames %zu in %.2f s: %.1f frames per second\n", cpu.size(),
              wall.nsecsElapsed() / 1e9, window.recorded_fps());
  std::printf("CPU per frame: median %.3f ms, p99 %.3f ms, max %.3f ms\n",
              percentile(cpu, 0.5) * 1e3, percentile(cpu, 0.99) * 1e3, percentile(cpu, 1.0) * 1e3);
  for (const bool on : {true, false}) {
    const std::vector<double> part = split.frames(cpu, on);
    std::printf("CPU per frame, sound %s: median %.3f ms, p99 %.3f ms (%zu frames)\n",
                on ? "on " : "off", percentile(part, 0.5) * 1e3, percentile(part, 0.99) * 1e3,
                part.size());
  }
  const idle::ui::PictureCounts pictures = idle::ui::picture_counts();
  std::printf("pictures: %d loaded, %d missing; window icon: %s\n", pictures.loaded,
              pictures.missing, icon);
  const idle::ui::SoundBoard& sound = window.sound();
  std::printf("sounds: %d loaded, %d missing; audio output: %s; %d started\n",
              sound.library().loaded(), sound.library().missing(), sound.output_name(),
              sound.started());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Read before QApplication: --help and --version need no display.
  QStringList arg_list;
  for (int i = 0; i < argc; ++i) arg_list << QString::fromLocal8Bit(argv[i]);
  const idle::ui::GameArgs args = idle::ui::parse_game_args(arg_list, QStringLiteral(IDLE_VERSION));
  if (args.quit) {
    std::fputs(qUtf8Printable(args.text), args.exit_code == 0 ? stdout : stderr);
    return args.exit_code;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("idle-hero"));
  QApplication::setApplicationVersion(QStringLiteral(IDLE_VERSION));
  QApplication::setApplicationDisplayName(QStringLiteral("挂机勇者"));
  QGuiApplication::setDesktopFileName(QStringLiteral(IDLE_APP_ID));
  const char* icon = set_window_icon();
  pick_fonts();
  idle::ui::install_qt_chinese(app);  // Qt's own dialogs in Chinese, like the game
  log_picture_folder();

  // The save folder: --data-dir, else the per-user data folder. Measuring frames without
  // one plays a fresh game in a folder thrown away afterwards: the real save stays as it was.
  std::unique_ptr<QTemporaryDir> scratch;
  QString data_dir = args.data_dir;
  if (data_dir.isEmpty() && args.frame_stats > 0.0) {
    scratch = std::make_unique<QTemporaryDir>();
    data_dir = scratch->path();
  }
  if (data_dir.isEmpty()) {
    data_dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data_dir);  // a failure shows as "[SaveSystem] 保存失败" at the first save
  } else if (!QDir().mkpath(data_dir)) {
    std::fprintf(stderr, "idle-hero: cannot create the data folder %s\n", qUtf8Printable(data_dir));
    return 2;
  }

  // One game per save folder: a second one would put its own progress back over the
  // first one's at its next save. The second start shows why and brings nothing up.
  idle::FolderLock lock(QDir(data_dir).absolutePath().toStdString(), "idle-hero");
  const idle::FolderLock::Result locked = lock.acquire();
  if (locked == idle::FolderLock::Result::held) {
    std::fprintf(stderr, "idle-hero: 游戏已在运行: 存档文件夹 %s 正被 %s 使用\n",
                 qUtf8Printable(data_dir), idle::FolderLock::describe(lock.holder()).c_str());
    if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
        QGuiApplication::platformName() != QLatin1String("minimal"))
      QMessageBox::warning(nullptr, QStringLiteral("挂机勇者"), QStringLiteral("游戏已在运行"));
    return 2;
  }
  // A folder where no lock can be made (read-only) still plays: its saves fail and say so.
  if (locked == idle::FolderLock::Result::error)
    std::printf("[SaveSystem] 无法锁定存档文件夹: %s\n", lock.error().c_str());
  if (locked == idle::FolderLock::Result::taken_over)
    std::printf("[SaveSystem] 已接管已结束的进程留下的存档锁: %s\n",
                idle::FolderLock::describe(lock.holder()).c_str());

  idle::GameOptions options;
  options.seed = std::random_device{}();
  idle::Game game(std::move(options));
  // The save file is read at the end of the first frame, before the main screen builds.
  game.open(QDir(data_dir).absolutePath().toStdString());
  idle::ui::MainUI window(game);
  // Closing the window saves, then quits.
  window.on_close = [&game] { game.save.save_game(); };
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  const int h = std::max(400, std::min(avail.height(), avail.width() * idle::ui::CANVAS_HEIGHT /
                                                           idle::ui::CANVAS_WIDTH));
  window.resize(h * idle::ui::CANVAS_WIDTH / idle::ui::CANVAS_HEIGHT, h);
  window.show();

  QElapsedTimer wall;
  SoundSplit split;
  QTimer sound_switch;
  if (args.frame_stats > 0.0) {
    window.record_frame_stats(true);
    wall.start();
    sound_switch.callOnTimeout(&window, [&] {
      split.switches.push_back(window.frame_cpu_seconds().size());
      window.sound().set_suspended(!SoundSplit::sound_on_after(split.switches.size()));
    });
    sound_switch.start(1000);
    QTimer::singleShot(static_cast<int>(args.frame_stats * 1000), &window, [&] {
      sound_switch.stop();
      print_frame_stats(window, wall, icon, split);
      window.close();
    });
  }
  return app.exec();
}
