// The rebirth screen through its real buttons: allocation from the fields, the cooldown
// that keeps counting while the screen is away, and the point reset with its popup.
#include <QLabel>
#include <QLineEdit>

#include "UiFixture.h"
#include "core/HeroSetup.h"
#include "core/TestGame.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/screens/RebirthScene.h"
#include "ui/screens/RebirthSceneText.h"

namespace idle::ui::test {

namespace {

// Checks the text functions on a game without a window. The summary is read by position, and the
// screen's summary entries use the same positions: 0 is attack, 11 the jump chance.
TEST(RebirthSceneText, SummaryLevelLabelsAndBonusLines) {
  idle::test::TestGame t;
  auto& a = HeroSetup(t->player).rebirth_attrs;
  a["hit"] = 3;
  a["aspd"] = 3;
  a["boss_reduce"] = 2;
  a["jump_chance"] = 4;
  // Adding 0.1 three times leaves a binary rounding error; the bonus line must still read 0.3%.
  for (int i = 0; i < 3; ++i) HeroSetup(t->player).rebirth_bonus_crit += 0.1;
  const auto s = rebirth_summary(t->rebirth);
  EXPECT_EQ(s[0].text, "攻击 0");
  EXPECT_EQ(s[3].text, "命中 +3");
  // Levels are turned into effects: 2 levels take 2 kills off, 3 levels of attack speed give 15,
  // and 4 of jump chance give 40%.
  EXPECT_EQ(s[8].text, "杀怪数量 -2");
  EXPECT_EQ(s[10].text, "攻击速度 +15");
  EXPECT_EQ(s[11].text, "跳关概率 +40%");
  EXPECT_EQ(rebirth_bonus_lines(t->rebirth, NumberStyle::full)[1], "暴击率+0.3% | 暴击伤害+0%");
  EXPECT_EQ(rebirth_row_level_label(t->rebirth, "atk"), "等级: 0/∞");
  EXPECT_EQ(rebirth_row_level_label(t->rebirth, "hit"), "等级: 3/10");
  // Green only while a point is left and the row is below its cap.
  EXPECT_FALSE(rebirth_row_label_green(t->rebirth, t->player, "def"));
  HeroSetup(t->player).rebirth_points = 1;
  EXPECT_TRUE(rebirth_row_label_green(t->rebirth, t->player, "def"));
  // One point is still unspent here, so it is the cap of 10 alone that takes the green away.
  HeroSetup(t->player).rebirth_attrs["hit"] = 10;
  EXPECT_FALSE(rebirth_row_label_green(t->rebirth, t->player, "hit"));
}

class RebirthSceneTest : public UiTest {
 protected:
  // Reaches the screen through its real button. A gtest ASSERT cannot be used in a function that
  // returns a value, so a failure here does not stop the test; callers assert on the pointer
  // before using it.
  RebirthScene* open() {
    click("Btn_Rebirth");
    frames(1);
    auto* s = qobject_cast<RebirthScene*>(scene->scene("rebirth"));
    EXPECT_NE(s, nullptr);
    EXPECT_TRUE(s && s->isVisible());
    return s;
  }
  // Gives the newest toast, or an empty string when none has been shown, so a comparison fails
  // instead of reading an empty history.
  std::string last_toast() const {
    const auto& h = game->toasts.history();
    return h.empty() ? std::string() : h.back().text;
  }
  // Collects label texts at any depth in the popup; button captions are not included, as a push
  // button is not a QLabel.
  static QStringList popup_texts(ConfirmOverlay* popup) {
    QStringList out;
    for (QLabel* l : popup->findChildren<QLabel*>()) out << l->text();
    return out;
  }
};

// Reads the palette, so it sees a colour only if the screen sets it there.
QColor label_color(QLabel* l) { return l->palette().color(QPalette::WindowText); }

}  // namespace

TEST_F(RebirthSceneTest, AllocatesFromTheFieldWithinPointsAndCaps) {
  HeroSetup(game->player).rebirth_points = 5;
  game->player.recalc_stats();
  RebirthScene* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->points_label()->text(), QStringLiteral("转生点: 5"));
  EXPECT_EQ(label_color(s->row("atk").level), to_qcolor(AttrColors::LABEL_GREEN));

