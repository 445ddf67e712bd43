// Offline progress in the window: a replay at start-up shows its progress and its skip
// button, the main screen is built after it with the summary popup on top, and the
// settings screen's cap control changes and saves the setting.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "UiFixture.h"
#include "core/Game.h"
#include "core/save/SaveJson.h"
#include "ui/MainUI.h"
#include "ui/kit/AutoToggles.h"
#include "ui/kit/OfflineCapRow.h"
#include "ui/popups/OfflineProgressView.h"
#include "ui/popups/RunPopup.h"
#include "ui/screens/BattleScene.h"
#include "ui/screens/SettingScene.h"

namespace idle::ui::test {
namespace {

constexpr double T0 = 1'800'000'000.0;

std::string read_file(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class OfflineUiTest : public ::testing::Test {
 protected:
  // A save written at T0, then the game started `away` seconds later, as the app does it.
  void start_after(double away, bool fast_view) {
    ASSERT_TRUE(write_new_save(dir.path(), T0));
    GameOptions o;
    o.seed = 9;
    o.clock = std::make_unique<FakeClock>(T0 + away);
    o.echo_log = false;
    game = std::make_unique<Game>(std::move(o));
    game->save.set_data_dir(dir.path().toStdString());
    game->save.start();
    window = std::make_unique<MainUI>(*game, /*drive_frames=*/false);
    // Either a replay that needs many frames and shows its progress at once, or one whose
    // slice is long enough to finish in the first frame however busy the machine is.
    if (fast_view)
      window->set_replay_pacing(0.0, 0);
    else
      window->set_replay_pacing(60.0, 250);
    window->resize(1080, 2340);
    window->show();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) window->run_frame(1.0 / 60.0);
    QApplication::processEvents();
  }
  QString save_path() const { return dir.path() + QStringLiteral("/save_data.json"); }

  QTemporaryDir dir;
  std::unique_ptr<Game> game;
  std::unique_ptr<MainUI> window;
};

TEST_F(OfflineUiTest, ALongReplayShowsItsProgressAndSkipKeepsWhatItEarned) {
  start_after(7200, /*fast_view=*/true);
  const std::string loaded = read_file(save_path());
  frames(1);
  ASSERT_TRUE(game->offline.replaying());
  EXPECT_EQ(window->battle_scene(), nullptr);  // the screens wait for the replay's end
  OfflineProgressView* view = window->offline_progress_view();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->skip_button()->text(), QStringLiteral("跳过"));
  frames(40);
  const int percent = static_cast<int>(game->offline.progress() * 100);
  EXPECT_GT(percent, 0);
  EXPECT_EQ(view->label()->text(), QStringLiteral("离线挂机中… %1%").arg(percent));
  EXPECT_EQ(read_file(save_path()), loaded);
  QDir().mkpath(QStringLiteral("ui_screens"));
  QApplication::processEvents();
  window->grab().save(QStringLiteral("ui_screens/60_offline_progress.png"));

