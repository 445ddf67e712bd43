// The buttons that start a fight follow the fight's state: none is lit that would be
// refused, and each lights again when the fight comes back to where it may start.
#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/items/ItemStacks.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/screens/RebirthScene.h"

namespace idle::ui::test {

// Moves the game through kills, a tower run, a dungeon run and a felled hero, and reads back
// whether the matching buttons are lit and what they say. Each test is one chain of states, so a
// later check builds on what the earlier steps left. The waits belong to the chain: a hand-back or
// a revival needs game time to end. The last test looks at the message bar instead and counts how
// often a run's end is posted.
class FightButtonsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    HeroSetup(game->player).rebirth_count = 10;  // the tower opens from ten rebirths
    game->player.recalc_stats();
    // Filled last, since max_hp() has to be read after recalc_stats() for the hero to start at
    // full health.
    HeroSetup(game->player).hp = game->player.max_hp();
  }
  QPushButton* button(QWidget* in, const char* name) {
    // Searches all descendants by object name, which is not the caption on the button.
    auto* b = in->findChild<QPushButton*>(QString::fromUtf8(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  void fell_hero() { game->player.take_damage(game->player.max_hp()); }
};

TEST_F(FightButtonsTest, TheBossButtonIsDarkWhileTheFightWouldRefuseTheChallenge) {
  QPushButton* boss = scene->boss_button();
  for (int i = 0; i < 10; ++i) game->progress.add_kill();
  ASSERT_TRUE(game->progress.is_boss_available);
  EXPECT_TRUE(boss->isEnabled());

  ASSERT_TRUE(game->tower.enter_tower());
  // No frame runs between entering and this check, so the button has to go dark within the call
  // itself.
  EXPECT_FALSE(boss->isEnabled());
  frames(2);
  snapshot(QStringLiteral("52_boss_dark_in_tower"));
  game->tower.leave_tower();
  frames(2);
  EXPECT_FALSE(boss->isEnabled());  // the hand-back still holds the floor's boss
  seconds(0.5);
  EXPECT_TRUE(boss->isEnabled());

  fell_hero();
  EXPECT_FALSE(boss->isEnabled());
  frames(1);
  EXPECT_FALSE(boss->isEnabled());  // the revival is pending
  seconds(2.0);
  EXPECT_GT(game->player.hp(), 0);
  EXPECT_TRUE(boss->isEnabled());
}

TEST_F(FightButtonsTest, RunScreensDarkenTheirButtonsWhileTheOtherRunGoesOn) {
  // Scrolls, VIP 1 and a reached floor come first so that the three buttons start out lit;
  // otherwise the dark checks further down would prove nothing about the tower run.
  ASSERT_TRUE(game->warehouse.add_item(stacks::dungeon_scrolls(2)));
  HeroSetup(game->player).vip_level = 1;
  HeroSetup(game->player).tower_highest_floor = 2;
  click("Btn_Dungeon");
  frames(2);
  QWidget* dungeon = scene->scene("dungeon");
  ASSERT_NE(dungeon, nullptr);
  click("Btn_Tower");
  frames(2);
  QWidget* tower = scene->scene("tower");
  ASSERT_NE(tower, nullptr);
  EXPECT_TRUE(button(dungeon, "Btn_AttrDungeon")->isEnabled());
  EXPECT_TRUE(button(dungeon, "Btn_DungeonSweep")->isEnabled());
  EXPECT_TRUE(button(tower, "Btn_TowerSweep")->isEnabled());

  ASSERT_TRUE(game->tower.enter_tower());
  frames(2);
  EXPECT_FALSE(button(dungeon, "Btn_AttrDungeon")->isEnabled());
  EXPECT_FALSE(button(dungeon, "Btn_DungeonSweep")->isEnabled());
  EXPECT_EQ(button(dungeon, "Btn_DungeonSweep")->text(), QStringLiteral("战斗中..."));
  EXPECT_FALSE(button(tower, "Btn_TowerSweep")->isEnabled());
  game->tower.leave_tower();
  seconds(0.5);
  EXPECT_TRUE(button(dungeon, "Btn_AttrDungeon")->isEnabled());
  EXPECT_TRUE(button(tower, "Btn_TowerSweep")->isEnabled());

  ASSERT_TRUE(game->dungeon.enter_dungeon());
  frames(2);
  EXPECT_FALSE(button(tower, "Btn_TowerEnter")->isEnabled());
  EXPECT_EQ(button(tower, "Btn_TowerEnter")->text(), QStringLiteral("⏳ 战斗中..."));
  EXPECT_FALSE(button(tower, "Btn_TowerSweep")->isEnabled());
}

TEST_F(FightButtonsTest, TheRebirthButtonSaysWhyItIsDarkWhileTheHeroIsDown) {
  // With the ten rebirths from the set-up this level is enough for 可转生, so only the hero's fall
  // can darken the button afterwards.
  HeroSetup(game->player).level = 1100;
  click("Btn_Rebirth");
  frames(2);
  auto* rebirth = dynamic_cast<RebirthScene*>(scene->scene("rebirth"));
  ASSERT_NE(rebirth, nullptr);
  QPushButton* b = button(rebirth, "Rebirth_Do");
  frames(1);
  EXPECT_EQ(b->text(), QStringLiteral("可转生"));
  fell_hero();
  EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(b->text(), QStringLiteral("复活中"));
  frames(1);
  snapshot(QStringLiteral("50_rebirth_hero_down"));
  window->resize(540, 1170);
  frames(1);
  snapshot(QStringLiteral("51_rebirth_hero_down_small"));
  seconds(2.0);
  EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(b->text(), QStringLiteral("可转生"));
}

TEST_F(FightButtonsTest, ARunsEndIsPostedOnceInTheMessageBar) {
  int completed = 0, failed = 0;
  // Looks at the newest line on every change of the bar, so a result posted twice would count 2.
  // An empty bar also reports a change and has no last line to read.
  auto c = game->messages.changed.connect([&] {
    if (game->messages.lines().empty()) return;
    completed += game->messages.lines().back().text == "副本通关！";
    failed += game->messages.lines().back().text == "副本失败";
  });
  ASSERT_TRUE(game->warehouse.add_item(stacks::dungeon_scrolls(2)));
  ASSERT_TRUE(game->dungeon.enter_dungeon());
  frames(2);
  // Each pass fells the current foe and gives the fight one frame to notice. The limit of 11 ends
  // the loop even if the run does not, and the count below then fails.
  for (int i = 0; i < 11 && game->dungeon.is_in_dungeon(); ++i) {
    FoeSetup(game->monster).hp = 0;
    frames(1);
  }
  EXPECT_EQ(completed, 1);
  seconds(0.5);
  ASSERT_TRUE(game->dungeon.enter_dungeon());
  frames(2);
  // Written straight into the hero, not dealt as damage; the failure is expected after the next
  // frame.
  HeroSetup(game->player).hp = 0;
  frames(1);
  EXPECT_EQ(failed, 1);
}

}  // namespace idle::ui::test
