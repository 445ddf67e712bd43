// The battle view: the fighters' panels, the rising numbers over them, the attribute
// block and the tower-exit confirmation.
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "platform/Numbers.h"
#include "ui/kit/AttributeDisplay.h"
#include "ui/kit/FighterPanels.h"
#include "ui/kit/FloatingText.h"
#include "ui/popups/ConfirmOverlay.h"

namespace idle::ui::test {

// Changes the game's state or emits its signals by hand, then reads the labels, colours and
// positions that the battle view shows. Most tests use the window and game of UiTest; the one for
// missing pictures builds its own, because the asset folder has to be switched first. Many checks
// follow a signal with no frame in between, so the panels must update while the signal is handled.
// Only the rising numbers need frames to move, and there the count of frames matters.
TEST_F(UiTest, HeroHpTextTruncatesAndTheBarFollows) {
  struct Case {
    std::int64_t hp, max_hp;
    const char* text;
  };
  // 249 of 250 is 99.6 %, written as 99%, and 1 of 250 is 0.4 %, written as 0%. So 100% shows only
  // at full health.
  for (const Case& c :
       {Case{1, 250, "0%"}, Case{249, 250, "99%"}, Case{250, 250, "100%"}, Case{0, 250, "0%"}}) {
    HeroSetup(game->player).max_hp = c.max_hp;
    HeroSetup(game->player).hp = c.hp;
    game->player.hp_changed.emit(c.hp, c.max_hp);
    EXPECT_EQ(scene->hero_panel()->hp_label()->text(), QString::fromUtf8(c.text)) << c.hp;
    // The bar keeps the fraction that the text drops, 99.6 for 249 of 250.
    EXPECT_DOUBLE_EQ(scene->hero_panel()->hp_bar()->value(), 100.0 * c.hp / c.max_hp);
  }
}

// The colours of every character of a VIP 5 name, in order.
QStringList name_colors(const QString& html) {
  // Upper case makes the comparison independent of how the hex digits are written. Text without a
  // colour gives an empty list.
  QStringList out;
  static const QRegularExpression re(QStringLiteral("color:(#[0-9a-fA-F]{6})"));
  for (auto it = re.globalMatch(html); it.hasNext();) out << it.next().captured(1).toUpper();
  return out;
}

TEST(VipName, FiveCyclesSevenColoursOverTheCharacters) {
  EXPECT_EQ(name_colors(vip_name_html("勇者王", 5)),
            (QStringList{"#FF0000", "#FF7700", "#FFFF00"}));
  const QStringList nine = name_colors(vip_name_html("一二三四五六七八九", 5));
  ASSERT_EQ(nine.size(), 9);
  // The eighth character has index 7, and 7 % 7 = 0 starts again at the first colour; the ninth
  // gets the second.
  EXPECT_EQ(nine[7], "#FF0000");
  EXPECT_EQ(nine[8], "#FF7700");
  // Below the rainbow, one colour covers the whole name, so two characters give a single entry.
  EXPECT_EQ(name_colors(vip_name_html("勇者", 1)), (QStringList{"#6699FF"}));
  EXPECT_EQ(name_colors(vip_name_html("勇者", 0)), (QStringList{"#FFFFFF"}));
  // An empty name gives no markup at all, not an empty coloured span.
  EXPECT_TRUE(vip_name_html("", 5).isEmpty());
  // Markup in a name is shown as text, never interpreted.
  EXPECT_TRUE(vip_name_html("<b>", 3).contains(QStringLiteral("&lt;b&gt;")));
}

TEST_F(UiTest, FoePanelSwitchesBetweenBossAndOrdinaryFoe) {
  FoePanel* foe = scene->foe_panel();
  EXPECT_TRUE(foe->picture_path().endsWith(QStringLiteral("monster.png")));
  // No frame runs after this, so the panel must have changed by the time spawn returns.
  game->monster.spawn(3, true);
  EXPECT_TRUE(foe->picture_path().endsWith(QStringLiteral("boss.png")));
  EXPECT_EQ(foe->name_label()->text(), QStringLiteral("BOSS"));
  EXPECT_EQ(foe->name_label()->palette().color(QPalette::WindowText), to_qcolor({1, 0.2, 0.2}));
  EXPECT_TRUE(foe->boss_tag()->isVisible());
  EXPECT_EQ(foe->level_label()->text(), QStringLiteral("Lv.3"));
  // Going back to an ordinary foe must undo each boss mark: picture, name, colour and tag.
  game->monster.spawn(3, false);
  EXPECT_TRUE(foe->picture_path().endsWith(QStringLiteral("monster.png")));
  EXPECT_EQ(foe->name_label()->text(), QStringLiteral("小怪"));
  EXPECT_EQ(foe->name_label()->palette().color(QPalette::WindowText), to_qcolor({1, 1, 1}));
  EXPECT_FALSE(foe->boss_tag()->isVisible());
}

// Only the ordinary foe's picture exists: no background, no hero, no boss picture.
TEST(MissingPictures, AreToleratedAndTheFoeKeepsItsOldPicture) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("assets/images"));
  // Copied before the root is switched, while asset_path still leads to the real pictures.
  ASSERT_TRUE(QFile::copy(asset_path("assets/images/monster.png"),
                          dir.filePath(QStringLiteral("assets/images/monster.png"))));
  // Has to come before the window is built, so that its pictures are looked for in the temporary
  // folder.
  set_asset_root(dir.path());
  GameOptions o;
  o.echo_log = false;
  o.clock = std::make_unique<FakeClock>();
  Game game(std::move(o));
  // Declared after the game that it refers to, so it is destroyed first.
  MainUI window(game, false);
  window.resize(1080, 2340);
  window.run_frame(1.0 / 60.0);
  BattleScene* scene = window.battle_scene();
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(scene->fight_area()->has_picture());
  const QString monster = scene->foe_panel()->picture_path();
  EXPECT_TRUE(monster.endsWith(QStringLiteral("monster.png")));
  game.monster.spawn(1, true);
  // With no boss picture to load, the old one stays, while the name still changes to the boss.
  EXPECT_EQ(scene->foe_panel()->picture_path(), monster);
  EXPECT_EQ(scene->foe_panel()->name_label()->text(), QStringLiteral("BOSS"));
  const QImage img = window.grab().toImage();  // paints the dark fill, no crash
  EXPECT_FALSE(img.isNull());
  // The root outlives this test, so it is set back before the temporary folder is deleted.
  set_asset_root(QString());
}

