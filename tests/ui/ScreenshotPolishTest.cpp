// The polished screens with a late-game hero (level 10^6, stacks of 999999, ten-digit power
// and diamonds), each at the full (1080 x 2340) and the smallest (540 x 1170) window: every
// text shown is whole and inside the canvas, and the pictures go to
// build/.../ui_screens/5x_*.png for review.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <tuple>

#include "UiFixture.h"
#include "core/ItemFixtures.h"
#include "core/items/ItemStacks.h"
#include "ui/kit/DungeonUI.h"
#include "ui/kit/FloatingText.h"
#include "ui/kit/KeyboardControl.h"
#include "ui/kit/ToastView.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/popups/ItemDetailPopup.h"
#include "ui/popups/RefinePopup.h"
#include "ui/screens/SettingScene.h"
#include "ui/screens/WarehouseScene.h"

namespace idle::ui::test {

namespace {

// A hero far into the game, set field by field.
void craft_late_game(Game& g) {
  auto& hero = g.player;
  hero.level = 1'000'000;
  hero.rebirth_count = 9999;
  hero.vip_level = 5;
  hero.diamond = 9'876'543'210;
  hero.rebirth_points = 999999;
  hero.rebirth_attrs["atk"] = 2'000'000;
  hero.rebirth_attrs["hp"] = 900'000;
  hero.recycle_points = 999999;
  hero.recycle_attrs["recycle_atk"] = 99999;
  // The maximum hit points are derived from the fields above, so the recalculation has to come
  // before hp is filled up to max_hp.
  hero.recalc_stats();
  hero.hp = hero.max_hp;
  g.monster.spawn(1000, true);
  g.tower.highest_floor = 1000;
  Warehouse& wh = g.warehouse;
  wh.clear_all();
  // The braces hold function names, so the five makers must share one signature for the loop to
  // compile. Their stacks fill slots 0 to 4, which puts the divine piece in slot 5; press_slot(5)
  // further down relies on that.
  for (auto make : {stacks::enhance_stones, stacks::temper_stones, stacks::dungeon_scrolls,
                    stacks::wash_stones, stacks::divine_stones})
    wh.add_item(make(999999));
  wh.add_item(idle::test::divine(0, hero.level, hero.rebirth_count));
  const char* types[] = {"武器", "衣服", "鞋子", "项链"};
  const char* qualities[] = {"紫", "红", "金"};
  // Four types against three qualities repeat only after twelve steps, so each pairing appears
  // exactly once. The last argument runs from 186 up to 186 + 11 * 99999 = 1100175.
  for (int i = 0; i < 12; ++i)
    wh.add_item(idle::test::piece(types[i % 4], qualities[i % 3], 186 + i * 99999));
  // Slot 6 is the first piece of the loop, the purple weapon.
  wh.equip_item(6);
}

}  // namespace

// Fixture for the tests below: each starts on a stopped fight with the crafted hero and a full
// warehouse list, at the full window size.
class LateGameShots : public UiTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because the next line already uses the game.
    UiTest::SetUp();
    game->battle_manager.stop_battle();  // a still picture: no fight in between
    frames(1);
    craft_late_game(*game);
    // The fields were written directly, so the screen is told to read them again, and one frame is
    // run before a test looks at it.
    game->force_refresh_ui();
    frames(1);
  }
  // The window at both sizes, every text of it whole; the full size again afterwards.
  void both(const QString& name) {
    // Expects the window at 1080 x 2340 on entry. Half of both sides keeps the aspect, so the
    // small picture is the same canvas at scale 0.5. Going back to the full size lets a test call
    // this several times in a row.
    snapshot(name + QStringLiteral("_1080"));
    expect_texts_whole(window.get(), name.toStdString() + " at 1080");
    window->resize(540, 1170);
    frames(1);
    snapshot(name + QStringLiteral("_540"));
    expect_texts_whole(window.get(), name.toStdString() + " at 540");
    window->resize(1080, 2340);
    frames(1);
  }
  void press_slot(int i) {
    // The cast checks nothing, so the warehouse screen must be open before this is called. The
    // press goes straight to the slot's widget, with the local and global positions naming the
    // same point.
    auto* ws = static_cast<WarehouseScene*>(scene->scene("warehouse"));
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(20, 20),
                  QPointF(ws->slot_view(i)->mapToGlobal(QPoint(20, 20))), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ws->slot_view(i), &e);
    QApplication::processEvents();
  }
};

