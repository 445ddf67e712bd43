// The automation toggles: their frames, what a click sets, and restoring saved states
// without counting as clicks.
#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "ui/kit/AutoToggles.h"

namespace idle::ui::test {

TEST_F(UiTest, QualityToggleSetsItsFlagAndItsFrame) {
  auto* purple = window->findChild<ToggleButton*>(QStringLiteral("Decompose_紫"));
  ASSERT_NE(purple, nullptr);
  EXPECT_TRUE(purple->styleSheet().contains(QStringLiteral("rgb(115,115,115)")));
  purple->click();
  EXPECT_TRUE(HeroSetup(game->player).auto_decompose_qualities["紫"]);
  EXPECT_TRUE(purple->styleSheet().contains(QStringLiteral("rgb(0,204,51)")));
  purple->click();
  EXPECT_FALSE(HeroSetup(game->player).auto_decompose_qualities["紫"]);
  EXPECT_EQ(game->toasts.shown_count(), 0u);
}

TEST_F(UiTest, AutoChallengeCountsDownInItsCaptionBelowVip1) {
  auto* t = scene->toggles()->auto_toggle();
  EXPECT_EQ(t->text(), QStringLiteral("自动挑战"));
  t->click();
  EXPECT_TRUE(game->auto_battle.is_active());
  EXPECT_TRUE(t->is_on());
  EXPECT_EQ(t->text(), QStringLiteral("自动(10:00)"));
  seconds(61.05);  // 61 ticks of the one-second countdown
  EXPECT_EQ(t->text(), QStringLiteral("自动(8:59)"));
  t->click();
  EXPECT_FALSE(game->auto_battle.is_active());
  EXPECT_FALSE(t->is_on());
  EXPECT_EQ(t->text(), QStringLiteral("自动挑战"));
  t->click();  // a new switch-on starts a new ten minutes
  EXPECT_EQ(t->text(), QStringLiteral("自动(10:00)"));
}

TEST_F(UiTest, AutoChallengeHasNoCountdownFromVip1) {
  HeroSetup(game->player).vip_level = 1;
  auto* t = scene->toggles()->auto_toggle();
  t->click();
  EXPECT_TRUE(t->is_on());
  EXPECT_EQ(t->text(), QStringLiteral("自动挑战"));
  EXPECT_EQ(game->player.auto_boss_end_time(), -1);
}

TEST(TogglesRestore, SavedStatesComeBackWithoutCountingAsClicks) {
  GameOptions o;
  o.echo_log = false;
  o.clock = std::make_unique<FakeClock>();
  Game game(std::move(o));
  MainUI window(game, false);
  HeroSetup(game.player).btn_auto_decompose_pressed = true;
  HeroSetup(game.player).btn_auto_rebirth_pressed = true;
  HeroSetup(game.player).auto_decompose_qualities["绿"] = true;
  window.run_frame(1.0 / 60.0);
  AutoToggles* t = window.battle_scene()->toggles();
  EXPECT_TRUE(t->decompose_toggle()->is_on());
  EXPECT_TRUE(t->rebirth_toggle()->is_on());
  EXPECT_TRUE(t->quality_toggle(1)->is_on());
  EXPECT_FALSE(t->quality_toggle(0)->is_on());
  EXPECT_FALSE(t->auto_toggle()->is_on());
  EXPECT_EQ(game.toasts.shown_count(), 0u);
  EXPECT_TRUE(game.info.text().empty());
}

}  // namespace idle::ui::test
