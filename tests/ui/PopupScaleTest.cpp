// A popup that has been closed is gone for good: a later change of the window's scale
// must not reach its widgets.
#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "ui/popups/ConfirmOverlay.h"

namespace idle::ui::test {

TEST_F(UiTest, ResizingAfterAClosedTowerExitConfirmationIsSafe) {
  HeroSetup(game->player).rebirth_count = 10;
  ASSERT_TRUE(game->tower.enter_tower());
  frames(2);
  click("Btn_TowerExit");
  ASSERT_NE(scene->tower_confirmation(), nullptr);
  scene->tower_confirmation()->cancel_button()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window->resize(700, 1000);
  frames(2);
  EXPECT_TRUE(game->tower.is_in_tower());

  // A confirmation opened at the new scale takes it on.
  click("Btn_TowerExit");
  ConfirmOverlay* confirm = scene->tower_confirmation();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->confirm_button()->font().pixelSize(),
            static_cast<int>(std::lround(38 * window->scale())));
}

}  // namespace idle::ui::test
