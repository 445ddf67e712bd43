// The texts and backdrops drawn once into pictures and copied afterwards: what reaches the
// screen is what direct drawing would show, a moving text leaves nothing behind, and a
// picture is drawn again when what it shows changes.
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>
#include <QStaticText>

#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "ui/kit/FighterPanels.h"
#include "ui/kit/FloatingText.h"
#include "ui/kit/ToastView.h"

namespace idle::ui::test {
namespace {

// What the window's backing store holds: the pixels actually painted, not a fresh render
// (grab() would paint every widget again and hide a stale rectangle).
QImage on_screen(QWidget* window, const QRect& r) {
  return window->screen()
      ->grabWindow(window->winId(), r.x(), r.y(), r.width(), r.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The largest difference of any colour channel, and how many pixels differ by more than 24.
struct Difference {
  int worst = 0;
  int pixels = 0;
};
Difference difference(const QImage& a, const QImage& b) {
  Difference d;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int worst = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
      d.worst = std::max(d.worst, worst);
      if (worst > 24) ++d.pixels;
    }
  return d;
}

class DrawnOnceTest : public UiTest {
 protected:
  void quiet_fight() {
    game->battle_manager.stop_battle();
    game->messages.clear();
    frames(2);
    window->floating_text()->clear_all();
    frames(1);
  }
  QRect fight_pixels() const {
    const QRectF c = window->floating_text()->clip();
    const double s = window->scale();
    return QRectF(c.x() * s, c.y() * s, c.width() * s, c.height() * s).toAlignedRect();
  }
};

TEST_F(DrawnOnceTest, RisingNumbersLeaveNothingBehindAsTheyRiseAndGo) {
  for (const QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
    start_at(size);
    quiet_fight();
    const QRect fight = fight_pixels();
    const QImage plain = on_screen(window.get(), fight);
    game->battle.player_attacked.emit(987654321, true);
    game->battle.monster_attacked.emit(123456, false);
    game->battle.player_healed.emit(45678901);
    game->battle.monster_attacked.emit(0, false);
    frames(20);
    EXPECT_GT(difference(plain, on_screen(window.get(), fight)).pixels, 500)
        << size.width() << ": the numbers show";
    seconds(1.1);
    ASSERT_TRUE(window->floating_text()->items().empty());
    const Difference after = difference(plain, on_screen(window.get(), fight));
    EXPECT_EQ(after.worst, 0) << size.width() << ": " << after.pixels << " pixels left behind";
  }
}

// The copied picture against the same text drawn straight onto the fight, as the layer
// drew it before: the shadow, the colour and the place all match.
TEST_F(DrawnOnceTest, ARisingNumberLooksAsIfDrawnDirectly) {
  for (const QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
    start_at(size);
    quiet_fight();
    FloatingText* layer = window->floating_text();
    const QRect fight = fight_pixels();
    const QImage plain = on_screen(window.get(), fight);
    game->battle.player_attacked.emit(13792706, true);
    game->battle.player_healed.emit(1241343);
    frames(3);  // still below the top edge's fade, at full strength
    QImage expected = plain;
    {
      QPainter p(&expected);
      p.translate(-fight.topLeft());
      for (const FloatingText::Item& item : layer->items()) {
        QFont f = layer->font();
        f.setPixelSize(int(std::lround(item.size * window->scale())));
        f.setBold(true);
        p.setFont(f);
        const QPointF exact = layer->position(item) * window->scale();
        const QPointF at(std::round(exact.x()), std::round(exact.y()));
        const double shadow = std::max(1.0, 3.0 * window->scale());
        p.setOpacity(layer->opacity(item));
        p.setPen(QColor(0, 0, 0, 200));
        p.drawStaticText(at + QPointF(shadow, shadow), QStaticText(item.text));
        p.setPen(item.color);
        p.drawStaticText(at, QStaticText(item.text));
      }
    }
    ASSERT_EQ(layer->items().size(), 2u);
    const Difference d = difference(expected, on_screen(window.get(), fight));
    // Only the antialiased edges differ a little (the glyphs are blended onto a clear
    // picture instead of the fight); a text one pixel off differs by far more.
    EXPECT_LT(d.worst, 64) << size.width() << ": " << d.pixels << " pixels differ";
  }
}

// A picture drawn at one scale is never shown at another: the rising ones are drawn again,
// and a text already seen at the old scale is drawn afresh.
TEST_F(DrawnOnceTest, RisingNumbersAreDrawnAgainForANewScale) {
  FloatingText* layer = window->floating_text();
  quiet_fight();
  game->battle.player_attacked.emit(55555, false);
  game->battle.player_attacked.emit(55555, true);
  ASSERT_EQ(layer->items().size(), 2u);
  const int tall[2] = {layer->items()[0].sprite.height(), layer->items()[1].sprite.height()};
  window->resize(540, 1170);
  frames(1);
  ASSERT_EQ(layer->items().size(), 2u);
  for (int i = 0; i < 2; ++i)
    EXPECT_NEAR(layer->items()[i].sprite.height(), tall[i] / 2.0, tall[i] / 8.0) << i;
  game->battle.player_attacked.emit(55555, false);
  EXPECT_NEAR(layer->items().back().sprite.height(), tall[0] / 2.0, tall[0] / 8.0);
}

// A fighter's panel keeps its rounded, see-through backdrop at every size: outside the
// corner the fight shows untouched, inside it is darkened, and so is the middle.
TEST_F(DrawnOnceTest, FighterPanelsRedrawTheirBackdropAtANewSize) {
  for (const QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
    if (size != window->size()) {
      window->resize(size);
      frames(2);
    }
    QWidget* panel = scene->foe_panel();
    const QRect r(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
    const QImage with = on_screen(window.get(), r);
    panel->hide();
    frames(1);
    const QImage without = on_screen(window.get(), r);
    panel->show();
    frames(1);
    auto darker = [&](QPoint p) {
      const QColor a = with.pixelColor(p), b = without.pixelColor(p);
      return a.red() + a.green() + a.blue() < b.red() + b.green() + b.blue() - 30;
    };
    const int w = r.width(), h = r.height();
    EXPECT_FALSE(darker({w - 1, h - 1})) << size.width() << ": the corner is rounded off";
    EXPECT_TRUE(darker({w - 12, h - 12})) << size.width();
    EXPECT_TRUE(darker({w - 3, h / 2})) << size.width() << ": the backdrop reaches the edge";
  }
}

// The toast's banner is one picture: new words or a new scale draw it again.
TEST_F(DrawnOnceTest, TheToastShowsItsNewWordsAndItsNewSize) {
  ToastView* toast = window->toast_view();
  auto banner = [&] {
    frames(1);
    return on_screen(window.get(), toast->geometry());
  };
  game->toasts.show_collapsed("🐾 宠物升级！", "烈焰神龙 Lv.2", ToastSystem::SUCCESS, 10);
  seconds(0.5);  // past the fade-in
  const QImage first = banner();
  game->toasts.show_collapsed("🐾 宠物升级！", "烈焰神龙 Lv.3", ToastSystem::SUCCESS, 10);
  const QImage updated = banner();
  EXPECT_GT(difference(first, updated).pixels, 10) << "the new level shows";
  // Against a toast shown with those words from the start.
  const QImage fresh = [&] {
    start_at(QSize(1080, 2340));
    toast = window->toast_view();  // the first window's went with it
    game->toasts.show_collapsed("🐾 宠物升级！", "烈焰神龙 Lv.3", ToastSystem::SUCCESS, 10);
    seconds(0.5);
    return banner();
  }();
  EXPECT_EQ(difference(updated, fresh).pixels, 0);

  const QSize big = toast->size();
  window->resize(540, 1170);
  const QImage small = banner();
  EXPECT_LT(toast->width(), big.width() * 3 / 4);
  // The banner's backdrop reaches its whole new size: the middle of its bottom edge is
  // the dark fill, not what lies under the toast.
  const QColor edge = small.pixelColor(small.width() / 2, small.height() - 6);
  EXPECT_LT(edge.red() + edge.green() + edge.blue(), 120);
}

}  // namespace
}  // namespace idle::ui::test
