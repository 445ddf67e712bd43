// The finish of the screens: rising numbers kept to the fight area, the dungeon box clear of
// the ⚙️ button, lock marks in their colours, bullet lines on one edge, lines broken by
// phrase, one heading size, and the 自动挑战 toggle after a rebirth.
#include <QMouseEvent>
#include <QTextLayout>

#include <algorithm>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/ItemFixtures.h"
#include "ui/kit/AutoToggles.h"
#include "ui/kit/FighterPanels.h"
#include "ui/kit/FloatingText.h"
#include "ui/kit/PhraseText.h"
#include "ui/kit/TintedGlyph.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/popups/RefinePopup.h"

namespace idle::ui::test {

namespace {
QRect in_window(const QWidget* w, const QWidget* window) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The mean colour of the picture's opaque pixels.
QColor mean_colour(const QImage& img) {
  double r = 0, g = 0, b = 0, n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.alpha() < 200) continue;
      r += c.red(), g += c.green(), b += c.blue(), n += 1;
    }
  return n > 0 ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// The lines `text` breaks into at `width` pixels, word joiners removed.
QStringList wrapped_lines(const QString& text, const QFont& font, int width) {
  QTextLayout layout(phrase_text(text), font);
  QTextOption opt;
  opt.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(opt);
  layout.beginLayout();
  QStringList out;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    out << layout.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
  }
  layout.endLayout();
  return out;
}
}  // namespace

TEST_F(UiTest, RisingNumbersStayInsideTheFightAreaAndWhole) {
  FloatingText* f = window->floating_text();
  game->battle_manager.stop_battle();
  frames(1);
  const QRectF clip = f->clip();
  EXPECT_EQ(clip, QRectF(0, 640, 1080, 1000));
  // A short number starts where the rule puts it.
  game->battle.player_attacked.emit(56, false);
  ASSERT_EQ(f->items().size(), 1u);
  EXPECT_EQ(f->items().back().start, scene->foe_anchor() + QPointF(75, -30));
  // A nine-digit critical hit over the foe moves left just enough to end inside.
  game->battle.player_attacked.emit(123456789, true);
  const FloatingText::Item& crit = f->items().back();
  EXPECT_LT(crit.start.x(), scene->foe_anchor().x() + 75);
  EXPECT_LE(crit.start.x() + crit.width, clip.right());
  EXPECT_GT(crit.start.x() + crit.width, clip.right() - 10);
  // Dodges over the hero would start left of the window: they move right instead.
  game->battle.monster_attacked.emit(0, false);
  EXPECT_GE(f->items().back().start.x(), clip.left());

  // Near the end of the rise the texts are above the fight area: nothing shows there.
  game->messages.clear();
  for (int i = 0; i < 4; ++i) game->battle.monster_attacked.emit(777777, true);
  seconds(0.85);
  ASSERT_FALSE(f->items().empty());
  EXPECT_LT(f->position(f->items().back()).y(), clip.top());
  const QImage img = window->grab().toImage();
  const QColor red = QColor::fromRgbF(1.0f, 0.2f, 0.2f);
  int reds_above = 0;
  for (int y = 260; y < 640; y += 2)
    for (int x = 0; x < 1080; x += 2) {
      const QColor p = img.pixelColor(x, y);
      if (std::abs(p.red() - red.red()) + std::abs(p.green() - red.green()) +
              std::abs(p.blue() - red.blue()) <
          40)
        ++reds_above;
    }
  EXPECT_EQ(reds_above, 0) << "no damage red over the message bar";
}

// The largest difference of any colour channel between two pictures of one size.
static int largest_difference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      worst = std::max({worst, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                        std::abs(p.blue() - q.blue())});
    }
  return worst;
}

TEST_F(UiTest, RisingNumbersFadeOutBeforeTheTopEdgeInsteadOfBeingCut) {
  FloatingText* f = window->floating_text();
  game->battle_manager.stop_battle();
  game->messages.clear();
  frames(2);
  // The first rows of the fight area, under the message bar, as they are without numbers.
  const QRect edge(0, int(f->clip().top()), 1080, 6);
  const QImage plain = window->grab(edge).toImage();
  for (int i = 0; i < 4; ++i) game->battle.monster_attacked.emit(777777, true);
  game->battle.player_healed.emit(45678901);
  int worst = 0, frames_seen = 0;
  while (!f->items().empty() && frames_seen < 70) {
    frames(1);
    ++frames_seen;
    worst = std::max(worst, largest_difference(plain, window->grab(edge).toImage()));
  }
  EXPECT_GT(frames_seen, 50);
  EXPECT_LT(worst, 48) << "a glyph cut at the edge shows there at full strength";
}

