// Renders the main screen in a few states to PNG files under the build folder
// (tests/ui_screens/*.png) for review, and checks that what should be drawn is drawn.
#include <QLabel>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/items/ItemStacks.h"
#include "ui/kit/FighterPanels.h"
#include "ui/kit/FloatingText.h"
#include "ui/kit/ToastView.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/popups/RunPopup.h"
#include "ui/screens/DungeonScene.h"
#include "ui/screens/PetScene.h"
#include "ui/screens/SettingScene.h"
#include "ui/screens/TowerScene.h"

namespace idle::ui::test {

namespace {
// True when some pixel of the area is close to the colour (the text is really painted).
bool has_color_near(const QImage& img, const QRect& area, const QColor& c, int tolerance = 40) {
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2) {
      const QColor p = img.pixelColor(x, y);
      if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
              std::abs(p.blue() - c.blue()) <
          tolerance)
        return true;
    }
  return false;
}
}  // namespace

TEST_F(UiTest, ScreenshotsOfTheMainScreen) {
  // A new game, a few seconds into its first fight.
  seconds(2.0);
  QImage img = snapshot(QStringLiteral("01_new_game"));
  ASSERT_EQ(img.size(), QSize(1080, 2340));

  // The boss unlocked: the button lit and the info line up.
  for (int i = 0; i < 10; ++i) game->progress.add_kill();
  frames(1);
  img = snapshot(QStringLiteral("02_boss_unlocked"));
  const QRect info = scene->info_label()->geometry().translated(
      scene->info_label()->parentWidget()->mapTo(window.get(), QPoint(0, 0)));
  EXPECT_TRUE(has_color_near(img, info, to_qcolor({1, 0.35, 0})));

  // A boss fight with a toast and rising numbers.
  scene->boss_button()->click();
  seconds(1.5);
  game->battle.player_attacked.emit(1234, true);
  game->battle.monster_attacked.emit(56, false);
  game->battle.player_attacked.emit(0, false);
  game->toasts.show_success("BOSS来袭！", "击败它进入下一关");
  seconds(0.4);
  img = snapshot(QStringLiteral("03_boss_fight_toast"));
  EXPECT_TRUE(game->monster.is_boss());
  EXPECT_TRUE(has_color_near(img, window->toast_view()->geometry(), to_qcolor({1, 0.84, 0})));

  // A VIP 5 name in its seven colours.
  HeroSetup(game->player).vip_level = 5;
  HeroSetup(game->player).player_name = "七彩勇者大人";
  game->player.recalc_stats();
  game->force_refresh_ui();
  seconds(3.0);
  snapshot(QStringLiteral("04_vip5_name"));

  // A full message bar.
  const Color colors[] = {{0, 1, 0.53}, {1, 0.8, 0}, {0, 1, 1}, {1, 0.2, 0.2}, {0.5, 0.8, 1}};
  const char* texts[] = {"获得经验 +5", "升级！当前等级: 9", "进入副本！", "副本失败",
                         "副本剩余: 3 只怪物"};
  for (int i = 0; i < 5; ++i) game->add_danmaku(texts[i], colors[i]);
  frames(1);
  snapshot(QStringLiteral("05_full_message_bar"));
}

// The dungeon screen over the battle view, then its sweep result in front of it.
TEST_F(UiTest, ScreenshotsOfTheDungeonScreen) {
  HeroSetup(game->player).vip_level = 2;
  game->player.recalc_stats();
  ASSERT_TRUE(game->warehouse.add_item(stacks::dungeon_scrolls(5)));
  click("Btn_Dungeon");
  frames(2);
  auto* s = dynamic_cast<DungeonScene*>(scene->scene("dungeon"));
  ASSERT_NE(s, nullptr);
  QImage img = snapshot(QStringLiteral("30_dungeon"));
  const QRect panel = s->panel()->geometry().translated(s->mapTo(window.get(), QPoint(0, 0)));
  EXPECT_TRUE(has_color_near(img, panel, to_qcolor({1, 0.84, 0}))) << "the title is drawn";

  s->sweep_button()->click();
  frames(1);
  ASSERT_NE(s->result_popup(), nullptr);
  snapshot(QStringLiteral("31_dungeon_sweep_result"));
}

// The tower screen with sweeps left, its sweep result, and the reset confirmation.
TEST_F(UiTest, ScreenshotsOfTheTowerScreen) {
  HeroSetup(game->player).rebirth_count = 10;
  HeroSetup(game->player).tower_highest_floor = 120;
  click("Btn_Tower");
  frames(2);
  auto* s = dynamic_cast<TowerScene*>(scene->scene("tower"));
  ASSERT_NE(s, nullptr);
  snapshot(QStringLiteral("32_tower"));

  s->sweep_button()->click();
  frames(1);
  ASSERT_NE(s->result_popup(), nullptr);
  snapshot(QStringLiteral("33_tower_sweep_result"));
  s->result_popup()->button(QStringLiteral("确定"))->click();
  s->sweep_button()->click();
  s->result_popup()->button(QStringLiteral("确定"))->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  ASSERT_TRUE(game->warehouse.add_item(stacks::make_stack("塔重置卷", "特殊", "金", "", 3)));
  s->reset_button()->click();
  frames(1);
  ASSERT_NE(s->reset_popup(), nullptr);
  snapshot(QStringLiteral("34_tower_reset_confirm"));
}

