// The one-time tip on screen: its card, the gold frames around the controls it speaks of
// (following a screen switch), its dismissal; and the settings row for the message bar's
// filter and the tips switch. Pictures at both sizes go to build/.../ui_screens/.
#include <QApplication>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/ItemFixtures.h"
#include "core/items/ItemStacks.h"
#include "core/items/Quality.h"
#include "core/save/SaveJson.h"
#include "ui/kit/AutoToggles.h"
#include "ui/kit/DanmakuView.h"
#include "ui/kit/MessageTipsRow.h"
#include "ui/kit/TipView.h"
#include "ui/screens/SettingScene.h"

#include <fstream>
#include <sstream>

namespace idle::ui::test {
namespace {

// Raises tips in a running game and checks the card and its frames by geometry, with controls,
// card and frames all compared as rectangles in the window. The tip view catches up with the
// screen over a number of frames, so after an event, a resize or a screen switch the tip tests run
// FOLLOW_EVERY + 1 frames before they look. The last test takes the other path, from a click on
// the settings row through the game to the save file and the message bar.
QRect rect_in_window(QWidget* w, QWidget* window) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

class TipsViewTest : public UiTest {
 protected:
  // The base class must run first, since it creates the game whose battle is stopped here.
  void SetUp() override {
    UiTest::SetUp();
    game->battle_manager.stop_battle();  // a still picture: no fight in between
    frames(1);
  }
  // Starts at the current count, so items already in the warehouse are kept and exactly the free
  // slots are filled. The type rotates with i % 4 and the last argument is 1 + i, so slot 5 gets a
  // "衣服" with 6 and no two added pieces are equal.
  void fill_warehouse() {
    const char* types[] = {"武器", "衣服", "鞋子", "项链"};
    for (std::int64_t i = game->warehouse.get_item_count(); i < Warehouse::max_slots; ++i)
      game->warehouse.add_item(idle::test::piece(types[i % 4], "白", 1 + i));
  }
  // Whether some frame holds the control whole.
  bool framed(const char* object_name) {
    // A name that matches no widget, or a hidden widget, counts as not framed, so
    // EXPECT_FALSE(framed(...)) means something only for a control that is known to exist.
    auto* w = window->findChild<QWidget*>(QString::fromUtf8(object_name));
    if (!w || !w->isVisible()) return false;
    const QRect r = rect_in_window(w, window.get());
    for (const QRect& f : window->tip_view()->frames_in_parent())
      if (f.contains(r)) return true;
    return false;
  }
  // The card must lie inside the canvas and share no pixel with a frame. It may move to get there:
  // only the result is checked, not a fixed place.
  void expect_card_hides_no_frame(const char* where) {
    const QRect card = window->tip_view()->geometry();
    EXPECT_TRUE(window->canvas_rect().contains(card)) << where;
    for (const QRect& f : window->tip_view()->frames_in_parent())
      EXPECT_FALSE(card.intersects(f)) << where;
  }
  nlohmann::ordered_json saved() {
    // The file is read anew at each call, so a check sees only what was already written at that
    // moment.
    std::ifstream in(game->save.save_path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return parse_save_text(s.str()).value;
  }
};

TEST_F(TipsViewTest, TheFullWarehouseTipFramesTheTogglesThenTheDecomposeButtonUntilDismissed) {
  fill_warehouse();
  game->warehouse.add_item(idle::test::piece("武器", "紫", 5));  // refused
  frames(TipView::FOLLOW_EVERY + 1);
  TipView* tip = window->tip_view();
  // Stops the test if no card came up, because the title check reads through current(), which is
  // null when no tip is open.
  ASSERT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->title_label()->text().toStdString(), game->tips.current()->title);
  // One frame holds all six quality toggles, others the switch and the warehouse button.
  EXPECT_TRUE(framed("Toggle_Decompose"));
  EXPECT_TRUE(framed("Btn_Warehouse"));
  for (const QualityConfig& q : ORDINARY_QUALITIES)
    EXPECT_TRUE(framed(("Decompose_" + std::string(q.name)).c_str())) << q.name;
  // The count shows that the quality toggles share a frame: one for them, one for the switch and
  // one for the warehouse button.
  EXPECT_EQ(tip->frames_in_parent().size(), 3u);
  expect_card_hides_no_frame("the battle screen");
  snapshot(QStringLiteral("60_tip_warehouse_full_1080"));
  expect_texts_whole(window.get(), "the tip at 1080");
  window->resize(540, 1170);
  frames(TipView::FOLLOW_EVERY + 1);
  EXPECT_TRUE(framed("Btn_Warehouse"));
  expect_card_hides_no_frame("the battle screen at 540");
  snapshot(QStringLiteral("60_tip_warehouse_full_540"));
  expect_texts_whole(window.get(), "the tip at 540");
  // Back to full size, so that the open warehouse is checked and pictured at 1080.
  window->resize(1080, 2340);
  frames(1);

