// The tower and the dungeon as the main screen shows them: the refusals of the function
// bar during a run, the tower exit with its blocking confirmation, the run's message-bar
// lines and the dungeon progress box.
#include <QLabel>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/items/ItemStacks.h"
#include "ui/popups/ConfirmOverlay.h"

namespace idle::ui::test {

class TowerRunTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    HeroSetup(game->player).rebirth_count = 10;  // the tower opens from ten rebirths
    ASSERT_TRUE(game->tower.enter_tower());
    frames(2);
  }
};

TEST_F(TowerRunTest, EnteringShowsTheExitButtonAndItsLine) {
  EXPECT_TRUE(scene->tower_exit_button()->isVisible());
  bool line = false;
  for (const auto& m : game->messages.lines()) line |= m.text == "进入千层塔！";
  EXPECT_TRUE(line);
}

TEST_F(TowerRunTest, DungeonButtonRefusesDuringATowerRun) {
  click("Btn_Dungeon");
  frames(1);
  EXPECT_EQ(game->toasts.text(), "已在千层塔中");
  EXPECT_EQ(scene->current_scene_name(), "battle");
  EXPECT_EQ(scene->scene("dungeon"), nullptr);
  click("Btn_Tower");
  EXPECT_EQ(game->toasts.text(), "已在千层塔中");
  EXPECT_EQ(scene->scene("tower"), nullptr);
}

TEST_F(TowerRunTest, CancelKeepsTheRunAndConfirmLeavesIt) {
  click("Btn_TowerExit");
  ConfirmOverlay* confirm = scene->tower_confirmation();
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(confirm->isVisible());
  confirm->cancel_button()->click();
  frames(2);
  EXPECT_EQ(scene->tower_confirmation(), nullptr);
  EXPECT_TRUE(game->tower.is_in_tower());
  EXPECT_TRUE(scene->tower_exit_button()->isVisible());

  click("Btn_TowerExit");
  confirm = scene->tower_confirmation();
  ASSERT_NE(confirm, nullptr);
  confirm->confirm_button()->click();
  EXPECT_FALSE(scene->tower_exit_button()->isVisible());
  EXPECT_EQ(game->toasts.text(), "已退出千层塔");
  seconds(1.0);
  EXPECT_FALSE(game->tower.is_in_tower());
  EXPECT_EQ(game->messages.lines().back().text, "退出千层塔");
}

TEST_F(UiTest, TowerButtonRefusesDuringADungeonRunAndTheBoxFollowsTheRun) {
  ASSERT_TRUE(game->warehouse.add_item(stacks::dungeon_scrolls(1)));
  ASSERT_TRUE(game->dungeon.enter_dungeon());
  frames(2);
  EXPECT_TRUE(scene->dungeon_box()->isVisible());
  EXPECT_EQ(scene->dungeon_progress_label()->text(), QStringLiteral("副本进行中..."));
  click("Btn_Tower");
  EXPECT_EQ(game->toasts.text(), "已在副本中");
  EXPECT_EQ(scene->scene("tower"), nullptr);

  // The box counts the kills of the run and is gone when it is over.
  const auto before = game->messages.lines().size();
  for (int i = 0; i < 60 * 600 && game->dungeon.is_in_dungeon(); ++i) {
    frames(1);
    if (scene->dungeon_progress_label()->text() == QStringLiteral("副本进度: 1/11")) break;
  }
  EXPECT_EQ(scene->dungeon_progress_label()->text(), QStringLiteral("副本进度: 1/11"));
  EXPECT_GE(game->messages.lines().size(), before);
  bool remaining_line = false;
  for (const auto& m : game->messages.lines()) remaining_line |= m.text == "副本剩余: 10 只怪物";
  EXPECT_TRUE(remaining_line);
  for (int i = 0; i < 60 * 900 && game->dungeon.is_in_dungeon(); ++i) frames(1);
  ASSERT_FALSE(game->dungeon.is_in_dungeon());
  frames(2);
  EXPECT_FALSE(scene->dungeon_box()->isVisible());
}

}  // namespace idle::ui::test
