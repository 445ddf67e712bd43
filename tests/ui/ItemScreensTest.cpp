// The warehouse grid, the item detail popup, affix refining and the diamond shop, driven
// through their real buttons, slots and fields.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/ItemFixtures.h"
#include "core/items/Refining.h"
#include "core/items/Shop.h"
#include "core/items/Warehouse.h"
#include "ui/popups/ItemDetailPopup.h"
#include "ui/popups/RefinePopup.h"
#include "ui/screens/ShopPanel.h"
#include "ui/screens/WarehouseScene.h"

namespace idle::ui::test {

namespace {

// Drives the warehouse grid, the detail popup, the refine popup and the shop by presses and
// clicks, then checks both what the widgets show and what the game holds. Tests put records into
// the game's warehouse, act on a slot or button, and read back texts, toasts, counts and diamonds.
// A slot's number is the entry's index in the warehouse, so the order of the add_item calls
// decides which slot to open, and removing an entry shifts the later ones down. SetUp stops the
// battle and empties the warehouse, which keeps indices and stone counts predictable.
class ItemScreens : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game->battle_manager.stop_battle();  // no drops in between
    frames(1);
    // Comes after the battle has stopped and a frame has passed, so whatever was stored before is
    // gone and the first add_item of a test lands in slot 0.
    wh().clear_all();
  }
  Warehouse& wh() { return game->warehouse; }
  WarehouseScene* ws() { return static_cast<WarehouseScene*>(scene->scene("warehouse")); }
  ItemDetailPopup& popup() { return ws()->detail_popup(); }
  void open_slot(int i) {
    // The point is in the slot's own coordinates. Pending events are handled afterwards so that
    // the popup has settled before a test reads it.
    press(ws()->slot_view(i), {20, 20});
    QApplication::processEvents();
  }
  void press_button(const char* name) {
    QPushButton* b = popup().button(name);
    // A failed ASSERT in a helper leaves only the helper: the click on a null button is skipped,
    // but the calling test runs on.
    ASSERT_NE(b, nullptr) << name;
    b->click();
    QApplication::processEvents();
  }
  bool popup_shows(const QString& line) { return popup().texts().contains(line); }
  QString toast() { return QString::fromStdString(game->toasts.text()); }
  std::int64_t index_of(const std::string& name) {
    for (std::int64_t i = 0; i < wh().get_item_count(); ++i)
      if (wh().entries()[std::size_t(i)].name() == name) return i;
    return -1;
  }
};

}  // namespace

// ---- the grid ----

TEST_F(ItemScreens, EmptyWarehouseShowsItsTitleEmptySlotsAndRefusesDecomposeAll) {
  EXPECT_EQ(ws()->title_label()->text(), QStringLiteral("仓库 (0/60)"));
  // Walks the whole capacity of 60 that the title names, slots 0 to 59.
  for (int i = 0; i < 60; ++i) EXPECT_TRUE(ws()->slot_view(i)->is_empty()) << i;
  ws()->decompose_button()->click();
  EXPECT_EQ(toast(), QStringLiteral("没有可分解的未穿戴装备"));
  open_slot(0);
  EXPECT_FALSE(popup().is_open()) << "an empty slot opens nothing";
}

// The entries are the worn weapon at 0, the divine piece at 1, three clothes at 2 to 4 and the
// stones at 5. Only the clothes qualify, so 6 entries become 3. The 61 stones gained join the 4
// already there in a single stack of 65, which moves up to slot 2.
TEST_F(ItemScreens, DecomposeAllKeepsWornAndDivinePiecesAndStacksTheStones) {
  wh().add_item(idle::test::piece("武器", "白", 5));
  wh().equip_item(0);
  wh().add_item(idle::test::divine(1, 1, 0));
  for (const char* q : {"白", "紫", "金"}) wh().add_item(idle::test::piece("衣服", q, 5));
  wh().add_item(idle::test::stones(4));
  EXPECT_EQ(ws()->title_label()->text(), QStringLiteral("仓库 (6/60)"));

  ws()->decompose_button()->click();
  EXPECT_EQ(toast(), QStringLiteral("分解完成\n分解 3 件未穿戴装备，获得 61 个强化石"));
  EXPECT_EQ(ws()->title_label()->text(), QStringLiteral("仓库 (3/60)"));
  EXPECT_EQ(wh().get_item_count_by_name("强化石"), 65);
  // The two pieces that were kept stay in front in their old order, which is why the merged stack
  // is expected at index 2.
  EXPECT_TRUE(wh().entries()[0].equipped());
  EXPECT_TRUE(wh().entries()[1].is_divine());
  EXPECT_EQ(ws()->slot_view(2)->shown().count_text, "x65");
  EXPECT_TRUE(ws()->slot_view(3)->is_empty());
}

