// The automation toggles: their frames, what a click sets, and restoring saved states
// without counting as clicks.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "UiFixture.h"
#include "core/BattleProbe.h"
#include "core/HeroSetup.h"
#include "core/save/SaveJson.h"
#include "ui/kit/AutoToggles.h"
#include "ui/kit/RetryRow.h"
#include "ui/screens/SettingScene.h"

namespace idle::ui::test {

// Clicks the automation toggles, or starts and stops the challenge by other ways, and checks that
// the button, the player's state and the save file agree. Time is made of frames: seconds() turns
// a duration into runs of 1/60 s, so countdowns depend on the frames run and not on real time.
// ToggleTruthTest adds helpers that lose bosses without a fight and write a save for a restart;
// its table test puts each way of starting or stopping through the same checks.
TEST_F(UiTest, QualityToggleSetsItsFlagAndItsFrame) {
  auto* purple = window->findChild<ToggleButton*>(QStringLiteral("Decompose_紫"));
  ASSERT_NE(purple, nullptr);
  // The frame color can be read only from the style sheet, so the text must match exactly, without
  // spaces: grey for off, green for on.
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
  // 61.05 s gives 3663 frames, three more than 61 s needs, so rounding in the sum of 1/60 steps
  // can't lose the last tick. 600 - 61 = 539 s, shown as 8:59.
  seconds(61.05);  // 61 ticks of the one-second countdown
  EXPECT_EQ(t->text(), QStringLiteral("自动(8:59)"));
  t->click();
  EXPECT_FALSE(game->auto_battle.is_active());
  EXPECT_FALSE(t->is_on());
  EXPECT_EQ(t->text(), QStringLiteral("自动挑战"));
  t->click();  // a new switch-on starts a new ten minutes
  // No frame runs after the click, so the click itself must set the caption.
  EXPECT_EQ(t->text(), QStringLiteral("自动(10:00)"));
}

TEST_F(UiTest, AutoChallengeHasNoCountdownFromVip1) {
  HeroSetup(game->player).vip_level = 1;
  auto* t = scene->toggles()->auto_toggle();
  t->click();
  EXPECT_TRUE(t->is_on());
  EXPECT_EQ(t->text(), QStringLiteral("自动挑战"));
  // -1 stands for a challenge without an end, which is why the caption shows no time.
  EXPECT_EQ(game->player.auto_boss_end_time(), -1);
}

TEST(TogglesRestore, SavedStatesComeBackWithoutCountingAsClicks) {
  // Builds its own game instead of using UiTest, because the flags have to be set before the first
  // frame builds the main screen, and the fixture has already run that frame.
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
  // Index 1 is "绿", the one quality set above; index 0 must stay off, so a shift by one would
  // show.
  EXPECT_TRUE(t->quality_toggle(1)->is_on());
  EXPECT_FALSE(t->quality_toggle(0)->is_on());
  EXPECT_FALSE(t->auto_toggle()->is_on());
  // A click could leave a toast or an info text, so both must be empty after a restore.
  EXPECT_EQ(game.toasts.shown_count(), 0u);
  EXPECT_TRUE(game.info.text().empty());
}

// --- one truth: whatever switched the challenge, the screen and the save agree ----------

class ToggleTruthTest : public UiTest {
 protected:
  ordered_json saved_file() {
    std::ifstream in(game->save.save_path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse_save_text(text).value;
  }
  // Brings about three losses in a row without a fight: each round opens the boss, starts the
  // challenge, empties the hero's health and reports the death through the probe. Availability is
  // set again each time so that no round depends on what the last loss left behind. The frame lets
  // the game handle one loss before the next challenge.
  void lose_three_bosses() {
    for (int loss = 0; loss < 3; ++loss) {
      game->progress.is_boss_available = true;
      game->battle.challenge_boss();
      HeroSetup(game->player).hp = 0;
      BattleProbe::player_died(game->battle);
      frames(1);
    }
  }
  std::size_t toasts_with(const std::string& text) const {
    std::size_t n = 0;
    // Compares the whole text, so a short message is not counted when it is only part of a longer
    // one.
    for (const auto& t : game->toasts.history()) n += t.text == text;
    return n;
  }
  // A save file written by a game of its own, read by the next start_at().
  void write_save(const std::function<void(Game&)>& make) {
    {
      // The inner block ends this game before the caller starts the next one on the same folder.
      GameOptions o;
      o.clock = std::make_unique<FakeClock>();
      o.echo_log = false;
      Game maker(std::move(o));
      maker.save.set_data_dir(data_dir.path().toStdString());
      make(maker);
      // A failed save leaves this helper before load_save is set, so the next start would not read
      // a file.
      ASSERT_TRUE(maker.save.save_game());
    }
    // Without this, start_at() would begin a new game and ignore the file.
    load_save = true;
  }
};

// Each case starts a new game, acts, and is checked at once on the game and the toggle, then in
// the file after an auto-save. Cases that end switched off run on for over ten more minutes to
// show that no countdown was left behind.
TEST_F(ToggleTruthTest, TheToggleAndTheSaveShowWhatRuns) {
  const struct Case {
    const char* name;
    std::function<void()> act;
    bool runs;
    const char* caption;
    std::int64_t end_time;  // saved auto_boss_end_time; 1 for "some time ahead"
  } cases[] = {
      {"three losses below VIP 1",
       [this] {
         scene->toggles()->auto_toggle()->click();
         // Stops in the middle of the countdown, with 570 s left, so the saved end time has to be
         // cleared to 0 and not just have run out.
         seconds(30);
         lose_three_bosses();
       },
       false, "自动挑战", 0},
      {"three losses at VIP 1",
       [this] {
         // With VIP 1 there is no end time, and the saved value stays -1 after the stop instead of
         // going to 0.
         HeroSetup(game->player).vip_level = 1;
         scene->toggles()->auto_toggle()->click();
         lose_three_bosses();
       },
       false, "自动挑战", -1},
      {"rebirth with the toggle off",
       [this] {
         // Nobody clicks here: the rebirth starts the challenge. It runs without an end time, so
         // the toggle is on while its caption stays plain.
         HeroSetup(game->player).level = game->rebirth.get_required_level();
         game->rebirth.perform_rebirth();
         frames(3);
       },
       true, "自动挑战", 0},
      {"restart over a file of a three-loss stop",
       [this] {
         write_save([](Game& g) {
           // The toggle was saved as pressed with 300 s left, but the challenge itself was never
           // started. After the restart the toggle must read off and the end time must be cleared.
           HeroSetup(g.player).btn_auto_pressed = true;
           HeroSetup(g.player).auto_boss_end_time = g.clock().now_seconds() + 300;
         });
         start_at(QSize(1080, 2340));
       },
       false, "自动挑战", 0},
      {"restart with time left",
       [this] {
         write_save([](Game& g) {
           HeroSetup(g.player).btn_auto_pressed = true;
           HeroSetup(g.player).auto_boss_end_time = g.clock().now_seconds() + 300;
           // This call is the only difference from the case above, and it makes the restart carry
           // on. Both games start from the same default clock time, so 300 s are left and the
           // caption shows 5:00.
           g.auto_battle.start();
         });
         start_at(QSize(1080, 2340));
       },
       true, "自动(5:00)", 1},
      {"countdown end",
       [this] {
         // No boss of the first stages beats this hero: the ten minutes run out.
         HeroSetup(game->player).dungeon_drop_atk = 1'000'000;
         HeroSetup(game->player).dungeon_drop_hp = 1'000'000'000;
         game->player.recalc_stats();
         game->player.fill_hp();
         scene->toggles()->auto_toggle()->click();
         // 36003 frames, three past the full 600 s.
         seconds(600.05);
       },
       false, "自动挑战", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A restart case leaves this true and its file in the folder; the next case must not read it.
    load_save = false;
    start_at(QSize(1080, 2340));
    c.act();
    frames(1);
    // Fetched after act(), because a restart replaces the window and the toggle in it.
    ToggleButton* t = scene->toggles()->auto_toggle();
    EXPECT_EQ(game->auto_battle.is_active(), c.runs);
    EXPECT_EQ(t->is_on(), c.runs);
    EXPECT_EQ(t->text().toStdString(), c.caption);
    // A running challenge has a countdown only with an end time ahead: the rebirth case runs with
    // 0 and so has none.
    EXPECT_EQ(game->automation.countdown_running(), c.runs && c.end_time > 0);
    // The file a restart would read: the next auto-save writes what is shown.
    seconds(10.05);
    const ordered_json saved = saved_file();
    // The default is the opposite of the expected value, so a missing key fails the check.
    EXPECT_EQ(saved.value("btn_auto_pressed", !c.runs), c.runs);
    EXPECT_EQ(saved.value("auto_battle_enabled", !c.runs), c.runs);
    // -2 matches no expected value (0, -1 or above 0), so a missing end time fails too.
    const std::int64_t end = saved.value("auto_boss_end_time", std::int64_t{-2});
    if (c.end_time == 1) {
      EXPECT_GT(end, 0);
    } else {
      EXPECT_EQ(end, c.end_time);
    }
    // A toggle that reads off is never told its time ran out; the countdown's own end is.
    const std::size_t ended = toasts_with("自动挑战时间到");
    EXPECT_EQ(ended, std::string(c.name) == "countdown end" ? 1u : 0u);
    if (!c.runs) {
      // Longer than a whole countdown of 600 s, so one still running in secret would end here and
      // add its toast.
      seconds(601);
      EXPECT_EQ(toasts_with("自动挑战时间到"), ended);
    }
  }
}

TEST_F(ToggleTruthTest, AThreeLossStopKeepsItsOwnWarningAndSaysNothingOfASwitchOff) {
  scene->toggles()->auto_toggle()->click();
  lose_three_bosses();
  EXPECT_EQ(toasts_with("连续3次挑战BOSS失败\n自动战斗已关闭"), 1u);
  // This text is the second line of the warning above, but toasts_with() compares whole texts, so
  // the warning doesn't count here.
  EXPECT_EQ(toasts_with("自动战斗已关闭"), 0u) << "not the click's toast";
  const auto& lines = game->messages.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const MessageLine& l) {
    return l.text == "⚠️ 连续3次BOSS失败，自动战斗已关闭";
  }));
}