  // Far more than the points: all five go, the field keeps the player's text.
  s->row("atk").input->setText(QStringLiteral("999"));
  // The amount is the smallest of the request, the points left and the room below the cap: 999
  // asked with 5 points and no cap gives 5.
  s->row("atk").plus->click();
  EXPECT_EQ(last_toast(), "加点成功\n攻击 +5");
  EXPECT_EQ(s->row("atk").input->text(), QStringLiteral("999"));
  EXPECT_EQ(s->row("atk").level->text(), QStringLiteral("等级: 5/∞"));
  EXPECT_EQ(s->points_label()->text(), QStringLiteral("转生点: 0"));
  // Five levels at 200 attack each make 1000.
  EXPECT_EQ(s->summary()->entry(0)->text(), QStringLiteral("攻击 +1000"));
  EXPECT_EQ(label_color(s->summary()->entry(0)), to_qcolor(AttrColors::ATK));
  // Allocated points do not count as permanent bonus, so this line stays at zero.
  EXPECT_EQ(s->bonus_label(0)->text(), QStringLiteral("永久加成: 攻击+0 | 防御+0 | 血量+0"));
  // No points left: every label grey, and "确定" refuses like " + ".
  for (const auto& limit : RebirthSystem::REBIRTH_LIMITS)
    EXPECT_EQ(label_color(s->row(limit.key).level), to_qcolor(AttrColors::GREY)) << limit.key;
  s->row("def").confirm->click();
  EXPECT_EQ(last_toast(), "无法加点\n转生点不足或已达上限");
  EXPECT_EQ(s->row("def").level->text(), QStringLiteral("等级: 0/∞"));

  // The hit cap (10) lowers the amount; text that is no number allocates one.
  HeroSetup(game->player).rebirth_points = 10;
  // With 8 of 10 used, a request for 5 allocates only 2. The dodge point that follows takes one
  // more, so 10 points end at 7.
  HeroSetup(game->player).rebirth_attrs["hit"] = 8;
  game->player.recalc_stats();
  s->row("hit").input->setText(QStringLiteral("5"));
  s->row("hit").confirm->click();
  EXPECT_EQ(s->row("hit").level->text(), QStringLiteral("等级: 10/10"));
  EXPECT_EQ(label_color(s->row("hit").level), to_qcolor(AttrColors::GREY));
  s->row("dodge").input->setText(QStringLiteral("ab"));
  s->row("dodge").plus->click();
  EXPECT_EQ(last_toast(), "加点成功\n闪避 +1");
  EXPECT_EQ(s->points_label()->text(), QStringLiteral("转生点: 7"));
}

TEST_F(RebirthSceneTest, CooldownCountsDownWhileTheScreenIsAway) {
  HeroSetup(game->player).level = 100;
  game->player.recalc_stats();
  RebirthScene* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rebirth_button()->text(), QStringLiteral("可转生"));
  ASSERT_TRUE(s->rebirth_button()->isEnabled());

  s->rebirth_button()->click();
  ConfirmOverlay* popup = s->popup();
  ASSERT_NE(popup, nullptr);
  const QStringList texts = popup_texts(popup);
  EXPECT_EQ(texts.front(), QStringLiteral("⚠️ 确认转生"));
  EXPECT_TRUE(texts.contains(
      QStringLiteral("• 转生点: %1 个").arg(game->rebirth.calculate_rebirth_points(0))));
  EXPECT_TRUE(texts.contains(QStringLiteral("• 所有强化石清零")));
  // A second press while the popup is open does not stack another one.
  s->rebirth_button()->click();
  // Searches the whole battle scene and not just s->popup(), which would return one popup even if
  // a second lay on top.
  EXPECT_EQ(scene->findChildren<ConfirmOverlay*>().size(), 1);

  popup->confirm_button()->click();
  frames(1);
  // The popup is asked for afresh, since the pointer held above should not be used once confirming
  // has closed it.
  EXPECT_EQ(s->popup(), nullptr);
  EXPECT_EQ(s->rebirth_button()->text(), QStringLiteral("冷却中 10s"));
  EXPECT_FALSE(s->rebirth_button()->isEnabled());
  bool named = false;
  // Looks through the whole history, so the test does not depend on this toast being the last one
  // raised.
  for (const auto& t : game->toasts.history()) named |= t.text == "转生成功！\n当前转生次数: 1";
  EXPECT_TRUE(named);

  // Away on the battle view for three seconds: the caption has kept counting.
  click("Btn_Battle");
  // Ten seconds less three leaves 7, and six more leave 1. The last wait is 1.1 seconds, a little
  // longer than what remains, so the cooldown has surely run out by then.
  seconds(3.0);
  EXPECT_FALSE(s->isVisible());
  // Read while the screen is hidden: the count was updated without reopening it.
  EXPECT_EQ(s->count_label()->text(), QStringLiteral("转生次数: 1"));
  click("Btn_Rebirth");
  frames(1);
  EXPECT_EQ(s->rebirth_button()->text(), QStringLiteral("冷却中 7s"));
  seconds(6.0);
  EXPECT_EQ(s->rebirth_button()->text(), QStringLiteral("冷却中 1s"));
  seconds(1.1);
  // The cooldown is over but the button stays disabled, now for the level: the second rebirth asks
  // for 200, where level 100 was enough for the first.
  EXPECT_EQ(s->rebirth_button()->text(), QStringLiteral("需要 200 级"));
  EXPECT_FALSE(s->rebirth_button()->isEnabled());
}