TEST_F(ItemScreens, SlotsShowPrefixEnhancementLevelCountAndWornMark) {
  ItemRecord d = idle::test::divine(0, 1, 0);  // a 坎 weapon
  d.set("enhance_level", 3);
  wh().add_item(d);
  wh().add_item(stacks::dungeon_scrolls(1));
  wh().add_item(stacks::temper_stones(2));
  wh().add_item(idle::test::piece("鞋子", "蓝", 7));
  // Index 3 is the shoes, added after the divine weapon and the two stacks.
  wh().equip_item(3);

  const WarehouseSlot& divine = ws()->slot_view(0)->shown();
  EXPECT_EQ(divine.prefix, "坎");
  EXPECT_EQ(divine.enhance_text, "+3");
  // The expected text is built from the record's own level, so this holds whatever level the
  // fixture gives the piece.
  EXPECT_EQ(divine.level_text, "Lv." + std::to_string(d.level()));
  EXPECT_EQ(ws()->slot_view(0)->picture_path(), "assets/images/equipment/divine_weapon.png");
  EXPECT_TRUE(ws()->slot_view(0)->has_picture());
  EXPECT_EQ(ws()->slot_view(1)->shown().count_text, "") << "a stack of one shows no count";
  EXPECT_EQ(ws()->slot_view(2)->shown().count_text, "x2");
  EXPECT_TRUE(ws()->slot_view(3)->shown().worn);
  EXPECT_EQ(ws()->slot_view(3)->shown().level_text, "Lv.7");
}

TEST_F(ItemScreens, AMissingPictureStillShowsTheSlotsColoursAndTexts) {
  QTemporaryDir empty;
  // The subfolder is never created, so a picture looked up while the item is added cannot be
  // found, and the real assets need not be touched.
  set_asset_root(empty.path() + QStringLiteral("/nothing"));
  ItemRecord d = idle::test::divine(0, 1, 0);
  d.set("enhance_level", 2);
  wh().add_item(d);
  set_asset_root(QString());
  EXPECT_FALSE(ws()->slot_view(0)->is_empty());
  EXPECT_FALSE(ws()->slot_view(0)->has_picture());
  EXPECT_EQ(ws()->slot_view(0)->shown().enhance_text, "+2");
  // grab() paints the slot into an image and so runs its painting without a picture. The check
  // asks for an image only, not for particular colours.
  const QImage img = ws()->slot_view(0)->grab().toImage();
  EXPECT_FALSE(img.isNull());
}

// ---- the detail popup ----

TEST_F(ItemScreens, PopupComparesWithTheWornPieceButNotWithItself) {
  // The piece with 150 attack is worn from slot 0 and the one with 120 waits in slot 1. Opening
  // slot 1 therefore has a stronger piece to compare with, and the attack line ends in a down
  // arrow.
  wh().add_item(idle::test::plain("武器", 150));
  wh().equip_item(0);
  wh().add_item(idle::test::plain("武器", 120));
  open_slot(1);
  ASSERT_TRUE(popup().is_open());
  EXPECT_TRUE(popup_shows(QStringLiteral("⬇ 对比当前装备 ⬇")));
  EXPECT_TRUE(popup_shows(QStringLiteral("攻击: +120  → 当前: +150 ⬇")));
  EXPECT_TRUE(popup_shows(QStringLiteral("  无词条属性")));
  EXPECT_EQ(popup().button("Btn_Equip")->text(), QStringLiteral("装备"));
  EXPECT_EQ(popup().button("Btn_Refine"), nullptr) << "only divine pieces refine";

  // A press outside the panel closes it without a change.
  const auto changes = game->toasts.shown_count();
  // The press goes to the overlay widget itself, near its corner, and not to a button. The toast
  // counter read before it shows that closing this way posts no message.
  press(popup().current_popup(), {5, 5});
  EXPECT_FALSE(popup().is_open());
  EXPECT_EQ(game->toasts.shown_count(), changes);

  // Slot 0 holds the worn weapon. It is the only candidate for a comparison, so the comparison
  // heading must be absent, and the same button now offers to take the piece off.
  open_slot(0);
  EXPECT_FALSE(popup_shows(QStringLiteral("⬇ 对比当前装备 ⬇")));
  EXPECT_TRUE(popup_shows(QStringLiteral("状态: ✅ 已装备")));
  EXPECT_EQ(popup().button("Btn_Equip")->text(), QStringLiteral("卸下"));
}