TEST_F(UiTest, AttacksRiseOverThePanelOfTheOneHit) {
  auto* layer = window->floating_text();
  const QPointF foe = scene->foe_anchor();
  const QPointF hero = scene->hero_anchor();
  // The foe stands to the right of the hero, so a number over the wrong fighter could not match by
  // accident.
  ASSERT_GT(foe.x(), hero.x());

  // Damage of 0 stands for a miss and is shown as a word, not as a number.
  game->battle.player_attacked.emit(0, false);  // the hero missed: over the foe
  game->battle.player_attacked.emit(60, true);
  game->battle.monster_attacked.emit(17, false);
  game->battle.player_healed.emit(9);
  // Checked with ASSERT because the items are indexed below, in the order of the signals.
  ASSERT_EQ(layer->items().size(), 4u);
  const auto& dodge = layer->items()[0];
  EXPECT_EQ(dodge.text, QStringLiteral("闪避"));
  EXPECT_EQ(dodge.size, 48);
  // Texts start 30 above the anchor; the sideways shift depends on the kind: -150 for a dodge, 75
  // for damage and -50 for healing.
  EXPECT_EQ(dodge.start, foe + QPointF(-150, -30));
  const auto& crit = layer->items()[1];
  EXPECT_EQ(crit.text, QStringLiteral("暴击! 60"));
  EXPECT_EQ(crit.size, 64);
  EXPECT_EQ(crit.color, to_qcolor({1, 0.2, 0.2}));
  EXPECT_EQ(crit.start, foe + QPointF(75, -30));
  const auto& hit = layer->items()[2];
  EXPECT_EQ(hit.text, QStringLiteral("17"));
  EXPECT_EQ(hit.size, 48);
  // The foe's attack lands on the hero, so its number starts from the hero's anchor.
  EXPECT_EQ(hit.start, hero + QPointF(75, -30));
  const auto& heal = layer->items()[3];
  EXPECT_EQ(heal.text, QStringLiteral("+9"));
  EXPECT_EQ(heal.color, to_qcolor({0, 1, 0}));
  EXPECT_EQ(heal.start, hero + QPointF(-50, -30));
}

