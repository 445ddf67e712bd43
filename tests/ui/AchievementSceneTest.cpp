// The achievements screen: the tenth function-bar button and its mark, the header, a row's
// progress in the chosen number format, 领取 and 全部领取, and pictures at both sizes
// (build/.../ui_screens/ach_*.png) for review.
#include <QLabel>
#include <QScrollBar>

#include "UiFixture.h"
#include "core/StatisticsProbe.h"
#include "ui/screens/AchievementScene.h"

namespace idle::ui::test {

namespace {

// Compares what the achievements screen and the mark on its button show with the state of a
// running game in the main window. reach_some() brings the game to a known mix of claimed, waiting
// and unreached rows, and open_screen() then opens the screen by its button. Rows are addressed by
// position, which index() looks up from the id. After a change or a click the tests run a frame or
// two before they read the widgets. The second test makes no comparisons and only takes pictures.
class AchievementSceneTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game->battle_manager.stop_battle();  // a still picture
    frames(1);
  }
  // Some rows reached (one of them claimed), others part of the way.
  void reach_some() {
    Statistics& s = game->statistics;
    s.highest_stage = 120;
    s.kills = 54'321;
    s.bosses = 12;
    s.highest_level = 250;
    // Comes after the plain writes to the counters and before the claim, which must find stage_10
    // reached.
    StatisticsProbe::play_second(s);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(game->achievements.claim("stage_10").paid, 1);
    frames(2);
  }
  AchievementScene* open_screen() {
    click("Btn_Achievement");
    frames(2);
    auto* screen = window->findChild<AchievementScene*>();
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The caller gets
    // the null and has to check it.
    EXPECT_NE(screen, nullptr);
    EXPECT_TRUE(screen && screen->isVisible());
    return screen;
  }
  // Found by object name; null if there is no such label.
  QLabel* mark() const { return window->findChild<QLabel*>(QStringLiteral("Achievement_Mark")); }
  // An unknown id gives rows.size(), one past the last row, so ids must be spelled as in the
  // catalogue.
  static std::size_t index(std::string_view id) {
    const auto rows = achievement_catalogue::all();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].id == id) return i;
    return rows.size();
  }
};

TEST_F(AchievementSceneTest, TheMarkTheHeaderAndTheRowsFollowTheGame) {
  auto* button = scene->function_button(QStringLiteral("Btn_Achievement"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(scene->function_buttons_in_order().size(), 10u);
  EXPECT_EQ(scene->function_buttons_in_order().back(), button);
  EXPECT_TRUE(button->toolTip().contains(QStringLiteral("快捷键 0")));
  ASSERT_NE(mark(), nullptr);
  EXPECT_FALSE(mark()->isVisibleTo(button));  // nothing waits

  reach_some();
  const std::int64_t waiting = game->achievements.claimable_count();
  // More than two, so that rows are still left for the claim-all button after one is claimed by
  // itself.
  ASSERT_GT(waiting, 2);
  EXPECT_TRUE(mark()->isVisibleTo(button));
  EXPECT_EQ(mark()->text(), QString::number(waiting));

  AchievementScene* screen = open_screen();
  ASSERT_NE(screen, nullptr);
  // The reached count includes stage_10, which is claimed, so it is not the number on the mark.
  EXPECT_EQ(screen->header()->text(), QStringLiteral("已达成 %1/%2")
                                          .arg(game->achievements.reached_count())
                                          .arg(achievement_catalogue::all().size()));
  // Progress in the chosen format, capped at the target once reached.
  EXPECT_EQ(screen->progress_text(index("kills_100000")), QStringLiteral("54321/100000"));
  EXPECT_EQ(screen->progress_text(index("kills_1000")), QStringLiteral("1000/1000"));
  game->display.set_number_style(NumberStyle::wan_yi);
  // 54321 / 10000 = 5.4321, shown with two decimals. The new style applies at once, without
  // opening the screen again.
  EXPECT_EQ(screen->progress_text(index("kills_100000")), QStringLiteral("5.43万/10.00万"));
  // A claimed row shows its day, a waiting one its button, one not reached neither.
  EXPECT_FALSE(screen->claim_button(index("stage_10"))->isVisibleTo(screen));
  EXPECT_TRUE(screen->status_label(index("stage_10"))->text().endsWith(QStringLiteral("达成")));
  EXPECT_TRUE(screen->claim_button(index("stage_50"))->isVisibleTo(screen));
  // The highest stage is 120, short of 300.
  EXPECT_EQ(screen->status_label(index("stage_300"))->text(), QStringLiteral("未达成"));

  // Read before the click, so that the reward can be checked as a difference.
  const std::int64_t diamonds = game->player.get_diamond();
  screen->claim_button(index("stage_50"))->click();
  frames(1);
  EXPECT_EQ(game->player.get_diamond(),
            diamonds + achievement_catalogue::find("stage_50")->reward.diamonds);
  EXPECT_FALSE(screen->claim_button(index("stage_50"))->isVisibleTo(screen));
  EXPECT_EQ(mark()->text(), QString::number(waiting - 1));

  screen->claim_all_button()->click();
  frames(1);
  EXPECT_EQ(game->achievements.claimable_count(), 0);
  EXPECT_FALSE(mark()->isVisibleTo(button));
  EXPECT_FALSE(screen->claim_all_button()->isEnabled());
}

TEST_F(AchievementSceneTest, Pictures) {
  reach_some();
  game->statistics.count_drop("紫");
  // A first pet reaches a row as well; the frames after it let the mark catch up before the
  // picture.
  game->pets.add_pet("紫");
  frames(2);
  snapshot(QStringLiteral("ach_bar_1080"));
  open_screen();
  snapshot(QStringLiteral("ach_screen_1080"));
  window->resize(540, 1170);
  frames(2);
  snapshot(QStringLiteral("ach_screen_540"));
  auto* screen = window->findChild<AchievementScene*>();
  // The scroll range depends on the layout, so the maximum is read only after the resize and its
  // frames.
  screen->scroll_area()->verticalScrollBar()->setValue(
      screen->scroll_area()->verticalScrollBar()->maximum());
  frames(1);
  snapshot(QStringLiteral("ach_screen_540_end"));
  // Back to the first size without scrolling, to show what becomes of the end position.
  window->resize(1080, 2340);
  frames(2);
  snapshot(QStringLiteral("ach_screen_1080_end"));
}

}  // namespace

}  // namespace idle::ui::test