TEST_F(ItemScreens, EquipButtonWearsThePieceClosesAndRedrawsTheSlot) {
  ItemRecord w = idle::test::plain("武器", 40);
  w.set("name", "试炼之剑");
  wh().add_item(w);
  // Read before equipping. Nothing is worn in the emptied warehouse, so the piece's 40 attack must
  // show up as a rise of exactly 40.
  const auto atk_before = game->player.atk();
  open_slot(0);
  press_button("Btn_Equip");
  EXPECT_FALSE(popup().is_open());
  EXPECT_EQ(toast(), QStringLiteral("已装备\n试炼之剑"));
  EXPECT_TRUE(wh().entries()[0].equipped());
  EXPECT_TRUE(ws()->slot_view(0)->shown().worn);
  EXPECT_EQ(game->player.atk(), atk_before + 40);
}

// The quality keeps the two stone stacks apart. An enhancement costs 10 stones here and is allowed
// only if the first stack alone covers it: 9 in front of 30 is refused although the total is 39,
// while 30 in front of 9 passes.
TEST_F(ItemScreens, EnhanceCountsOnlyTheFirstStackAndReopensOnTheMovedPiece) {
  wh().add_item(idle::test::stones(9, "白"));
  wh().add_item(idle::test::stones(30, "蓝"));
  wh().add_item(idle::test::plain("武器", 100));
  open_slot(2);
  press_button("Btn_Enhance");
  EXPECT_EQ(toast(), QStringLiteral("强化石不足\n需要 10 个"));
  EXPECT_TRUE(popup().is_open()) << "a refusal leaves the popup open";
  // Still 9 + 30, so the refusal took no stones from either stack.
  EXPECT_EQ(wh().get_item_count_by_name("强化石"), 39);

  // Stones 30 then 9: the 9 go first, which moves the piece up one slot.
  wh().clear_all();
  wh().add_item(idle::test::stones(30, "白"));
  wh().add_item(idle::test::stones(9, "蓝"));
  wh().add_item(idle::test::plain("武器", 100));
  open_slot(2);
  press_button("Btn_Enhance");
  EXPECT_EQ(toast(), QStringLiteral("强化成功！\n等级 +1"));
  ASSERT_TRUE(popup().is_open()) << "enhancing opens the popup again";
  // The cost of 10 took all 9 from the second stack and 1 from the first. The emptied stack left
  // the list, the weapon went from index 2 to 1, and the popup must now point there.
  EXPECT_EQ(popup().current_index(), 1);
  EXPECT_TRUE(popup_shows(QStringLiteral("强化等级: +1/20")));
  EXPECT_TRUE(popup_shows(QStringLiteral("攻击: +120")));
  // 30 less the one stone that the smaller stack could not cover. Together with the weapon that
  // makes the 2 entries in the title.
  EXPECT_EQ(wh().entries()[0].count(), 29);
  EXPECT_EQ(ws()->title_label()->text(), QStringLiteral("仓库 (2/60)"));
}

