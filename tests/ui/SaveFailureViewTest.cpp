// A save that fails reaches the window: the red message-bar line and the toast, at the
// full and the smallest window size.
#include <QDir>
#include <QLabel>

#include "UiFixture.h"
#include "platform/Files.h"
#include "ui/kit/DanmakuView.h"
#include "ui/kit/ToastView.h"

namespace idle::ui::test {

TEST_F(UiTest, AFailedSaveIsShownInTheWindow) {
  seconds(1.0);
  // Something in the way of the temp file makes every write fail.
  ASSERT_TRUE(QDir(data_dir.path()).mkdir(QString::fromStdString(temp_path("save_data.json"))));
  EXPECT_FALSE(game->save.save_game());
  seconds(0.4);
  QLabel* newest = scene->message_bar()->line(0);
  EXPECT_EQ(newest->text(), QStringLiteral("⚠️ 存档失败：无法写入存档文件"));
  EXPECT_TRUE(window->toast_view()->isVisible());
  snapshot(QStringLiteral("60_save_failed"));
  window->resize(540, 1170);
  frames(2);
  snapshot(QStringLiteral("61_save_failed_small_window"));

  ASSERT_TRUE(QDir(data_dir.path()).rmdir(QString::fromStdString(temp_path("save_data.json"))));
  EXPECT_TRUE(game->save.save_game());
  frames(1);
  EXPECT_EQ(scene->message_bar()->line(0)->text(), QStringLiteral("✅ 存档已恢复正常"));
}

}  // namespace idle::ui::test