TEST_F(UiTest, RisingNumbersClimbTo180AboveThePanelInOneSecondAndGo) {
  auto* layer = window->floating_text();
  game->battle_manager.stop_battle();  // only this one number rises
  frames(1);
  // Stopping the battle adds no new numbers but may leave old ones in the air, which would upset
  // the count.
  layer->clear_all();
  game->battle.monster_attacked.emit(5, false);
  const QPointF anchor = scene->hero_anchor();
  ASSERT_EQ(layer->items().size(), 1u);
  seconds(0.5);
  ASSERT_EQ(layer->items().size(), 1u);
  // The climb goes from 30 to 180 above the anchor, 150 in one second, so half a second adds 75.
  EXPECT_NEAR(layer->position(layer->items()[0]).y(), anchor.y() - 30 - 75, 1.5);
  // With the 30 frames of the half second this makes 59 of 60. A steady climb is then at about
  // 177.5, inside the tolerance of 6.
  frames(29);
  ASSERT_EQ(layer->items().size(), 1u);
  EXPECT_NEAR(layer->position(layer->items()[0]).y(), anchor.y() - 180, 6.0);
  // The sixtieth frame completes the second and removes the number.
  frames(1);
  EXPECT_TRUE(layer->items().empty());
  // The layer lies over the scene, so clicks have to pass through it.
  EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(UiTest, AttributeBlockFormatsEachLine) {
  HeroSetup(game->player).rebirth_attrs["exp_rate"] = 1;  // base rate 105
  HeroSetup(game->player).vip_level = 1;
  game->player.recalc_stats();
  // Written after recalc_stats, which works the stats out afresh; the signal by hand then brings
  // it to the label.
  HeroSetup(game->player).crit = 12.0;
  game->player.stats_changed.emit();
  auto* a = scene->attributes();
  EXPECT_EQ(a->label("crit")->text(), QStringLiteral("暴击 12.0%"));
  // 105 * 1.1 = 115.5 is cut to 115, not rounded up. The brackets show the base and the VIP
  // factor.
  EXPECT_EQ(a->label("exp")->text(), QStringLiteral("经验倍率 115% (105*1.1)"));
  EXPECT_EQ(a->label("aspd")->text(),
            QStringLiteral("攻速 %1").arg(qs(fixed_decimals(game->player.aspd(), 2))));
  EXPECT_EQ(a->label("atk")->palette().color(QPalette::WindowText), to_qcolor({1, 0.6, 0.4}));

  HeroSetup(game->player).vip_level = 0;
  game->player.recalc_stats();
  game->player.stats_changed.emit();
  EXPECT_EQ(a->label("aspd")->text(), QStringLiteral("攻速 1.00"));
  // Without VIP there is no factor, so the brackets go too.
  EXPECT_EQ(a->label("exp")->text(), QStringLiteral("经验倍率 105%"));
  EXPECT_EQ(a->label("dungeon_hp")->text(), QStringLiteral("副本血量 +0"));
}

TEST_F(UiTest, PetPanelWithoutAPet) {
  frames(1);
  EXPECT_EQ(scene->pet_panel()->level_label()->text(), QStringLiteral("宠物 无"));
  // Name and experience are left blank, so nothing of an earlier pet could remain.
  EXPECT_TRUE(scene->pet_panel()->name_label()->text().isEmpty());
  EXPECT_TRUE(scene->pet_panel()->exp_label()->text().isEmpty());
}

// The confirmation blocks everything under it; "取消" closes it and nothing else happens.
TEST_F(UiTest, ConfirmationBlocksClicksAndCancelChangesNothing) {
  int confirmed = 0, cancelled = 0;
  // The scene is the parent and so owns the overlay, which must cover it completely.
  auto* overlay = new ConfirmOverlay(
      QStringLiteral("⚠️ 确认退出"), {QStringLiteral("退出千层塔将回到主游戏")},
      QStringLiteral("确认退出"), QStringLiteral("取消"), scene);
  overlay->on_confirm = [&] { ++confirmed; };
  overlay->on_cancel = [&] { ++cancelled; };
  QApplication::processEvents();
  EXPECT_EQ(overlay->geometry(), scene->rect());
  // A point in the corner, away from the buttons. An accepted press is not passed on to the
  // parent, which is what keeps the scene below from reacting.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(overlay, &press);
  EXPECT_TRUE(press.isAccepted());
  EXPECT_TRUE(overlay->isVisible());
  overlay->cancel_button()->click();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(confirmed, 0);
  EXPECT_FALSE(overlay->isVisible());
  // Once it is gone, a new scale must not reach its widgets (they are freed).
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Half and then double ends at the scale it began with. The overlay pointer is no longer valid
  // here and must not be used.
  scene->set_scale(scene->scale() * 0.5);
  scene->set_scale(scene->scale() * 2.0);
  // Without a tower run the exit button opens nothing.
  scene->tower_exit_button()->click();
  EXPECT_EQ(scene->tower_confirmation(), nullptr);
}

}  // namespace idle::ui::test