TEST_F(ItemScreens, DecomposeRefusesAWornPieceAndTurnsADivineOneIntoStones) {
  wh().add_item(idle::test::plain("鞋子", 50));
  wh().equip_item(0);
  open_slot(0);
  press_button("Btn_Decompose");
  EXPECT_EQ(toast(), QStringLiteral("无法分解\n请先卸下该装备"));
  EXPECT_TRUE(popup().is_open());

  // The worn shoes still hold slot 0 after the refusal, so this piece goes to slot 1.
  ItemRecord d = idle::test::divine(2, 1, 0);
  d.set("enhance_level", 5);
  wh().add_item(d);
  open_slot(1);
  EXPECT_TRUE(popup_shows(QStringLiteral("分解获得: 神器 → 神石 x220（返还80%）")));
  press_button("Btn_Decompose");
  EXPECT_FALSE(popup().is_open());
  EXPECT_EQ(wh().get_item_count_by_name("神石"), 220);
  // The stones take the slot that the divine piece left, so the grid has to redraw slot 1 as a
  // stack.
  EXPECT_EQ(ws()->slot_view(1)->shown().count_text, "x220");
}

TEST_F(ItemScreens, UsingAStackHealsAndLeavesOneLess) {
  ItemRecord potion = stacks::make_stack("回复药", "消耗品", "绿", "", 3);
  potion.set("effect_type", "heal");
  potion.set("effect_value", 50);
  wh().add_item(potion);
  // Starting from 1 HP leaves room for the whole heal: 1 + 50 = 51, with no maximum cutting it
  // short.
  HeroSetup(game->player).hp = 1;
  open_slot(0);
  EXPECT_TRUE(popup_shows(QStringLiteral("数量: 3")));
  EXPECT_TRUE(popup_shows(QStringLiteral("用途: 使用后获得效果")));
  press_button("Btn_Use");
  EXPECT_FALSE(popup().is_open());
  EXPECT_EQ(toast(), QStringLiteral("回复 +50"));
  EXPECT_EQ(game->player.hp(), 51);
  EXPECT_EQ(wh().entries()[0].count(), 2);
  EXPECT_EQ(ws()->slot_view(0)->shown().count_text, "x2");
}

TEST_F(ItemScreens, AnEntryGoneWhileItsPopupIsOpenIsNotActedOnThroughItsOldSlot) {
  wh().add_item(idle::test::plain("武器", 10));
  wh().add_item(idle::test::plain("衣服", 10));
  open_slot(0);
  wh().remove_item(0);  // another rule took the weapon; the armour moved into slot 0
  // The popup was opened for the weapon, but index 0 is now the armour. Acting on the remembered
  // index alone would destroy the wrong piece, so the popup has to notice that its entry is gone
  // and just close.
  press_button("Btn_Decompose");
  EXPECT_FALSE(popup().is_open());
  ASSERT_EQ(wh().get_item_count(), 1);
  EXPECT_EQ(wh().entries()[0].type(), "衣服") << "the armour in the old slot is untouched";
}

// ---- refining ----

TEST_F(ItemScreens, RefiningKeepsLockedAffixesAndItsLocksAcrossRefines) {
  wh().add_item(stacks::wash_stones(10));
  wh().add_item(idle::test::divine(0, 1, 0));
  HeroSetup(game->player).diamond = 100;
  // A copy taken before the refine, because the record's own affixes change and the locked rows
  // are compared with their old content.
  const auto before = wh().entries()[1].affixes();
  open_slot(1);
  press_button("Btn_Refine");
  RefinePopup* refine = popup().refine_popup();
  ASSERT_NE(refine, nullptr);
  ASSERT_EQ(refine->row_count(), 5);
  EXPECT_EQ(refine->lock_mark(0)->text(), QStringLiteral("🔓"));
  refine->lock_box(1)->click();
  refine->lock_box(3)->click();
  EXPECT_EQ(refine->lock_mark(1)->text(), QStringLiteral("🔒"));

  // Two locks are set, so this refine costs 3 stones and 40 diamonds: 10 stones become 7 and 100
  // diamonds become 60.
  refine->confirm_button()->click();
  EXPECT_EQ(toast(), QStringLiteral("洗炼成功！\n消耗 3 洗练石, 40 钻石"));
  EXPECT_EQ(game->player.get_diamond(), 60);
  // Taking all but 7 stones leaves the stack in front, so the piece stays at 1.
  const auto after = wh().entries()[1].affixes();
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[3], before[3]);
  EXPECT_NE(after[0].attr, before[0].attr);
  // A refine rebuilds the rows, so boxes and marks are fetched by index again from here on. A
  // checkbox pointer kept from before the refine might no longer be valid.
  ASSERT_EQ(refine->row_count(), 5);
  EXPECT_TRUE(refine->lock_box(1)->isChecked()) << "locks survive the rebuilt rows";
  EXPECT_TRUE(refine->lock_box(3)->isChecked());
  EXPECT_EQ(refine->lock_mark(3)->text(), QStringLiteral("🔒"));
  EXPECT_TRUE(popup().is_open()) << "the detail popup stays underneath";

  // Four locks are refused and take nothing.
  refine->lock_box(0)->click();
  // Rows 1 and 3 are still locked from the first refine, so adding 0 and 2 makes four, one over
  // the limit of three.
  refine->lock_box(2)->click();
  refine->confirm_button()->click();
  EXPECT_EQ(toast(), QStringLiteral("最多锁定3个词条"));
  EXPECT_EQ(game->player.get_diamond(), 60);
  EXPECT_EQ(wh().get_item_count_by_name("洗练石"), 7);

  refine->cancel_button()->click();
  // Deferred deletions have to be delivered by hand, as no event loop is running to do it.
  // Afterwards refine_popup() is null and the local refine pointer must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(popup().refine_popup(), nullptr);
  EXPECT_TRUE(popup().is_open());
}

