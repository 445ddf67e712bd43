// The settings screen's 数字显示 and 📊 统计: the choice rewrites what is shown and is saved
// at once; the statistics popup shows the counters and follows them while open.
#include <QKeyEvent>
#include <QLabel>

#include <fstream>

#include "UiFixture.h"
#include "core/save/SaveJson.h"
#include "ui/kit/AttributeDisplay.h"
#include "ui/kit/KeyboardControl.h"
#include "ui/kit/StatChart.h"
#include "ui/popups/StatisticsPopup.h"
#include "ui/screens/SettingScene.h"

namespace idle::ui::test {

namespace {

// Works the settings screen by its buttons and follows each choice to the labels of the battle
// scene and to the save file. open_settings() gives the screen, and saved_file() reads the file
// from disk on each call, so a check sees what has been written by then. The statistics popup is
// opened from the same screen and must follow the game's signals while it stays open.
class DisplaySettingsTest : public UiTest {
 protected:
  SettingScene* open_settings() {
    scene->setting_button()->click();
    frames(2);
    // Null if the scene is missing or of another type, so callers check it first.
    return qobject_cast<SettingScene*>(scene->scene("setting"));
  }
  ordered_json saved_file() {
    std::ifstream in(game->save.save_path());
    // The extra parentheses keep this from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse_save_text(text).value;
  }
};

TEST_F(DisplaySettingsTest, TheChoiceRewritesTheFiguresAndIsSavedAtOnce) {
  game->player.diamond = 123'456'789;
  game->player.dungeon_drop_atk = 12'345;
  game->player.recalc_stats();
  // The fields were written directly, so the labels need a refresh before they show the new
  // values.
  game->force_refresh_ui();
  frames(1);
  EXPECT_EQ(scene->diamond_label()->text(), QStringLiteral("钻石: 123456789"));
  SettingScene* s = open_settings();
  ASSERT_NE(s, nullptr);

  s->number_button(NumberStyle::wan_yi)->click();
  frames(1);
  // 123456789 / 100000000 = 1.2346, shown as 1.23亿; 12345 / 10000 = 1.2345 gives 1.23万 below.
  EXPECT_EQ(scene->diamond_label()->text(), QStringLiteral("钻石: 1.23亿"));
  EXPECT_EQ(scene->attributes()->label("dungeon_atk")->text(), QStringLiteral("副本攻击 +1.23万"));
  // Nothing here asks for a save, so the click itself must have written the file.
  EXPECT_EQ(saved_file()["number_format"], "wan_yi");

  s->number_button(NumberStyle::full)->click();
  frames(1);
  EXPECT_EQ(scene->diamond_label()->text(), QStringLiteral("钻石: 123456789"));
  EXPECT_EQ(saved_file()["number_format"], "full");
}

TEST_F(DisplaySettingsTest, TheStatisticsPopupFollowsTheCountersAndClosesWithEsc) {
  SettingScene* s = open_settings();
  ASSERT_NE(s, nullptr);
  // Set before the popup opens, so the first value tests the initial fill and the next one the
  // live update.
  game->statistics.kills = 41;
  s->statistics_button()->click();
  frames(1);
  StatisticsPopup* popup = s->statistics_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->names()[2]->text(), QStringLiteral("击杀怪物"));
  EXPECT_EQ(popup->values()[2]->text(), QStringLiteral("41"));
  game->dungeon.dungeon_monster_died.emit(3);  // one more kill, counted as it happens
  // The signal counts one kill whatever its argument: 41 becomes 42, not 44.
  EXPECT_EQ(popup->values()[2]->text(), QStringLiteral("42"));
  EXPECT_EQ(popup->drop_labels()[6]->text(), QStringLiteral("神器 0"));
  // The achievements reached, last; a first pet reaches one.
  const QString all = QString::number(achievement_catalogue::all().size());
  EXPECT_EQ(popup->names().back()->text(), QStringLiteral("达成成就"));
  // 42 kills are still short of the row for 100, so nothing has been reached before the pet.
  EXPECT_EQ(popup->values().back()->text(), QStringLiteral("0/") + all);
  game->pets.add_pet("紫");
  EXPECT_EQ(popup->values().back()->text(), QStringLiteral("1/") + all);
  // One second more than a minute, so the point due at 60 s is surely there. It joins the one that
  // the chart began with.
  seconds(61);  // a minute of play: one more chart point
  EXPECT_EQ(popup->chart()->history().size(), 2u);

  // Sent to the window, not to the popup, so the key has to find its way to whatever lies on top.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &esc);
  frames(1);
  EXPECT_EQ(s->statistics_popup(), nullptr);
  EXPECT_EQ(scene->current_scene_name(), "setting");  // the popup went, the screen stays
}

TEST(StatChartAxis, TopsAreRound) {
  // A value that is already round stays, and one above it goes to the next step: 1000001 gives
  // 2000000. Zero gives 1, so the axis never has a height of zero.
  const std::pair<std::int64_t, std::int64_t> rows[] = {
      {0, 1}, {1, 1}, {7, 10}, {11, 20}, {150, 200}, {999'999, 1'000'000}, {1'000'001, 2'000'000}};
  for (const auto& [v, top] : rows) EXPECT_EQ(StatChart::nice_ceiling(v), top) << v;
}

}  // namespace
}  // namespace idle::ui::test
