// The save-management popup of the settings screen: the snapshot list with its damaged
// rows, restoring with a confirmation, export and import through a file and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

#include <ctime>
#include <filesystem>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/save/SaveJson.h"
#include "ui/popups/SaveManagerPopup.h"
#include "ui/screens/SettingScene.h"

namespace idle::ui::test {

namespace {

class SaveManagerPopupTest : public UiTest {
 protected:
  SaveManagerPopup* open_popup() {
    scene->setting_button()->click();
    frames(1);
    auto* s = qobject_cast<SettingScene*>(scene->scene("setting"));
    EXPECT_NE(s, nullptr);
    if (!s) return nullptr;
    EXPECT_EQ(s->save_manager_button()->text(), QStringLiteral("存档管理"));
    snapshot(QStringLiteral("setting_with_save_manager"));
    s->save_manager_button()->click();
    frames(1);
    settle(s->save_manager());
    return s->save_manager();
  }
  // The rows fill in over a few frames.
  void settle(SaveManagerPopup* p) {
    for (int i = 0; p && !p->list_complete() && i < 600; ++i) frames(1);
    if (p) {
      EXPECT_TRUE(p->list_complete());
    }
  }
  std::string last_toast() const {
    return game->toasts.history().empty() ? "" : game->toasts.history().back().text;
  }
  // Presses the confirmation's first button and lets the popups settle.
  void confirm(SaveManagerPopup* p) {
    ASSERT_NE(p->confirmation(), nullptr);
    p->confirmation()->confirm_button()->click();
    frames(2);
    settle(p);
  }
  QStringList confirmation_text(SaveManagerPopup* p) const {
    QStringList out;
    for (QLabel* l : p->confirmation()->findChildren<QLabel*>()) out << l->text();
    return out;
  }
};

TEST_F(SaveManagerPopupTest, ListsSnapshotsNewestFirstAndRestoresOneAfterConfirming) {
  HeroSetup(game->player).level = 57;
  HeroSetup(game->player).player_name = "旧档";
  HeroSetup(game->player).has_renamed = true;
  ASSERT_TRUE(game->save_manager.take_snapshot(SnapshotKind::automatic));
  static_cast<FakeClock&>(game->clock()).advance(3600);
  ASSERT_TRUE(game->save_manager.take_snapshot(SnapshotKind::rebirth));
  // The rebirth point is damaged on disk.
  const std::string damaged = game->save_manager.backups().list().front().path;
  QFile f(QString::fromStdString(damaged));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("{\"level\":");
  f.close();
  HeroSetup(game->player).level = 3;
  HeroSetup(game->player).player_name = "新档";
  HeroSetup(game->player).has_renamed = false;

  SaveManagerPopup* p = open_popup();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->title_label()->text(), QStringLiteral("💾 存档管理"));
  ASSERT_EQ(p->rows().size(), 2u);
  EXPECT_TRUE(p->rows()[0].text->text().contains(QStringLiteral("【转生前】")));
  EXPECT_TRUE(
      p->rows()[0].text->text().contains(QStringLiteral("⚠️ 存档已损坏，无法恢复")));
  EXPECT_FALSE(p->rows()[0].restore->isEnabled());
  EXPECT_TRUE(p->rows()[1].text->text().contains(QStringLiteral("【自动】")));
  EXPECT_TRUE(p->rows()[1].text->text().contains(QStringLiteral("旧档  Lv.57  转生0次  关卡1")));
  snapshot(QStringLiteral("save_manager"));