// With no lock set, a refine costs one stone and needs no diamonds. That uses up the stack at
// index 0, and the piece moves from 1 to 0 while its popup is open.
TEST_F(ItemScreens, RefiningFollowsThePieceWhenTheLastStonesLeaveASlotInFront) {
  wh().add_item(stacks::wash_stones(1));
  wh().add_item(idle::test::divine(0, 1, 0));
  const std::string id = wh().entries()[1].id();
  open_slot(1);
  press_button("Btn_Refine");
  RefinePopup* refine = popup().refine_popup();
  ASSERT_NE(refine, nullptr);
  refine->confirm_button()->click();
  ASSERT_EQ(wh().get_item_count(), 1) << "the used-up stack is gone";
  EXPECT_EQ(wh().entries()[0].id(), id);
  ASSERT_EQ(refine->row_count(), 5) << "rows rebuilt from the piece in its new slot";
  // Compares the first row with the text made from entry 0, which proves that the rows were read
  // from the piece at its new index.
  EXPECT_EQ(refine->lock_box(0)->text().toStdString(), Refining::affix_rows(wh().entries()[0])[0]);
  // The second try gets as far as the stone check and is refused there for lack of stones, so the
  // popup still finds its piece.
  refine->confirm_button()->click();
  EXPECT_EQ(toast(), QStringLiteral("洗练石不足\n需要 1 个"));
}

// ---- the shop ----

TEST_F(ItemScreens, ShopFieldKeepsDigitsAndBuysAtLeastOne) {
  // Built on the first press, here without pictures: the cards show their icons.
  QTemporaryDir empty;
  set_asset_root(empty.path() + QStringLiteral("/nothing"));
  click("Btn_Shop");
  frames(1);
  set_asset_root(QString());
  auto* shop = static_cast<ShopPanel*>(scene->scene("shop"));
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->isVisible());
  EXPECT_EQ(shop->picture_label(0)->text(), QStringLiteral("📜"));
  EXPECT_EQ(shop->picture_label(3)->text(), QStringLiteral("🔄"));
  EXPECT_EQ(shop->status_label()->text(), QString()) << "the status line starts empty";
  QuantityField* field = shop->quantity_field(2);  // 锻体石
  field->clear();
  // Inserted one at a time, like typed keys, so the letter is refused alone and the digits around
  // it stay.
  for (const char* c : {"1", "a", "2"}) field->insert(QString::fromLatin1(c));
  EXPECT_EQ(field->text(), QStringLiteral("12"));
  field->setText(QStringLiteral("123456"));
  EXPECT_EQ(field->text(), QStringLiteral("1234"));
  field->setText(QStringLiteral("0"));
  // The event is sent straight to the field, so it needs no real focus to lose. Leaving the field
  // is what turns 0 into 1.
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(field, &out);
  EXPECT_EQ(field->text(), QStringLiteral("1"));

  HeroSetup(game->player).diamond = 20;
  field->setText(QStringLiteral("00"));
  // click() does not move the focus, so no focus-out corrects the field first. The purchase itself
  // must turn 00 into 1, and at 3 diamonds a piece 20 becomes 17.
  shop->buy_button(2)->click();
  EXPECT_EQ(field->text(), QStringLiteral("1"));
  EXPECT_EQ(shop->status_label()->text(), QStringLiteral("✅ 购买成功！获得 锻体石 x1"));
  EXPECT_EQ(shop->diamond_label()->text(), QStringLiteral("💎 17"));
  EXPECT_EQ(wh().get_item_count_by_name("锻体石"), 1);

  field->setText(QStringLiteral("7"));
  // 7 pieces cost 21 diamonds and only 17 are left, so nothing is taken and the status line turns
  // to the error colour.
  shop->buy_button(2)->click();
  EXPECT_EQ(shop->status_label()->text(), QStringLiteral("❌ 钻石不足！需要 21 钻石（7个）"));
  EXPECT_EQ(shop->status_label()->palette().color(QPalette::WindowText),
            to_qcolor(Shop::STATUS_ERROR));
  EXPECT_EQ(game->player.get_diamond(), 17);

  shop->close_button()->click();
  frames(1);
  EXPECT_EQ(scene->current_scene_name(), "battle");
  EXPECT_FALSE(shop->isVisible());
}

