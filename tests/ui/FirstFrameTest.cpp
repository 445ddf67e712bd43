// Text sizes from the very first frame: a window opened at the size a screen gives it
// (landscape desktops included) draws every label of the main screen at the game's scale,
// and so does the window after a save was imported into it.
#include <QFontMetrics>

#include <cmath>

#include "UiFixture.h"
#include "ui/kit/AttributeDisplay.h"

namespace idle::ui::test {

namespace {

// The window size the game opens at on a screen of `screen` (the whole height, portrait).
QSize window_on(QSize screen) {
  const int h =
      std::max(400, std::min(screen.height(), screen.width() * CANVAS_HEIGHT / CANVAS_WIDTH));
  return {h * CANVAS_WIDTH / CANVAS_HEIGHT, h};
}

class FirstFrameTest : public UiTest {
 protected:
  // Each label of the status bar and the attribute block at its size times the scale, or
  // smaller only where its text would not fit.
  void expect_scaled(const std::string& where) {
    const double s = window->scale();
    struct Expect {
      QLabel* label;
      int logical;
    };
    std::vector<Expect> labels = {
        {scene->kill_label(), 30}, {scene->diamond_label(), 32}, {scene->power_label(), 36}};
    for (const char* k : {"atk", "def", "hp", "crit", "crit_dmg", "hit", "dodge", "reduce", "aspd",
                          "exp", "vampire", "dungeon_atk", "dungeon_def", "dungeon_hp"})
      labels.push_back({scene->attributes()->label(k), 32});
    for (const Expect& e : labels) {
      const int full = std::max(1, int(std::lround(e.logical * s)));
      const int px = e.label->font().pixelSize();
      const QString text = e.label->text();
      EXPECT_LE(px, full) << where << ": " << text.toStdString();
      QFont f = e.label->font();
      f.setPixelSize(full);
      if (QFontMetrics(f).horizontalAdvance(text) <= e.label->contentsRect().width())
        EXPECT_EQ(px, full) << where << ": " << text.toStdString() << " fits but is shrunk";
    }
  }
};

TEST_F(FirstFrameTest, LabelsHaveTheirSizeFromTheFirstFrameAtEveryWindowSize) {
  const QSize screens[] = {{1920, 1080}, {2560, 1440}, {1366, 768}, {1080, 2340},
                           {600, 1300},  {540, 1170},  {1107, 2400}};
  for (const QSize screen : screens) {
    start_at(window_on(screen));
    const std::string where =
        std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    expect_scaled(where + ", first frame");
    frames(30);
    expect_scaled(where + ", half a second on");
    // A save imported into the running game: everything is rewritten at once.
    game->player.level = 321;
    game->player.dungeon_drop_atk = 123456;
    const ImportCheck check =
        game->save_manager.check_import_text(game->save_manager.export_text());
    ASSERT_TRUE(check.ok) << check.reason;
    game->player.level = 1;
    ASSERT_TRUE(game->save_manager.import_checked(check).ok);
    frames(2);
    expect_scaled(where + ", after an import");
    if (screen == QSize(600, 1300) || screen == QSize(1920, 1080))
      snapshot(QStringLiteral("first_frame_%1x%2").arg(screen.width()).arg(screen.height()));
  }
}

}  // namespace
}  // namespace idle::ui::test
