// The crafted late-game save at the game's full and smallest window sizes, in both ways of
// writing figures: every label shows its whole text, and the screens go to
// build/.../ui_screens/late_*.png for review.
#include <QLabel>

#include "LateGameSave.h"
#include "UiFixture.h"
#include "ui/kit/FloatingText.h"
#include "ui/popups/ItemDetailPopup.h"
#include "ui/screens/WarehouseScene.h"
#include "ui/screens/SettingScene.h"

namespace idle::ui::test {

namespace {

// Shown single-line labels whose text, in the font they draw it with, is wider than the
// label: cut off on screen.
std::string cut_labels(QWidget* root) {
  std::string cut;
  for (QLabel* l : root->findChildren<QLabel*>()) {
    if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
    const int wide = l->textFormat() == Qt::RichText
                         ? l->sizeHint().width() - 2 * l->margin()
                         : l->fontMetrics().horizontalAdvance(l->text());
    if (wide > l->contentsRect().width() + 1) cut += l->text().toStdString() + " | ";
  }
  return cut;
}

class LateGameTest : public UiTest {
 protected:
  void SetUp() override {
    write_late_game_save(data_dir.path());
    load_save = true;
    UiTest::SetUp();
    frames(3);  // the save is applied at the end of the first frame
  }
  // Each size in turn: a screenshot, and no label cut.
  void check_sizes(const QString& name) {
    for (const QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
      window->resize(size);
      frames(2);
      const QString file = QStringLiteral("late_%1_%2").arg(name).arg(size.width());
      snapshot(file);
      EXPECT_EQ(cut_labels(window.get()), "") << file.toStdString();
    }
  }
};

TEST_F(LateGameTest, TheSaveIsTheCraftedOne) {
  EXPECT_EQ(game->player.level(), 1'000'000);
  EXPECT_EQ(game->player.get_diamond(), 1'234'567'890);
  EXPECT_GE(game->player.get_power(), 1'000'000'000);
  EXPECT_EQ(game->warehouse.get_item_count_by_name("强化石"), 999'999);
}

TEST_F(LateGameTest, NoLabelIsCutOnTheMainScreens) {
  for (const NumberStyle style : {NumberStyle::full, NumberStyle::wan_yi}) {
    game->display.set_number_style(style);
    const QString tag = style == NumberStyle::full ? QStringLiteral("full") : QStringLiteral("wan");
    scene->function_button(QStringLiteral("Btn_Battle"))->click();
    frames(2);
    // A critical hit of nine digits near the right edge.
    game->battle.player_attacked.emit(987'654'321, true);
    game->battle.monster_attacked.emit(123'456'789, false);
    frames(6);
    check_sizes(QStringLiteral("battle_") + tag);
    for (const char* screen : {"Btn_Warehouse", "Btn_Rebirth", "Btn_Temper", "Btn_Pet"}) {
      window->resize(1080, 2340);
      scene->function_button(QString::fromLatin1(screen))->click();
      frames(2);
      check_sizes(QString::fromLatin1(screen).mid(4).toLower() + QLatin1Char('_') + tag);
    }
  }
}

TEST_F(LateGameTest, TheSettingsAndStatisticsFitBothSizes) {
  scene->setting_button()->click();
  frames(2);
  check_sizes(QStringLiteral("settings"));
  auto* settings = qobject_cast<SettingScene*>(scene->scene("setting"));
  ASSERT_NE(settings, nullptr);
  settings->number_button(NumberStyle::wan_yi)->click();
  window->resize(1080, 2340);
  frames(1);
  settings->statistics_button()->click();
  frames(2);
  check_sizes(QStringLiteral("statistics"));
}

TEST_F(LateGameTest, TheItemDetailOfALateGamePieceFits) {
  scene->function_button(QStringLiteral("Btn_Warehouse"))->click();
  frames(2);
  auto* wh = qobject_cast<WarehouseScene*>(scene->scene("warehouse"));
  ASSERT_NE(wh, nullptr);
  for (const NumberStyle style : {NumberStyle::full, NumberStyle::wan_yi}) {
    game->display.set_number_style(style);
    window->resize(1080, 2340);
    wh->detail_popup().show_popup(1, [](bool, std::int64_t) {});
    frames(2);
    check_sizes(style == NumberStyle::full ? QStringLiteral("detail_full")
                                           : QStringLiteral("detail_wan"));
    wh->detail_popup()._close_popup();
    frames(1);
  }
}

}  // namespace
}  // namespace idle::ui::test