  p->rows()[1].restore->click();
  frames(1);
  EXPECT_TRUE(
      confirmation_text(p).contains(QStringLiteral("恢复后当前进度将被覆盖（已自动备份）")));
  snapshot(QStringLiteral("save_manager_confirm"));
  confirm(p);
  EXPECT_EQ(game->player.level(), 57);
  EXPECT_EQ(game->player.player_name(), "旧档");
  EXPECT_EQ(last_toast(), "✅ 存档已恢复\n旧档 Lv.57");
  EXPECT_EQ(p->status_label()->text(), QStringLiteral("✅ 存档已恢复"));
  // The new restore point of the replaced game is on top of the list now.
  ASSERT_EQ(p->rows().size(), 3u);
  EXPECT_TRUE(p->rows()[0].text->text().contains(QStringLiteral("【恢复前】新档")) ||
              p->rows()[0].text->text().contains(QStringLiteral("新档  Lv.3")));
  // The settings screen follows the restored game: its free rename is used up.
  auto* s = qobject_cast<SettingScene*>(scene->scene("setting"));
  EXPECT_NE(s->rename_button()->text(), QStringLiteral("✅ 免费改名"));

  window->resize(540, 1170);
  frames(2);
  snapshot(QStringLiteral("save_manager_small"));
}

// A folder of hundreds of snapshots (a pruning that never ran): the popup opens at once and
// its rows fill in over the next frames, a page at a time, newest first, each with what its
// file holds.
TEST_F(SaveManagerPopupTest, AFullFolderFillsTheListOverSeveralFrames) {
  HeroSetup(game->player).level = 33;
  ASSERT_TRUE(game->save_manager.take_snapshot(SnapshotKind::automatic));
  const SnapshotInfo first = game->save_manager.backups().list().front();
  const std::string folder = game->save_manager.backups().folder();
  constexpr int COUNT = 300;
  for (int i = 1; i < COUNT; ++i) {
    const std::time_t at = static_cast<std::time_t>(first.time - i * 60);
    char name[64];
    std::strftime(name, sizeof name, "auto-%Y%m%d-%H%M%S.json", std::gmtime(&at));
    std::filesystem::copy_file(first.path, folder + "/" + name);
  }
  auto* s = qobject_cast<SettingScene*>(scene->scene("setting"));
  scene->setting_button()->click();
  frames(1);
  s = qobject_cast<SettingScene*>(scene->scene("setting"));
  ASSERT_NE(s, nullptr);
  s->save_manager_button()->click();
  SaveManagerPopup* p = s->save_manager();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->list_complete());
  EXPECT_LT(p->rows().size(), SaveManagerPopup::PAGE_ROWS);
  EXPECT_GE(p->rows().size(), 1u);
  settle(p);
  // A page at a time: the next comes with "显示更多".
  ASSERT_EQ(p->rows().size(), SaveManagerPopup::PAGE_ROWS);
  ASSERT_NE(p->more_button(), nullptr);
  frames(2);
  p->findChild<QScrollArea*>()->verticalScrollBar()->setValue(1 << 30);
  frames(1);
  snapshot(QStringLiteral("save_manager_more"));
  EXPECT_EQ(p->more_button()->text(),
            QStringLiteral("显示更多（还有 %1 个）").arg(COUNT - SaveManagerPopup::PAGE_ROWS));
  while (p->more_button() && p->more_button()->isVisible()) {
    p->more_button()->click();
    settle(p);
  }
  ASSERT_EQ(p->rows().size(), static_cast<std::size_t>(COUNT));
  EXPECT_TRUE(p->rows()[0].text->text().contains(QStringLiteral("Lv.33")));
  EXPECT_TRUE(p->rows()[COUNT - 1].text->text().contains(QStringLiteral("Lv.33")));
  EXPECT_TRUE(p->rows()[COUNT - 1].restore->isEnabled());
}