TEST_F(UiTest, NothingOfTheFightDrawsOverAPopup) {
  FloatingText* f = window->floating_text();
  game->battle_manager.stop_battle();
  game->messages.clear();
  frames(2);
  auto numbers_over = [&](const QRect& r) {
    // Where the rule places them: damage right of the anchor, heals and dodges left of it.
    const QPointF at = QPointF(r.center()) / window->scale();
    f->show_damage(QStringLiteral("10319"), at - QPointF(75, -30), true);
    f->show_heal(QStringLiteral("+206"), at + QPointF(50, 60));
    f->show_dodge(at + QPointF(150, -60));
    frames(1);
  };
  auto* popup = new ConfirmOverlay(QStringLiteral("离线收益"),
                                   {QStringLiteral("一行"), QStringLiteral("又一行")},
                                   QStringLiteral("确定"), QStringLiteral("取消"), scene);
  popup->show();
  frames(1);
  const QRect panel = in_window(popup->panel_widget(), window.get());
  const QImage before = window->grab(panel).toImage();
  numbers_over(panel);
  ASSERT_EQ(f->items().size(), 3u);
  EXPECT_EQ(largest_difference(before, window->grab(panel).toImage()), 0);
  snapshot(QStringLiteral("numbers_under_popup"));

  // Without the popup the same numbers do show there.
  popup->cancel_button()->click();
  f->clear_all();
  frames(2);
  const QImage open = window->grab(panel).toImage();
  numbers_over(panel);
  EXPECT_GT(largest_difference(open, window->grab(panel).toImage()), 100);
}

TEST_F(UiTest, TheDungeonBoxLeavesTheSettingButtonFree) {
  for (const QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
    window->resize(size);
    frames(1);
    scene->dungeon_box()->show();
    const QRect box = in_window(scene->dungeon_box(), window.get());
    const QRect gear = in_window(scene->setting_button(), window.get());
    EXPECT_FALSE(box.intersects(gear)) << size.width();
    EXPECT_GE(box.top(), window->canvas_rect().top()) << size.width();
  }
}

TEST_F(UiTest, LockMarksAreGreyWhenOpenAndGoldWhenLocked) {
  game->battle_manager.stop_battle();
  game->warehouse.clear_all();
  game->warehouse.add_item(idle::test::divine(0, 1, 0));
  auto* refine = new RefinePopup(*game, game->warehouse.entries()[0].id(), 0, scene);
  frames(1);
  refine->lock_box(1)->click();
  TintedGlyph* open = refine->lock_mark(0);
  TintedGlyph* locked = refine->lock_mark(1);
  EXPECT_EQ(open->text(), QStringLiteral("🔓"));
  EXPECT_EQ(locked->text(), QStringLiteral("🔒"));
  // Also after a resize restyles the rows (a style sheet would reset a palette colour).
  for (const QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
    window->resize(size);
    frames(1);
    const QColor grey = mean_colour(open->tinted());
    const QColor gold = mean_colour(locked->tinted());
    ASSERT_TRUE(grey.isValid() && gold.isValid()) << "the marks are drawn";
    EXPECT_LT(std::abs(grey.red() - grey.blue()), 12) << "grey has no hue";
    EXPECT_GT(gold.red(), gold.blue() + 80) << "gold is warm";
    EXPECT_GT(gold.green(), gold.blue() + 50);
  }
  refine->cancel_button()->click();
}