TEST_F(RebirthSceneTest, PointResetIsFreeOnceThenCostsDiamonds) {
  HeroSetup(game->player).rebirth_points = 4;
  game->player.recalc_stats();
  RebirthScene* s = open();
  ASSERT_NE(s, nullptr);
  // The free reset is still unused, but with nothing allocated there is nothing to give back, and
  // that decides the caption first.
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("无点数可洗"));
  EXPECT_FALSE(s->reset_button()->isEnabled());
  s->row("jump_chance").input->setText(QStringLiteral("3"));
  s->row("jump_chance").plus->click();
  EXPECT_EQ(s->summary()->entry(11)->text(), QStringLiteral("跳关概率 +30%"));
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("洗点 (剩余免费 1 次)"));

  // The free reset: cancel first changes nothing.
  s->reset_button()->click();
  ASSERT_NE(s->popup(), nullptr);
  EXPECT_TRUE(popup_texts(s->popup())
                  .contains(QStringLiteral("将重置所有已分配的转生点，共 3 点（免费）")));
  // Cancelling must also leave the free reset unspent; the confirmation below still reports it as
  // free.
  s->popup()->cancel_button()->click();
  EXPECT_EQ(HeroSetup(game->player).rebirth_attrs["jump_chance"], 3);
  s->reset_button()->click();
  s->popup()->confirm_button()->click();
  EXPECT_EQ(last_toast(), "洗点成功！\n返还 3 转生点（免费）");
  // One unspent point plus the three returned makes 4 again.
  EXPECT_EQ(s->points_label()->text(), QStringLiteral("转生点: 4"));
  EXPECT_EQ(s->summary()->entry(0)->text(), QStringLiteral("攻击 0"));
  EXPECT_EQ(s->summary()->entry(11)->text(), QStringLiteral("跳关概率 +0%"));
  EXPECT_EQ(label_color(s->summary()->entry(11)), to_qcolor(AttrColors::GREY));
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("无点数可洗"));

  // The second reset costs 20 diamonds: 19 are not enough.
  s->row("atk").plus->click();
  HeroSetup(game->player).diamond = 19;
  // The caption is checked straight after recalc_stats with no frame run between, so the
  // recalculation itself has to bring the button up to date.
  game->player.recalc_stats();
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("洗点 (需要 20 💎)"));
  EXPECT_FALSE(s->reset_button()->isEnabled());
  HeroSetup(game->player).diamond = 20;
  game->player.recalc_stats();
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("洗点 (消耗 20 💎)"));
  s->reset_button()->click();
  ASSERT_NE(s->popup(), nullptr);
  const QStringList texts = popup_texts(s->popup());
  EXPECT_TRUE(texts.contains(QStringLiteral("消耗 20 钻石")));
  EXPECT_TRUE(texts.contains(QStringLiteral("下次洗点需消耗 20 钻石")));
  s->popup()->confirm_button()->click();
  EXPECT_EQ(game->player.get_diamond(), 0);
  EXPECT_EQ(last_toast(), "洗点成功！\n返还 1 转生点，消耗 20 钻石");
}

TEST_F(RebirthSceneTest, NoResetWhileInTheDungeon) {
  // Points are allocated first so that a reset is on offer; otherwise the button would be disabled
  // for having nothing to reset, and the dungeon rule would go untested.
  HeroSetup(game->player).rebirth_attrs["atk"] = 2;
  game->player.recalc_stats();
  RebirthScene* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("洗点 (剩余免费 1 次)"));
  click("Btn_Battle");
  // Sets the fight phase directly, so no scroll or real dungeon run is needed.
  game->fight.enter(FightPhase::dungeon);  // a run under way
  click("Btn_Rebirth");
  frames(1);
  // The dungeon caption takes precedence over the free reset that was offered a moment ago.
  EXPECT_EQ(s->reset_button()->text(), QStringLiteral("副本中不可洗点"));
  EXPECT_FALSE(s->reset_button()->isEnabled());
}

}  // namespace idle::ui::test