TEST_F(SaveManagerPopupTest, ExportAndImportThroughAFileAndTheClipboard) {
  HeroSetup(game->player).level = 42;
  HeroSetup(game->player).player_name = "搬家";
  SaveManagerPopup* p = open_popup();
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->empty_label(), nullptr);  // no snapshot yet
  const QString file = data_dir.filePath(QStringLiteral("export.txt"));
  QString suggested;
  p->pick_file = [&](bool save, const QString& s) {
    if (save) suggested = s;
    return file;
  };
  p->export_button()->click();
  EXPECT_TRUE(suggested.contains(QStringLiteral("挂机勇者存档-")));
  EXPECT_TRUE(suggested.endsWith(QStringLiteral(".txt")));
  EXPECT_EQ(last_toast().substr(0, std::string("✅ 存档已导出").size()), "✅ 存档已导出");

  HeroSetup(game->player).level = 5;
  p->import_button()->click();
  frames(1);
  const QStringList lines = confirmation_text(p);
  EXPECT_TRUE(lines.contains(QStringLiteral("名字：搬家")));
  EXPECT_TRUE(lines.contains(QStringLiteral("等级：Lv.42")));
  EXPECT_TRUE(lines.contains(QStringLiteral("导入后当前进度将被覆盖（已自动备份）")));
  confirm(p);
  EXPECT_EQ(game->player.level(), 42);
  EXPECT_EQ(last_toast(), "✅ 存档已导入\n搬家 Lv.42");

  // The clipboard: one line out, and a bad text refused without a confirmation.
  HeroSetup(game->player).level = 43;
  p->copy_button()->click();
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("IDLEHERO1:")));
  EXPECT_FALSE(copied.contains(QLatin1Char('\n')));
  QGuiApplication::clipboard()->setText(copied.left(copied.size() - 3));
  const std::int64_t level_before = game->player.level();
  p->paste_button()->click();
  frames(1);
  EXPECT_EQ(p->confirmation(), nullptr);
  EXPECT_EQ(p->status_label()->text(), QStringLiteral("存档无效：文本不完整或已损坏"));
  EXPECT_EQ(last_toast(), "存档无效：文本不完整或已损坏");
  EXPECT_EQ(game->player.level(), level_before);
  QGuiApplication::clipboard()->setText(copied);
  HeroSetup(game->player).level = 9;
  p->paste_button()->click();
  frames(1);
  ASSERT_NE(p->confirmation(), nullptr);
  EXPECT_TRUE(confirmation_text(p).contains(QStringLiteral("等级：Lv.43")));
  confirm(p);
  EXPECT_EQ(game->player.level(), 43);
}

// The hint under the list is a readable line at both sizes, and a question asked anew
// clears the outcome of the one before, even when it is then cancelled.
TEST_F(SaveManagerPopupTest, TheHintIsReadableAndANewQuestionClearsAnOldRefusal) {
  SaveManagerPopup* p = open_popup();
  ASSERT_NE(p, nullptr);
  for (const QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
    window->resize(size);
    frames(2);
    QLabel* hint = p->hint_label();
    const int px = std::max(1, int(std::lround(30 * window->scale())));
    EXPECT_EQ(hint->font().pixelSize(), px) << size.width();
    EXPECT_GE(hint->height(), QFontMetrics(hint->font()).height()) << size.width();
    EXPECT_TRUE(
        p->panel()->rect().contains(QRect(hint->mapTo(p->panel(), QPoint(0, 0)), hint->size())))
        << size.width();
    snapshot(QStringLiteral("save_manager_hint_%1").arg(size.width()));
  }
  window->resize(1080, 2340);
  frames(2);

  const QString good = qs(game->save_manager.export_text());
  QGuiApplication::clipboard()->setText(good.left(good.size() - 3));
  p->paste_button()->click();
  frames(1);
  EXPECT_TRUE(p->status_label()->text().startsWith(QStringLiteral("存档无效：")));
  QGuiApplication::clipboard()->setText(good);
  p->paste_button()->click();
  frames(1);
  ASSERT_NE(p->confirmation(), nullptr);
  p->confirmation()->cancel_button()->click();
  frames(2);
  EXPECT_EQ(p->status_label()->text(), QString());
}

}  // namespace
}  // namespace idle::ui::test
