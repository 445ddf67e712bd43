// Renders the warehouse, the item detail popup, the refining popup and the shop to PNG
// files under the build folder (ui_screens/*.png) for review.
#include <QApplication>
#include <QMouseEvent>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/ItemFixtures.h"
#include "core/items/Warehouse.h"
#include "ui/popups/ItemDetailPopup.h"
#include "ui/popups/RefinePopup.h"
#include "ui/screens/ShopPanel.h"
#include "ui/screens/WarehouseScene.h"

namespace idle::ui::test {

// The pictures follow one visit: the list, three item details, refining, then the shop. Slots are
// addressed by position, so the order of the add_item calls decides what each picture shows.
TEST_F(UiTest, ScreenshotsOfTheItemScreens) {
  game->battle_manager.stop_battle();
  frames(1);
  Warehouse& wh = game->warehouse;
  wh.clear_all();
  wh.add_item(idle::test::plain("武器", 150));
  // The worn weapon keeps slot 0, so the divine piece lands in slot 1 and the twelve loop pieces
  // in slots 2 to 13.
  wh.equip_item(0);
  ItemRecord d = idle::test::divine(0, 1, 0);
  d.set("enhance_level", 3);
  wh.add_item(d);
  const char* qualities[] = {"白", "绿", "蓝", "紫", "红", "金"};
  const char* types[] = {"武器", "衣服", "鞋子", "项链"};
  // Each type comes up three times and each quality twice; i = 6, for example, gives white shoes.
  for (int i = 0; i < 12; ++i)
    wh.add_item(idle::test::piece(types[i % 4], qualities[i % 6], 10 + i, 30 + i));
  wh.add_item(idle::test::stones(123));
  wh.add_item(stacks::dungeon_scrolls(3));
  wh.add_item(stacks::wash_stones(8));
  wh.add_item(stacks::temper_stones(1));
  wh.add_item(stacks::divine_stones(40));

  click("Btn_Warehouse");
  frames(1);
  auto* ws = static_cast<WarehouseScene*>(scene->scene("warehouse"));
  ASSERT_TRUE(ws->isVisible());
  snapshot(QStringLiteral("20_warehouse"));

  auto open = [&](int i) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(20, 20),
                  QPointF(ws->slot_view(i)->mapToGlobal(QPoint(20, 20))), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ws->slot_view(i), &e);
    QApplication::processEvents();
  };
  // Slot 2 is the loop's first piece, a weapon like the one worn, so the two can be compared.
  open(2);
  ASSERT_TRUE(ws->detail_popup().is_open());
  snapshot(QStringLiteral("21_detail_compare"));

  open(1);
  snapshot(QStringLiteral("22_detail_divine"));

  // Of 19 entries the last five are stacks, so 19 - 4 = 15 is the second stack.
  open(wh.get_item_count() - 4);  // the scrolls
  snapshot(QStringLiteral("23_detail_stack"));

  // The popup now shows the scrolls, so the divine piece is opened again for its refine button.
  open(1);
  HeroSetup(game->player).diamond = 500;
  ws->detail_popup().button("Btn_Refine")->click();
  QApplication::processEvents();
  ASSERT_NE(ws->detail_popup().refine_popup(), nullptr);
  ws->detail_popup().refine_popup()->lock_box(1)->click();
  snapshot(QStringLiteral("24_refine"));
  ws->detail_popup()._close_popup();

  click("Btn_Shop");
  frames(1);
  auto* shop = static_cast<ShopPanel*>(scene->scene("shop"));
  shop->quantity_field(1)->setText(QStringLiteral("3"));
  shop->buy_button(1)->click();
  frames(1);
  snapshot(QStringLiteral("25_shop"));
}

}  // namespace idle::ui::test
