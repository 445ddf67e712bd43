// A game and its window for widget tests: scale 1 (1080 x 2340), frames driven by hand at
// 1/60 s, the main screen built by the first frame.
#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Game.h"
#include "ui/MainUI.h"
#include "ui/screens/BattleScene.h"

namespace idle::ui::test {

// A new game's save file in `dir`, written at `unix_time` (a start later replays the time
// away).
inline bool write_new_save(const QString& dir, double unix_time) {
  GameOptions o;
  o.clock = std::make_unique<FakeClock>(unix_time);
  o.echo_log = false;
  Game first(std::move(o));
  first.save.set_data_dir(dir.toStdString());
  first.start();
  return first.save.save_game();
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameOptions o;
    o.seed = 7;
    o.clock = std::make_unique<FakeClock>();
    o.echo_log = false;
    game = std::make_unique<Game>(std::move(o));
    // Toggles and runs save at once: into a folder of this test's own.
    game->save.set_data_dir(data_dir.path().toStdString());
    // A test that put a save file there has it read, as the game reads it at start-up.
    if (load_save) game->save.start();
    window = std::make_unique<MainUI>(*game, /*drive_frames=*/false);
    window->resize(1080, 2340);
    window->show();
    frames(1);
    scene = window->battle_scene();
    ASSERT_NE(scene, nullptr);
  }
  void TearDown() override {
    window.reset();
    game.reset();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) window->run_frame(1.0 / 60.0);
    QApplication::processEvents();
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  void click(const char* object_name) {
    auto* b = window->findChild<QPushButton*>(QString::fromUtf8(object_name));
    ASSERT_NE(b, nullptr) << object_name;
    b->click();
  }

  // Renders the window to build/.../ui_screens/NAME.png for review.
  QImage snapshot(const QString& name) {
    QApplication::processEvents();
    QImage image = window->grab().toImage();
    QDir().mkpath(QStringLiteral("ui_screens"));
    image.save(QStringLiteral("ui_screens/%1.png").arg(name));
    return image;
  }

  QTemporaryDir data_dir;
  bool load_save = false;
  std::unique_ptr<Game> game;
  std::unique_ptr<MainUI> window;
  BattleScene* scene = nullptr;
};

}  // namespace idle::ui::test