TEST_F(LateGameShots, TheFightWithNumbersAtTheEdgeTheDungeonBoxAndAToast) {
  // No dungeon is running; the box and its text are set by hand to get them into the picture.
  scene->dungeon_box()->show();
  scene->dungeon_progress_label()->setText(QStringLiteral("副本进度: 10/11"));
  for (int i = 0; i < 3; ++i)
    game->add_danmaku("仓库已满，掉落丢失", Notices::WAREHOUSE_FULL_COLOR);
  game->add_danmaku(Notices::wall_text(2000), Notices::WALL_COLOR);
  game->toasts.show_collapsed("🐾 宠物升级！", "烈焰神龙 Lv.999999", ToastSystem::SUCCESS, 10);
  seconds(0.1);
  // The fight is stopped, so the signals are emitted by hand. The pauses spread the numbers out:
  // at the first picture the early ones have been rising for 0.25 s and the last one for 0.1 s.
  game->battle.player_attacked.emit(987654321, true);
  game->battle.monster_attacked.emit(123456789, true);
  game->battle.monster_attacked.emit(0, false);
  game->battle.player_healed.emit(45678901);
  seconds(0.15);
  game->battle.player_attacked.emit(99999999, false);
  seconds(0.1);
  // Each rising number whole inside the fight area, left to right, and each text whole.
  auto numbers_inside = [&](const char* where) {
    // Reads the live widgets and not the picture, so it is called right after the snapshot, before
    // more time passes. The list must not be empty, or the loop would pass without checking a
    // number. A failed ASSERT leaves only this lambda; the test goes on.
    FloatingText* f = window->floating_text();
    ASSERT_FALSE(f->items().empty()) << where;
    for (const FloatingText::Item& item : f->items()) {
      // The position is the text's left edge, so adding the width gives the right edge. Only the
      // horizontal limits are checked.
      const QPointF at = f->position(item);
      EXPECT_GE(at.x(), f->clip().left()) << where << ": " << item.text.toStdString();
      EXPECT_LE(at.x() + item.width, f->clip().right()) << where << ": " << item.text.toStdString();
    }
    EXPECT_TRUE(scene->dungeon_box()->isVisible()) << where;
    EXPECT_TRUE(window->toast_view()->isVisible()) << where;
    EXPECT_TRUE(window->canvas_rect().contains(window->toast_view()->geometry())) << where;
    expect_texts_whole(window.get(), where);
  };
  snapshot(QStringLiteral("50_late_fight_1080"));
  numbers_inside("the fight at 1080");
  // The smallest window, with numbers of its own.
  window->resize(540, 1170);
  frames(1);
  game->battle.player_attacked.emit(987654321, true);
  game->battle.monster_attacked.emit(123456789, true);
  seconds(0.25);
  snapshot(QStringLiteral("50_late_fight_540"));
  numbers_inside("the fight at 540");
  window->resize(1080, 2340);
  frames(1);
}

TEST_F(LateGameShots, TheWarehouseAndTheRefiningPopup) {
  click("Btn_Warehouse");
  frames(1);
  both(QStringLiteral("51_late_warehouse"));
  press_slot(5);  // the divine piece
  auto* ws = static_cast<WarehouseScene*>(scene->scene("warehouse"));
  ws->detail_popup().button("Btn_Refine")->click();
  QApplication::processEvents();
  RefinePopup* refine = ws->detail_popup().refine_popup();
  ASSERT_NE(refine, nullptr);
  refine->lock_box(1)->click();
  refine->lock_box(3)->click();
  // Nothing is refined here: the toast is posted directly so that it appears together with the
  // open popup.
  game->toasts.show_success("洗炼成功！", "消耗 3 洗练石, 40 钻石");
  seconds(0.4);
  both(QStringLiteral("52_late_refine"));
}

TEST_F(LateGameShots, TheRebirthConfirmationAndTheRecycleScreen) {
  click("Btn_Rebirth");
  frames(1);
  scene->scene("rebirth")->findChild<QPushButton*>(QStringLiteral("Rebirth_Do"))->click();
  frames(1);
  // The overlay found in the scene must also be the one the keyboard control holds as its open
  // popup.
  auto* confirm = scene->findChild<ConfirmOverlay*>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(confirm->isVisible());
  EXPECT_EQ(window->keyboard().open_popup(), confirm);
  both(QStringLiteral("53_late_rebirth_confirm"));
  // Cancelling keeps the crafted hero as it is and closes the question before the next screen is
  // opened.
  confirm->cancel_button()->click();
  click("Btn_Extend");
  frames(1);
  click("Extend_Recycle");
  frames(1);
  ASSERT_NE(scene->current_view(), nullptr);
  // The recycle page lives inside the extend screen, so the scene name stays "extend" after the
  // second click.
  EXPECT_EQ(scene->current_scene_name(), "extend");
  both(QStringLiteral("54_late_recycle"));
}

TEST_F(LateGameShots, TheRunScreensTheShopAndTheVipOverview) {
  // Each tuple holds the button to press, the scene name expected afterwards and the picture's
  // name. std::tuple turns the literals into const char*, so the three entries have one type
  // despite their different lengths.
  for (auto [button, screen, shot] : {std::tuple{"Btn_Tower", "tower", "55_late_tower"},
                                      std::tuple{"Btn_Dungeon", "dungeon", "56_late_dungeon"},
                                      std::tuple{"Btn_Shop", "shop", "57_late_shop"}}) {
    click(button);
    frames(2);
    EXPECT_EQ(scene->current_scene_name(), screen);
    ASSERT_NE(scene->current_view(), nullptr) << screen;
    both(QString::fromLatin1(shot));
  }
  scene->setting_button()->click();
  frames(1);
  qobject_cast<SettingScene*>(scene->scene("setting"))->vip_button()->click();
  frames(1);
  // Without an open popup the pictures would show just the settings screen, so the test stops here
  // in that case.
  ASSERT_NE(window->keyboard().open_popup(), nullptr);
  both(QStringLiteral("58_late_vip_overview"));
}

}  // namespace idle::ui::test
