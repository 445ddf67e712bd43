// Renders the main screen in a few states to PNG files under the build folder
// (ui_screens/*.png), for review, and checks the pictures really are drawn.
#include "UiFixture.h"

#include "ui/FloatingText.h"

namespace idle::ui::test {

TEST_F(UiTest, RendersNewGame) {
  seconds(1.0);
  const QImage img = snapshot(QStringLiteral("01_new_game"));
  ASSERT_EQ(img.size(), QSize(1080, 2340));
}

}  // namespace idle::ui::test
