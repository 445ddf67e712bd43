// The temper screen, the extend menu and the recycle screen inside it, through their
// real buttons and fields.
#include <QLabel>
#include <QLineEdit>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/items/ItemStacks.h"
#include "ui/screens/ExtendScene.h"
#include "ui/screens/RecycleScene.h"
#include "ui/screens/TemperScene.h"

namespace idle::ui::test {

namespace {

// Opens the growth screens through their menu buttons, types amounts into their rows and checks
// the result in labels, colours and the newest toast. Stones and points are handed to the game
// directly, and the screens are expected to follow without being reopened. The temper and recycle
// rows share a pattern of input, plus and confirm but treat a shortage differently: tempering
// lowers the typed amount to what can be paid, recycling leaves it alone. Balances carry over
// within a test, so the order of purchases matters.
class GrowthScreensTest : public UiTest {
 protected:
  // Returns null when the scene is missing or of another type. The checks here are EXPECTs because
  // a fatal assertion needs a void function, so each caller asserts the pointer itself.
  template <class T>
  T* open(const char* button, const std::string& name) {
    click(button);
    frames(1);
    auto* s = qobject_cast<T*>(scene->scene(name));
    EXPECT_NE(s, nullptr) << name;
    EXPECT_TRUE(s && s->isVisible()) << name;
    return s;
  }
  void give_stones(std::int64_t n, const char* quality = "紫") {
    game->warehouse.add_item(stacks::make_stack("锻体石", "材料", quality, "用于锻体强化", n));
  }
  // Reads the newest entry of the history, or an empty string when there has been no toast yet.
  std::string last_toast() const {
    const auto& h = game->toasts.history();
    return h.empty() ? std::string() : h.back().text;
  }
};

// Reads the palette colour a QLabel draws plain text with, so no pixels have to be compared.
QColor label_color(QLabel* l) { return l->palette().color(QPalette::WindowText); }

}  // namespace

TEST_F(GrowthScreensTest, TemperSuggestsWhatTheStonesBuyThenBuysIt) {
  auto* t = open<TemperScene>("Btn_Temper", "temper");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->stone_label()->text(), QStringLiteral("锻体石: 0"));
  EXPECT_FALSE(t->one_press_button()->isEnabled());
  EXPECT_EQ(label_color(t->row("atk").level), to_qcolor(AttrColors::GREY));

  // Stones of two qualities count together, and the screen follows the warehouse.
  give_stones(20, "紫");
  give_stones(10, "白");
  EXPECT_EQ(t->stone_label()->text(), QStringLiteral("锻体石: 30"));
  EXPECT_EQ(label_color(t->row("def").level), to_qcolor(AttrColors::LABEL_GREEN));
  EXPECT_TRUE(t->one_press_button()->isEnabled());

  // Five levels (75) are too dear: the field now says 3 (5 + 10 + 15), nothing is bought.
  t->row("def").input->setText(QStringLiteral("5"));
  t->row("def").plus->click();
  EXPECT_EQ(t->row("def").input->text(), QStringLiteral("3"));
  EXPECT_EQ(last_toast(), "最多可加 3 级");
  EXPECT_EQ(t->row("def").level->text(), QStringLiteral("等级: 0/∞"));
  // Buys the 3 now standing in the field: 5 + 10 + 15 uses up all 30 stones, and three levels at
  // 50 each give the +150.
  t->row("def").confirm->click();
  EXPECT_EQ(last_toast(), "锻体成功\n防御 +150");
  EXPECT_EQ(t->row("def").level->text(), QStringLiteral("等级: 3/∞"));
  EXPECT_EQ(t->stone_label()->text(), QStringLiteral("锻体石: 0"));
  EXPECT_EQ(t->summary()->entry(1)->text(), QStringLiteral("防御 +150"));
  EXPECT_EQ(label_color(t->summary()->entry(1)), to_qcolor(AttrColors::DEF));
  EXPECT_FALSE(t->one_press_button()->isEnabled());

  // One stone short of the first attack level, so there is no smaller amount to suggest: the toast
  // names the price and the field stays at 1.
  give_stones(4);
  t->row("atk").plus->click();
  EXPECT_EQ(last_toast(), "锻体石不足\n需要 5 个");
  EXPECT_EQ(t->row("atk").input->text(), QStringLiteral("1"));
}

