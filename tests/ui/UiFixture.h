// A game and its window for widget tests: scale 1 (1080 x 2340), frames driven by hand at
// 1/60 s, the main screen built by the first frame.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Game.h"
#include "ui/MainUI.h"
#include "ui/screens/BattleScene.h"

namespace idle::ui::test {

// A mouse press at `at` inside `w`, as a click starts.
inline void press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), button, button,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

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
  void SetUp() override { start_at(QSize(1080, 2340)); }
  // A fresh game and its window at `size` from the first frame on.
  void start_at(QSize size) {
    window.reset();
    game.reset();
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
    window->resize(size);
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

  // Every label and button shown under `root` holds its whole text: each line fits the
  // width it was given (a wrapping label its height too), and it lies inside the canvas.
  void expect_texts_whole(QWidget* root, const std::string& where) {
    const QRect canvas = window->canvas_rect();
    auto check = [&](QWidget* w, const QString& text, int room_w, bool wraps) {
      if (!w->isVisible() || w->visibleRegion().isEmpty() || text.isEmpty()) return;
      const QString name = w->objectName().isEmpty() ? text.left(12) : w->objectName();
      const QRect at(w->mapTo(window.get(), QPoint(0, 0)), w->size());
      EXPECT_TRUE(canvas.adjusted(-1, -1, 1, 1).contains(at))
          << where << ": " << name.toStdString() << " lies outside the canvas";
      const QFontMetrics fm(w->font());
      if (wraps) {
        EXPECT_LE(w->heightForWidth(w->width()), w->height() + 1)
            << where << ": " << name.toStdString() << " is cut at the bottom";
        return;
      }
      for (const QString& line : text.split(QLatin1Char('\n')))
        EXPECT_LE(fm.horizontalAdvance(line), room_w + 1)
            << where << ": \"" << line.toStdString() << "\" is cut";
    };
    for (QLabel* l : root->findChildren<QLabel*>()) {
      if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) continue;
      check(l, l->text(), l->contentsRect().width() - 2 * std::max(0, l->margin()), l->wordWrap());
    }
    for (QPushButton* b : root->findChildren<QPushButton*>())
      check(b, b->text(), b->width(), false);
  }

  QTemporaryDir data_dir;
  bool load_save = false;
  std::unique_ptr<Game> game;
  std::unique_ptr<MainUI> window;
  BattleScene* scene = nullptr;
};

}  // namespace idle::ui::test
