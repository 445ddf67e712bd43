// The main screen: start-up, the notifications it follows, and the function bar's
// switching rule, through the real widgets.
#include <QLabel>
#include <QTemporaryDir>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "ui/kit/DanmakuView.h"
#include "ui/kit/FighterPanels.h"
#include "ui/kit/FloatingText.h"

namespace idle::ui::test {

// Runs the main window frame by frame on a game with a fake clock and checks that its labels,
// buttons and screens follow the game's state. The tests change the game directly, by kills,
// experience or emitted signals, or click the function bar, and then compare the widgets with the
// game's own values. A switch changes the scene name at once but shows the screen a frame later,
// so many checks come after frames(). The player number tests build their own game and window,
// because the order of loading and building is what they vary.
TEST_F(UiTest, StartUpShowsTheStartTextsAndThePlayerNumber) {
  EXPECT_EQ(scene->power_label()->text(), QStringLiteral("战力 1780"));
  EXPECT_EQ(scene->kill_label()->text(), QStringLiteral("击杀进度: 0/10"));
  EXPECT_EQ(scene->diamond_label()->text(), QStringLiteral("钻石: 0"));
  EXPECT_FALSE(scene->boss_button()->isEnabled());
  EXPECT_FALSE(scene->info_label()->isVisible());
  EXPECT_FALSE(scene->dungeon_box()->isVisible());
  EXPECT_FALSE(scene->tower_exit_button()->isVisible());
  EXPECT_EQ(scene->player_id_label()->text(),
            QStringLiteral("ID: #%1").arg(game->player.player_id()));
  EXPECT_EQ(scene->current_scene_name(), "battle");
  // The main-stage fight has been started by the screen.
  EXPECT_EQ(game->battle_manager.mode(), BattleManager::MODE_MAIN);
}

// A save file holding player number 424242, in a folder of its own.
struct SavedGame {
  // Deletes its folder when destroyed, so the SavedGame must outlive the game that reads from it.
  QTemporaryDir dir;
  SavedGame() {
    GameOptions o;
    o.echo_log = false;
    o.clock = std::make_unique<FakeClock>();
    Game g(std::move(o));
    // Set before saving, so the file goes into the temporary folder.
    g.save.set_data_dir(dir.path().toStdString());
    HeroSetup(g.player).player_id = 424242;
    // An ASSERT cannot be used in a constructor, as it returns from the function. A failed save is
    // therefore reported and the test goes on.
    EXPECT_TRUE(g.save.save_game());
  }
};

// A game of its own for tests without the fixture, with no log output and a clock that does not
// depend on real time.
std::unique_ptr<Game> quiet_game() {
  GameOptions o;
  o.echo_log = false;
  o.clock = std::make_unique<FakeClock>();
  return std::make_unique<Game>(std::move(o));
}

// The save is read at the end of the first frame, before the main screen builds itself.
TEST(PlayerNumber, ShowsTheSavedNumberWhenTheSaveComesFirst) {
  SavedGame saved;
  auto game = quiet_game();
  game->save.set_data_dir(saved.dir.path().toStdString());
  game->save.start();
  MainUI window(*game, false);
  window.run_frame(1.0 / 60.0);
  ASSERT_NE(window.battle_scene(), nullptr);
  EXPECT_EQ(window.battle_scene()->player_id_label()->text(), QStringLiteral("ID: #424242"));
  // One more frame makes sure that the number stays and is not overwritten after the screen is
  // built.
  window.run_frame(1.0 / 60.0);
  EXPECT_EQ(window.battle_scene()->player_id_label()->text(), QStringLiteral("ID: #424242"));
}

// The reverse order: the screen is built with the new game's number before the save is known. Once
// the save is loaded, the existing label has to be updated, and three frames give the load time to
// arrive.
TEST(PlayerNumber, ShowsTheSavedNumberWhenTheScreenComesFirst) {
  SavedGame saved;
  auto game = quiet_game();
  MainUI window(*game, false);
  window.run_frame(1.0 / 60.0);
  ASSERT_NE(window.battle_scene(), nullptr);
  game->save.set_data_dir(saved.dir.path().toStdString());
  game->save.start();
  for (int i = 0; i < 3; ++i) window.run_frame(1.0 / 60.0);
  EXPECT_EQ(window.battle_scene()->player_id_label()->text(), QStringLiteral("ID: #424242"));
}

TEST_F(UiTest, ClosingTheWindowRunsTheSaveHookFirst) {
  int saved = 0;
  window->on_close = [&] { ++saved; };
  window->close();
  // Exactly one call: closing must neither skip the hook nor run it twice.
  EXPECT_EQ(saved, 1);
}

TEST_F(UiTest, WarehouseTwiceStaysOpenAndBattleClosesIt) {
  click("Btn_Warehouse");
  EXPECT_EQ(scene->current_scene_name(), "warehouse");
  QWidget* warehouse = scene->scene("warehouse");
  ASSERT_NE(warehouse, nullptr);
  EXPECT_FALSE(warehouse->isVisible()) << "shown one frame after the switch";
  frames(1);
  EXPECT_TRUE(warehouse->isVisible());
  // A second click on the same button must not work as a toggle that closes the screen.
  click("Btn_Warehouse");
  frames(2);
  EXPECT_TRUE(warehouse->isVisible());
  EXPECT_EQ(scene->current_scene_name(), "warehouse");
  click("Btn_Battle");
  frames(1);
  EXPECT_FALSE(warehouse->isVisible());
  EXPECT_EQ(scene->current_scene_name(), "battle");
}

TEST_F(UiTest, EveryFunctionButtonOpensItsOwnScreenAndNoMessage) {
  const std::vector<std::pair<const char*, std::string>> buttons = {
      {"Btn_Dungeon", "dungeon"}, {"Btn_Tower", "tower"},     {"Btn_Temper", "temper"},
      {"Btn_Pet", "pet"},         {"Btn_Rebirth", "rebirth"}, {"Btn_Shop", "shop"},
      {"Btn_Extend", "extend"},   {"Btn_Setting", "setting"}};
  for (const auto& [button, name] : buttons) {
    // Read again for each button, so a message is blamed on the screen that posted it.
    const auto toasts = game->toasts.shown_count();
    click(button);
    frames(1);
    EXPECT_EQ(scene->current_scene_name(), name);
    ASSERT_NE(scene->scene(name), nullptr) << name;
    EXPECT_TRUE(scene->scene(name)->isVisible()) << name;
    int shown = 0;
    // scene(n) is null for a screen not opened yet, hence the test before isVisible(). Screens
    // from earlier rounds still exist and must be hidden.
    for (const auto& [b, n] : buttons)
      if (scene->scene(n) && scene->scene(n)->isVisible()) ++shown;
    EXPECT_EQ(shown, 1) << "one screen at a time";
    EXPECT_EQ(game->toasts.shown_count(), toasts) << name;
  }
  // The function bar stays usable over every screen.
  EXPECT_TRUE(scene->function_button(QStringLiteral("Btn_Battle"))->isVisible());
}

// Numbers on the layer vanish as soon as a screen opens, and new ones are dropped, not queued,
// while it stays open. After the return a single attack must therefore give exactly one item.
TEST_F(UiTest, OpeningAScreenClearsRisingNumbersUntilTheBattleViewIsBack) {
  auto* layer = window->floating_text();
  // The signal is emitted by hand, so a number appears without waiting for a real attack.
  game->battle.player_attacked.emit(12, false);
  ASSERT_EQ(layer->items().size(), 1u);
  click("Btn_Pet");
  EXPECT_TRUE(layer->items().empty());
  game->battle.player_attacked.emit(12, false);
  game->battle.monster_attacked.emit(0, false);
  game->battle.player_healed.emit(5);
  seconds(3.0);  // real attacks while the screen is open
  EXPECT_TRUE(layer->items().empty());
  click("Btn_Battle");
  game->battle.player_attacked.emit(12, false);
  EXPECT_EQ(layer->items().size(), 1u);
}

TEST_F(UiTest, KillsWhileAnotherScreenIsOpenStillPostTheirLines) {
  click("Btn_Warehouse");
  frames(1);
  const auto kills = game->progress.current_kills;
  const auto stored = game->warehouse.get_item_count();
  // Kills and stored items are noted before the simulated 20 seconds, so the checks need only
  // growth and no exact number of fights.
  seconds(20.0);
  ASSERT_GT(game->progress.current_kills, kills);
  EXPECT_GT(game->warehouse.get_item_count(), stored) << "the drops are still stored";
  ASSERT_FALSE(game->messages.lines().empty());
  EXPECT_EQ(scene->message_bar()->line(0)->text(), qs(game->messages.lines().back().text));
  click("Btn_Battle");
  frames(1);
  EXPECT_EQ(scene->kill_label()->text(), QStringLiteral("击杀进度: %1/%2")
                                             .arg(game->progress.current_kills)
                                             .arg(game->progress.needed_kills));
}

TEST_F(UiTest, BossUnlockEnablesTheButtonAndShowsTheInfoLine) {
  // The start text reads 0/10, so these ten kills reach the goal. No frame is run before the
  // checks, so the widgets have to react to the kills at once.
  for (int i = 0; i < 10; ++i) game->progress.add_kill();
  EXPECT_TRUE(scene->boss_button()->isEnabled());
  EXPECT_EQ(scene->info_label()->text(), QStringLiteral("挑战BOSS！"));
  EXPECT_TRUE(scene->info_label()->isVisible());
  EXPECT_EQ(scene->info_label()->palette().color(QPalette::WindowText), to_qcolor({1, 0.35, 0}));
  click("Btn_Boss");
  frames(2);
  EXPECT_TRUE(game->monster.is_boss());
  // The button is off again while the boss is being fought, so the fight cannot be started twice.
  EXPECT_FALSE(scene->boss_button()->isEnabled());
}

TEST_F(UiTest, LevelUpPostsItsLineAndRefreshesTheStatusBar) {
  // Exactly the amount needed for the next level, so the hero rises from 1 to 2 and no further.
  game->player.gain_exp(game->player.get_exp_needed());
  ASSERT_EQ(game->player.level(), 2);
  const auto& last = game->messages.lines().back();
  EXPECT_EQ(last.text, "升级！当前等级: 2");
  EXPECT_EQ(last.color, (Color{1, 0.8, 0}));
  // Compared with the power after the level-up, so a label still showing the starting value would
  // fail.
  EXPECT_EQ(scene->power_label()->text(), QStringLiteral("战力 %1").arg(game->player.get_power()));
  EXPECT_EQ(scene->hero_panel()->level_label()->text(), QStringLiteral("Lv2"));
}

}  // namespace idle::ui::test