TEST_F(GrowthScreensTest, TemperCapsAndTheOnePressTemper) {
  HeroSetup(game->player).temper_attrs["aspd"] = 48;
  game->player.recalc_stats();
  // Enough for the two speed levels at 100 each, with 35 left over for the one-press part.
  give_stones(235);
  auto* t = open<TemperScene>("Btn_Temper", "temper");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->row("aspd").level->text(), QStringLiteral("等级: 48/50"));
  t->row("aspd").input->setText(QStringLiteral("5"));
  // An amount beyond the cap is cut to the levels left and bought at once, 48 + 2 = 50, whereas
  // too few stones only changed the field and bought nothing.
  t->row("aspd").plus->click();  // two levels to the cap, 100 + 100
  EXPECT_EQ(t->row("aspd").level->text(), QStringLiteral("等级: 50/50"));
  EXPECT_EQ(label_color(t->row("aspd").level), to_qcolor(AttrColors::GREY));
  t->row("aspd").plus->click();
  EXPECT_EQ(last_toast(), "已达最高等级");

  // 35 stones left: one press buys the six other attributes at 5, then one more at 10.
  ASSERT_TRUE(t->one_press_button()->isEnabled());
  t->one_press_button()->click();
  // Six levels at 5 take 30 of the 35 stones; the 5 that remain cannot pay for a level at 10, so
  // they stay on the label.
  EXPECT_EQ(last_toast(), "锻体完成\n共增加 6 级");
  EXPECT_EQ(t->stone_label()->text(), QStringLiteral("锻体石: 5"));
  EXPECT_EQ(t->summary()->entry(5)->text(), QStringLiteral("暴击率 +0.2%"));
  EXPECT_EQ(t->summary()->entry(3)->text(), QStringLiteral("攻击速度 +50%"));
}

TEST_F(GrowthScreensTest, ExtendMenuTogglesTheRecycleScreenAndKeepsItAcrossSwitches) {
  auto* e = open<ExtendScene>("Btn_Extend", "extend");
  ASSERT_NE(e, nullptr);
  // The recycle screen does not exist until its button is first pressed; later presses only hide
  // and show that same widget, so the pointer taken below stays good.
  EXPECT_EQ(e->recycle_scene(), nullptr);
  EXPECT_EQ(e->button(9)->text(), QStringLiteral("预留9"));
  e->button(3)->click();
  EXPECT_EQ(last_toast(), "预留3\n功能开发中...");

  e->recycle_button()->click();
  RecycleScene* r = e->recycle_scene();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->isVisible());
  e->recycle_button()->click();
  EXPECT_FALSE(r->isVisible());
  e->recycle_button()->click();
  EXPECT_TRUE(r->isVisible());

  // Left open, it goes away with the menu and comes back with it.
  click("Btn_Battle");
  frames(1);
  EXPECT_FALSE(r->isVisible());
  click("Btn_Extend");
  frames(1);
  EXPECT_TRUE(r->isVisible());
  // Closes the recycle screen alone; the menu around it stays open.
  r->close_button()->click();
  EXPECT_FALSE(r->isVisible());
  EXPECT_TRUE(e->isVisible());
}

TEST_F(GrowthScreensTest, RecycleBuysWithinPointsAndCaps) {
  auto* e = open<ExtendScene>("Btn_Extend", "extend");
  ASSERT_NE(e, nullptr);
  e->recycle_button()->click();
  RecycleScene* r = e->recycle_scene();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->points_label()->text(), QStringLiteral("回收点: 0"));
  EXPECT_EQ(label_color(r->row("recycle_atk").level), to_qcolor(AttrColors::GREY));

  HeroSetup(game->player).recycle_points = 2500;
  // The points were written directly, so this recalculation comes before the row's colour is
  // checked.
  game->player.recalc_stats();
  EXPECT_EQ(label_color(r->row("recycle_atk").level), to_qcolor(AttrColors::LABEL_GREEN));
  r->row("recycle_atk").input->setText(QStringLiteral("2"));
  // Two attack levels cost 3000, which is 500 more than the hero has, so nothing is bought.
  r->row("recycle_atk").plus->click();
  EXPECT_EQ(last_toast(), "回收点不足\n需要 3000 点");
  EXPECT_EQ(r->row("recycle_atk").input->text(), QStringLiteral("2")) << "no suggestion";
  // The field was not touched and one level is bought: 2500 - 1000 leaves the 1500 checked next.
  r->row("recycle_hit").confirm->click();
  EXPECT_EQ(last_toast(), "加点成功\n命中 +0.1");
  EXPECT_EQ(r->points_label()->text(), QStringLiteral("回收点: 1500"));
  EXPECT_EQ(r->row("recycle_hit").level->text(), QStringLiteral("等级: 1/100"));
  EXPECT_EQ(r->summary()->entry(3)->text(), QStringLiteral("命中 +0.1%"));

  // Plenty of points, so that only the cap of 50 limits the purchase: 5 is typed, 2 are bought.
  // Caps differ by row, as hit runs to 100.
  HeroSetup(game->player).recycle_points = 100000;
  HeroSetup(game->player).recycle_attrs["recycle_aspd"] = 48;
  game->player.recalc_stats();
  r->row("recycle_aspd").input->setText(QStringLiteral("5"));
  r->row("recycle_aspd").plus->click();
  EXPECT_EQ(last_toast(), "加点成功\n攻击速度 +2");
  EXPECT_EQ(r->row("recycle_aspd").level->text(), QStringLiteral("等级: 50/50"));
  r->row("recycle_aspd").plus->click();
  EXPECT_EQ(last_toast(), "已达最高等级");
}

}  // namespace idle::ui::test