  // The warehouse opens: its "一键分解" is framed too, and the tip stays.
  click("Btn_Warehouse");
  frames(TipView::FOLLOW_EVERY + 1);
  EXPECT_TRUE(framed("Btn_DecomposeAll"));
  // The warehouse lies over the status bar: its toggles are not framed through it.
  EXPECT_FALSE(framed("Toggle_Decompose"));
  EXPECT_EQ(tip->frames_in_parent().size(), 2u);
  expect_card_hides_no_frame("the warehouse");
  snapshot(QStringLiteral("60_tip_warehouse_open_1080"));

  click("Btn_TipDismiss");
  frames(1);
  EXPECT_FALSE(tip->isVisible());
  // The frames are drawn by a widget apart from the card, so its hiding is checked separately.
  EXPECT_FALSE(tip->highlight()->isVisible());
  EXPECT_EQ(game->tips.current(), nullptr);
}

TEST_F(TipsViewTest, EveryTipsCardFitsBothSizesAndHidesNoneOfItsFrames) {
  HeroSetup(game->player).vip_level = 1;  // the boss tip's longest text
  for (QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
    window->resize(size);
    frames(1);
    for (TipId id : Tips::ALL) {
      const std::string where = std::string(Tips::key(id)) + " at " + std::to_string(size.width());
      // Raises the tip directly, without playing up to the event that normally brings it.
      game->tips.reach(id);
      frames(TipView::FOLLOW_EVERY + 1);
      ASSERT_TRUE(window->tip_view()->isVisible()) << where;
      EXPECT_FALSE(window->tip_view()->frames_in_parent().empty()) << where;
      expect_card_hides_no_frame(where.c_str());
      expect_texts_whole(window.get(), where);
      if (id == TipId::boss_losses)
        snapshot(qs("60_tip_boss_losses_" + std::to_string(size.width())));
      // Each tip is dismissed before the next is raised, so every round starts with no card open.
      click("Btn_TipDismiss");
      frames(1);
    }
    // An empty list of seen tips. Without it the 540 round would ask for tips that the 1080 round
    // already dismissed.
    const nlohmann::ordered_json none = nlohmann::ordered_json::array();
    game->tips.load(&none);  // all unseen again for the other size
  }
}

TEST_F(TipsViewTest, TheSettingsRowHidesExperienceLinesAndSwitchesTipsOffAndSavesBoth) {
  scene->setting_button()->click();
  frames(1);
  // The cast gives null for a missing scene or one of another type, and the test then stops before
  // using it.
  auto* settings = qobject_cast<SettingScene*>(scene->scene("setting"));
  ASSERT_NE(settings, nullptr);
  auto* row = settings->findChild<MessageTipsRow*>();
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->filter_button(MessageFilter::all)->is_on());
  EXPECT_TRUE(row->tips_toggle()->is_on());
  snapshot(QStringLiteral("61_settings_1080"));
  expect_texts_whole(window.get(), "settings at 1080");
  window->resize(540, 1170);
  frames(1);
  snapshot(QStringLiteral("61_settings_540"));
  expect_texts_whole(window.get(), "settings at 540");
  window->resize(1080, 2340);
  frames(1);

  auto* bar = scene->findChild<DanmakuView*>();
  ASSERT_NE(bar, nullptr);
  game->add_danmaku("BOSS击杀成功！", {1, 0.8, 0});
  game->add_danmaku("获得经验 +120", {0, 1, 0});
  frames(1);
  EXPECT_EQ(bar->line(0)->text(), QStringLiteral("获得经验 +120"));
  row->filter_button(MessageFilter::hide_exp)->click();
  frames(1);
  EXPECT_EQ(bar->line(0)->text(), QStringLiteral("BOSS击杀成功！"));
  EXPECT_TRUE(row->filter_button(MessageFilter::hide_exp)->is_on());
  EXPECT_FALSE(row->filter_button(MessageFilter::all)->is_on());
  // Nothing here calls a save, so the click itself has to write the file.
  EXPECT_EQ(saved()["message_filter"], "hide_exp");
  row->filter_button(MessageFilter::hide_exp)->click();  // the chosen one stays chosen
  EXPECT_TRUE(row->filter_button(MessageFilter::hide_exp)->is_on());

  row->tips_toggle()->click();
  frames(1);
  EXPECT_FALSE(game->tips.enabled());
  EXPECT_EQ(saved()[Tips::ENABLED_KEY], false);
  game->warehouse.add_item(stacks::dungeon_scrolls(1));
  frames(1);
  EXPECT_FALSE(window->tip_view()->isVisible());
}

}  // namespace
}  // namespace idle::ui::test