// A smaller, wider window: the canvas keeps its aspect, centred, with everything scaled.
TEST_F(UiTest, ScreenshotOfASmallWideWindowKeepsTheAspect) {
  window->resize(700, 1000);
  frames(30);
  EXPECT_DOUBLE_EQ(window->scale(), 1000.0 / 2340.0);
  const QRect canvas = window->canvas_rect();
  EXPECT_EQ(canvas.height(), 1000 - 0);
  EXPECT_NEAR(canvas.center().x(), 350, 1);
  EXPECT_EQ(scene->geometry(), canvas);
  const QImage img = snapshot(QStringLiteral("06_small_window"));
  EXPECT_EQ(img.pixelColor(5, 500), QColor(Qt::black)) << "letterbox bars";
  // The function bar sits at the bottom 350 of 2340.
  const QWidget* bar = scene->function_button(QStringLiteral("Btn_Warehouse"))->parentWidget();
  EXPECT_NEAR(bar->geometry().top(), 1000.0 * (2340 - 350) / 2340, 2);
}

// The pet screen with a few pets, then the detail popup of a divine pet.
TEST_F(UiTest, ScreenshotsOfThePetScreen) {
  for (const char* q : {"紫", "红", "金", "神", "紫"}) game->pets.add_pet(q);
  game->pets.add_pet_exp(2000);
  click("Btn_Pet");
  frames(1);
  auto* pets = qobject_cast<PetScene*>(scene->scene("pet"));
  ASSERT_NE(pets, nullptr);
  QImage img = snapshot(QStringLiteral("07_pet_screen"));
  const QWidget* first = pets->pet_slot(0);
  const QRect slot(first->mapTo(window.get(), QPoint(0, 0)), first->size());
  EXPECT_TRUE(has_color_near(img, slot, to_qcolor(PetSystem::get_pet_color("紫"))));
  pets->open_detail("pet_4");
  img = snapshot(QStringLiteral("08_pet_detail_divine"));
  EXPECT_TRUE(has_color_near(img, QRect(0, 0, 1080, 2340), QColor(255, 153, 102)))
      << "the attack line's colour";
}

// The settings screen after a free rename, and the VIP overview at VIP 3.
TEST_F(UiTest, ScreenshotsOfTheSettingsScreen) {
  game->player.add_recharge(250);
  scene->setting_button()->click();
  frames(1);
  auto* settings = qobject_cast<SettingScene*>(scene->scene("setting"));
  ASSERT_NE(settings, nullptr);
  settings->name_input()->setText(QStringLiteral("七彩勇者"));
  settings->rename_button()->click();
  seconds(3.0);
  snapshot(QStringLiteral("09_settings"));
  settings->vip_button()->click();
  frames(1);
  const QImage img = snapshot(QStringLiteral("10_vip_overview"));
  EXPECT_TRUE(has_color_near(img, QRect(0, 0, 1080, 2340), to_qcolor({1, 0.84, 0})));
}

}  // namespace idle::ui::test

namespace idle::ui::test {

// The growth screens with some progress on them, and the rebirth popup.
TEST_F(UiTest, ScreenshotsOfTheGrowthScreens) {
  auto& hero = game->player;
  HeroSetup(hero).rebirth_count = 3;
  HeroSetup(hero).level = game->rebirth.get_required_level();
  HeroSetup(hero).rebirth_points = 7;
  HeroSetup(hero).rebirth_attrs["atk"] = 4;
  HeroSetup(hero).rebirth_attrs["crit"] = 2;
  HeroSetup(hero).rebirth_attrs["jump_chance"] = 1;
  HeroSetup(hero).temper_attrs["hp"] = 3;
  HeroSetup(hero).temper_attrs["crit"] = 3;
  HeroSetup(hero).recycle_points = 4200;
  HeroSetup(hero).recycle_attrs["recycle_hit"] = 15;
  HeroSetup(hero).recycle_attrs["recycle_aspd"] = 50;
  game->warehouse.add_item(stacks::temper_stones(42));
  hero.recalc_stats();

  click("Btn_Rebirth");
  frames(1);
  QImage img = snapshot(QStringLiteral("40_rebirth"));
  QWidget* rebirth = scene->scene("rebirth");
  ASSERT_NE(rebirth, nullptr);
  EXPECT_TRUE(has_color_near(img, rebirth->geometry(), to_qcolor(AttrColors::ATK)));
  rebirth->findChild<QPushButton*>(QStringLiteral("Rebirth_Do"))->click();
  frames(1);
  snapshot(QStringLiteral("41_rebirth_popup"));
  auto* popup = scene->findChild<ConfirmOverlay*>();
  ASSERT_NE(popup, nullptr);
  popup->cancel_button()->click();

  click("Btn_Temper");
  frames(1);
  snapshot(QStringLiteral("42_temper"));

  click("Btn_Extend");
  frames(1);
  click("Extend_Recycle");
  frames(1);
  snapshot(QStringLiteral("43_extend_recycle"));

  // A small window: every row still fits above the function bar.
  window->resize(540, 1170);
  click("Btn_Rebirth");
  frames(2);
  snapshot(QStringLiteral("44_rebirth_small_window"));
  auto* reset = rebirth->findChild<QPushButton*>(QStringLiteral("Rebirth_Reset"));
  EXPECT_LE(reset->mapTo(scene, QPoint(0, reset->height())).y(),
            scene->function_button(QStringLiteral("Btn_Warehouse"))->parentWidget()->y());
}

}  // namespace idle::ui::test