// --- the retry setting on the settings screen -------------------------------------------

TEST_F(UiTest, TheRetrySettingOpensAtVip1AndIsSaved) {
  scene->setting_button()->click();
  frames(2);
  auto* row = window->findChild<RetryRow*>(QStringLiteral("RetryRow"));
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->on_button()->isEnabled());
  EXPECT_EQ(row->note_label()->text(), QStringLiteral("VIP1开放"));
  EXPECT_FALSE(row->off_button()->isEnabled());
  snapshot(QStringLiteral("settings_retry_locked"));

  HeroSetup(game->player).vip_level = 1;
  // Leaves the settings and opens them again, so the row is shown anew with the raised level.
  scene->switch_to_scene("battle");
  scene->setting_button()->click();
  frames(2);
  EXPECT_TRUE(row->on_button()->isEnabled());
  EXPECT_TRUE(row->off_button()->is_on()) << "off by default";
  row->on_button()->click();
  EXPECT_TRUE(row->on_button()->is_on());
  EXPECT_FALSE(row->off_button()->is_on());
  EXPECT_TRUE(game->player.auto_retry_enabled());
  std::ifstream in(game->save.save_path());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The click alone must have saved, as no save is called here. The default false makes a missing
  // key fail.
  EXPECT_EQ(parse_save_text(text).value.value("auto_retry_enabled", false), true);
  expect_texts_whole(row, "retry row");
  snapshot(QStringLiteral("settings_retry_on"));
}

// The settings screen with the retry row and the battle view after a three-loss stop, at
// the full and the half size, for review.
TEST_F(ToggleTruthTest, ScreenshotsOfTheRetryRowAndAThreeLossStop) {
  for (const QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
    // Replaces the game and the window, so the level and the retry setting are made again for each
    // size and the row is looked up again.
    start_at(size);
    const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    HeroSetup(game->player).vip_level = 1;
    game->automation.set_auto_retry(true);
    scene->setting_button()->click();
    frames(2);
    auto* row = window->findChild<RetryRow*>(QStringLiteral("RetryRow"));
    ASSERT_NE(row, nullptr);
    expect_texts_whole(row, tag.toStdString());
    snapshot(QStringLiteral("retry_settings_") + tag);
    scene->switch_to_scene("battle");
    scene->toggles()->auto_toggle()->click();
    lose_three_bosses();
    frames(30);
    // The challenge stops after three losses even with the retry setting on.
    EXPECT_FALSE(scene->toggles()->auto_toggle()->is_on());
    snapshot(QStringLiteral("three_loss_stop_") + tag);
  }
}

}  // namespace idle::ui::test