TEST_F(UiTest, BulletLinesOfAConfirmationShareOneLeftEdge) {
  auto* c = new ConfirmOverlay(
      QStringLiteral("⚠️ 确认转生"),
      {QStringLiteral("转生后将重置以下内容："), QStringLiteral("• 等级重置为 1"),
       QStringLiteral("• 仓库所有装备清空"), QStringLiteral("本次转生获得："),
       QStringLiteral("• 转生点: 1 个"), QStringLiteral("• 暴击伤害 +1%")},
      QStringLiteral("确认转生"), QStringLiteral("取消"), scene);
  for (const QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
    window->resize(size);
    frames(1);
    std::vector<int> lefts;
    int widest = 0;
    for (const QLabel* l : c->findChildren<QLabel*>()) {
      if (!l->text().startsWith(QStringLiteral("•"))) continue;
      lefts.push_back(l->mapTo(c, QPoint(0, 0)).x());
      widest = std::max(widest, l->fontMetrics().horizontalAdvance(l->text()));
    }
    ASSERT_EQ(lefts.size(), 4u);
    for (int x : lefts) EXPECT_EQ(x, lefts.front()) << size.width();
    // The block sits in the middle of the panel.
    const QWidget* panel = c->cancel_button()->parentWidget();
    const int left = lefts.front() - panel->mapTo(c, QPoint(0, 0)).x();
    EXPECT_NEAR(left, (panel->width() - widest) / 2, size.width() / 40) << size.width();
  }
  c->cancel_button()->click();
}

TEST(PhraseText, LinesBreakAfterSpacesAndPunctuationOnly) {
  QFont font;
  font.setPixelSize(32);
  const QString texts[] = {
      QStringLiteral("【VIP3】充值200元 | 攻速/经验+30% | 副本扫荡3次 | 千层塔扫荡+1次"),
      QStringLiteral("消耗: 基础1洗练石 + 锁定数×1洗练石 | 每锁定1词条消耗20钻石"),
      QStringLiteral("💡 进入后自动战斗，直到失败或通关，关闭界面返回主游戏")};
  const QString breaks = QStringLiteral(" ，。！？；：、|｜)）】」,.!?;:/");
  for (const QString& text : texts) {
    for (int width : {360, 480, 640}) {
      const QStringList lines = wrapped_lines(text, font, width);
      EXPECT_EQ(lines.join(QString()), text);
      for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString& l = lines[i];
        ASSERT_FALSE(l.isEmpty());
        EXPECT_TRUE(breaks.contains(l.back()) || lines[i + 1].startsWith(QStringLiteral("（")))
            << l.toStdString() << " | " << lines[i + 1].toStdString();
      }
    }
  }
  // An emoji keeps its variation selector; a very long run may still break.
  EXPECT_EQ(phrase_text(QStringLiteral("⚙️")), QStringLiteral("⚙️"));
  const QString run(30, QChar(0x4E00));
  EXPECT_LT(phrase_text(run).count(QChar(0x2060)), 29);
}

TEST_F(UiTest, EveryScreenHeadingHasOneSize) {
  click("Btn_Extend");
  frames(1);
  click("Extend_Recycle");
  frames(1);
  click("Btn_Temper");
  frames(1);
  for (const char* heading : {"♻️ 回收", "📦 拓展", "锻体"}) {
    QLabel* found = nullptr;
    for (QLabel* l : window->findChildren<QLabel*>())
      if (l->text() == QString::fromUtf8(heading)) found = l;
    ASSERT_NE(found, nullptr) << heading;
    EXPECT_EQ(found->font().pixelSize(), SCREEN_TITLE_PX) << heading;
  }
}

TEST_F(UiTest, TheAutoToggleShowsTheChallengeARebirthSwitchedOn) {
  ToggleButton* toggle = scene->toggles()->auto_toggle();
  ASSERT_FALSE(toggle->is_on());
  HeroSetup(game->player).level = game->rebirth.get_required_level();
  game->rebirth.perform_rebirth();
  frames(3);
  ASSERT_EQ(game->player.rebirth_count(), 1);
  ASSERT_TRUE(game->auto_battle.is_active());
  EXPECT_TRUE(toggle->is_on());
  EXPECT_EQ(toggle->text(), QStringLiteral("自动挑战"));
  // A click now switches it off, as the toggle promised.
  toggle->click();
  EXPECT_FALSE(game->auto_battle.is_active());
  EXPECT_FALSE(toggle->is_on());
}

}  // namespace idle::ui::test