  view->skip_button()->click();
  QApplication::processEvents();
  EXPECT_FALSE(game->offline.replaying());
  EXPECT_EQ(window->offline_progress_view(), nullptr);
  ASSERT_NE(window->battle_scene(), nullptr);
  RunPopup* popup = window->offline_summary();
  ASSERT_NE(popup, nullptr);
  const QStringList texts = popup->texts();
  EXPECT_EQ(texts.front(), QStringLiteral("离线收益"));
  EXPECT_TRUE(texts[2].endsWith(QStringLiteral("（已跳过）"))) << texts[2].toStdString();
  EXPECT_NE(read_file(save_path()), loaded);  // the one save after the replay
  // The main screen shows where the replay left the hero.
  frames(2);
  EXPECT_EQ(window->battle_scene()->power_label()->text(),
            QStringLiteral("战力 ") + QString::number(game->player.get_power()));
}

TEST_F(OfflineUiTest, TheSummaryListsWhatAFullWarehouseLost) {
  {
    // A full warehouse of "绿" pieces, "白" drops decomposed on the spot.
    GameOptions o;
    o.clock = std::make_unique<FakeClock>(T0);
    o.echo_log = false;
    Game first(std::move(o));
    first.save.set_data_dir(dir.path().toStdString());
    first.start();
    for (int i = 0; first.warehouse.get_item_count() < Warehouse::max_slots; ++i) {
      ItemRecord p;
      p.set("name", "旧剑" + std::to_string(i));
      p.set("type", "武器");
      p.set("quality", "绿");
      first.warehouse.add_item(p);
    }
    first.automation.set_decompose_quality("白", true);
    ASSERT_TRUE(first.save.save_game());
  }
  GameOptions o;
  o.seed = 9;
  o.clock = std::make_unique<FakeClock>(T0 + 1800);
  o.echo_log = false;
  game = std::make_unique<Game>(std::move(o));
  game->save.set_data_dir(dir.path().toStdString());
  game->save.start();
  window = std::make_unique<MainUI>(*game, /*drive_frames=*/false);
  window->set_replay_pacing(60.0, 250);
  window->resize(1080, 2340);
  window->show();
  frames(1);
  RunPopup* popup = window->offline_summary();
  ASSERT_NE(popup, nullptr);
  const QStringList texts = popup->texts();
  EXPECT_TRUE(texts.filter(QStringLiteral("⚠️ 仓库已满，丢失装备: ")).size() == 1)
      << texts.join('|').toStdString();
  EXPECT_TRUE(texts.filter(QStringLiteral("⚠️ 仓库已满，丢失强化石: ")).size() == 1);
  EXPECT_TRUE(texts.contains(QStringLiteral("强化石: +0")));
  QDir().mkpath(QStringLiteral("ui_screens"));
  window->grab().save(QStringLiteral("ui_screens/63_offline_summary_losses.png"));
  window->resize(540, 1170);
  QApplication::processEvents();
  window->grab().save(QStringLiteral("ui_screens/64_offline_summary_losses_small.png"));
}

TEST_F(OfflineUiTest, AShortReplayEndsInTheFirstFrameWithTheSummary) {
  start_after(600, /*fast_view=*/false);
  frames(1);
  EXPECT_FALSE(game->offline.replaying());
  EXPECT_EQ(window->offline_progress_view(), nullptr);
  ASSERT_NE(window->battle_scene(), nullptr);
  RunPopup* popup = window->offline_summary();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->texts()[1], QStringLiteral("离线时长: 10分0秒"));
  EXPECT_EQ(popup->texts()[2], QStringLiteral("挂机时长: 10分0秒"));
  QDir().mkpath(QStringLiteral("ui_screens"));
  window->grab().save(QStringLiteral("ui_screens/61_offline_summary.png"));
  window->resize(540, 1170);
  QApplication::processEvents();
  window->grab().save(QStringLiteral("ui_screens/62_offline_summary_small.png"));
  popup->button(QStringLiteral("确定"))->click();
  QApplication::processEvents();
  EXPECT_EQ(window->offline_summary(), nullptr);
}

TEST_F(OfflineUiTest, TheCapControlShowsChangesAndSavesTheSetting) {
  start_after(10, /*fast_view=*/false);
  frames(2);
  ASSERT_EQ(window->offline_summary(), nullptr);  // ten seconds away grant nothing
  window->battle_scene()->setting_button()->click();
  frames(2);
  auto* row = window->findChild<OfflineCapRow*>(QStringLiteral("OfflineCapRow"));
  ASSERT_NE(row, nullptr);
  const QStringList labels = {QStringLiteral("关闭"), QStringLiteral("1小时"),
                              QStringLiteral("4小时"), QStringLiteral("12小时"),
                              QStringLiteral("24小时")};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(row->choice(i)->text(), labels[int(i)]);
    EXPECT_EQ(row->choice(i)->is_on(), i == 3);  // 12 hours unless chosen otherwise
  }
  row->choice(2)->click();
  EXPECT_EQ(game->offline.cap_hours(), 4);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(row->choice(i)->is_on(), i == 2);
  EXPECT_EQ(parse_save_text(read_file(save_path())).value["offline_cap_hours"], 4);
  row->choice(2)->click();  // the chosen one stays chosen
  EXPECT_TRUE(row->choice(2)->is_on());
  row->choice(0)->click();
  EXPECT_EQ(game->offline.cap_hours(), 0);
  QDir().mkpath(QStringLiteral("ui_screens"));
  QApplication::processEvents();
  window->grab().save(QStringLiteral("ui_screens/63_settings_offline_cap.png"));
  window->resize(540, 1170);
  QApplication::processEvents();
  window->grab().save(QStringLiteral("ui_screens/64_settings_offline_cap_small.png"));
}

}  // namespace
}  // namespace idle::ui::test