// 55 entries leave 5 of 60 slots free. Room is checked per unit although scrolls stack: 6 are
// refused, while 5 are accepted and then fill a single slot, giving 56 entries. The 5 scrolls cost
// 25 diamonds.
TEST_F(ItemScreens, ShopAsksForAFreeSlotPerUnitAndDimmedClicksDoNothing) {
  for (int i = 0; i < 55; ++i) wh().add_item(idle::test::piece("武器", "白", 1));
  HeroSetup(game->player).diamond = 1000;
  click("Btn_Shop");
  frames(1);
  auto* shop = static_cast<ShopPanel*>(scene->scene("shop"));
  shop->quantity_field(0)->setText(QStringLiteral("6"));
  shop->buy_button(0)->click();
  EXPECT_EQ(shop->status_label()->text(), QStringLiteral("❌ 仓库空间不足！剩余 5 格"));
  EXPECT_EQ(game->player.get_diamond(), 1000);
  shop->quantity_field(0)->setText(QStringLiteral("5"));
  shop->buy_button(0)->click();
  EXPECT_EQ(shop->status_label()->text(), QStringLiteral("✅ 购买成功！获得 副本卷轴 x5"));
  EXPECT_EQ(wh().get_item_count(), 56);
  EXPECT_EQ(game->player.get_diamond(), 975);

  // Unlike the detail popup, the shop does not close when pressed beside its panel.
  press(shop, {3, 3});
  frames(1);
  EXPECT_EQ(scene->current_scene_name(), "shop") << "the dimmed area takes the click";
}

}  // namespace idle::ui::test

namespace idle::ui::test {

// Popups size themselves from the window's scale and follow a resize while open.
TEST_F(ItemScreens, OpenPopupsFollowTheWindowScale) {
  // The piece comes before the stones, so its index stays 0 whatever happens to the stack.
  wh().add_item(idle::test::divine(0, 1, 0));
  wh().add_item(stacks::wash_stones(5));
  open_slot(0);
  press_button("Btn_Refine");
  auto* detail = popup().current_popup()->findChild<QWidget*>(QStringLiteral("DetailPanel"));
  auto* refine = popup().refine_popup()->findChild<QWidget*>(QStringLiteral("RefinePanel"));
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(refine, nullptr);
  EXPECT_EQ(detail->width(), 900);
  window->resize(700, 1000);
  frames(2);
  // The height decides the scale at this window size: 1000 / 2340 is about 0.427, so the 900 wide
  // panels become 384 after int() drops the fraction.
  const double s = 1000.0 / 2340.0;
  EXPECT_EQ(detail->width(), int(900 * s));
  EXPECT_EQ(refine->width(), int(900 * s));
  EXPECT_EQ(popup().current_popup()->geometry(), scene->rect());
  // Rows rebuilt after a refine take the new scale too.
  popup().refine_popup()->confirm_button()->click();
  // 36 * 0.427 is about 15.4, so the rebuilt rows must use a font of 15 pixels.
  EXPECT_EQ(popup().refine_popup()->lock_box(0)->font().pixelSize(), int(36 * s));
}

}  // namespace idle::ui::test
