// The feedback models: the toast timeline, the info line and the message-bar queue.
#include <gtest/gtest.h>

#include "TestGame.h"

namespace idle::test {
namespace {

// Drives the feedback models through a TestGame, moving time on with run_seconds and reading their
// state between steps. A toast passes through fade-in, hold and fade-out and leaves a history
// entry, the info line clears itself on a timer, and the message bar drops its oldest line when
// full. The last two tests cover the refresh signal and the repeatability of a seeded run.
TEST(Toast, TimelineFadesInHoldsAndFadesOut) {
  TestGame tg;
  ToastSystem& t = tg->toasts;
  int hidden = 0;
  auto c = t.toast_hidden.connect([&] { ++hidden; });
  std::vector<std::string> shown;
  auto s = t.toast_shown.connect([&](const std::string& text, Color) { shown.push_back(text); });
  t.show_success("获得钻石 x1");
  EXPECT_EQ(shown, (std::vector<std::string>{"获得钻石 x1"}));  // one line without a second
  EXPECT_TRUE(t.is_showing());
  EXPECT_EQ(t.phase(), ToastPhase::fade_in);
  EXPECT_DOUBLE_EQ(t.opacity(), 0.0);
  tg.run_seconds(0.15);
  EXPECT_NEAR(t.opacity(), 0.5, 1e-9);  // sine easing is halfway at half time
  tg.run_seconds(0.25);
  EXPECT_EQ(t.phase(), ToastPhase::hold);
  EXPECT_DOUBLE_EQ(t.opacity(), 1.0);
  // The default toast lasts 0.3 s in, 2.0 s held and 0.5 s out, so 2.4 s falls just inside the
  // fade-out and 2.85 s just after the end at 2.8 s.
  tg.run_seconds(2.0);  // 2.4 s in
  EXPECT_EQ(t.phase(), ToastPhase::fade_out);
  EXPECT_GT(t.opacity(), 0.0);
  EXPECT_LT(t.opacity(), 1.0);
  EXPECT_EQ(hidden, 0);
  tg.run_seconds(0.45);  // 2.85 s in
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(t.is_showing());
  EXPECT_EQ(t.phase(), ToastPhase::hidden);
  EXPECT_DOUBLE_EQ(t.opacity(), 0.0);
}

TEST(Toast, NewToastReplacesTheOldAndIsNotCutShort) {
  TestGame tg;
  ToastSystem& t = tg->toasts;
  int hidden = 0;
  auto c = t.toast_hidden.connect([&] { ++hidden; });
  t.show_error("BOSS战失败", "继续挑战小怪");
  tg.run_seconds(1.0);
  t.show_info("已复活", "继续战斗");
  EXPECT_EQ(t.text(), "已复活\n继续战斗");
  EXPECT_EQ(t.color(), ToastSystem::INFO);
  EXPECT_EQ(t.phase(), ToastPhase::fade_in);
  // The first toast would have ended at 2.8 s; this is 3.5 s after it was shown but only 2.5 s
  // into the second, whose own timeline started from zero.
  tg.run_seconds(2.5);  // past the first toast's end
  EXPECT_TRUE(t.is_showing());
  EXPECT_EQ(hidden, 0);
  tg.run_seconds(0.35);
  // Being replaced does not count as hiding: the signal comes once, when the second toast ends.
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(tg.toast_texts(),
            (std::vector<std::string>{"BOSS战失败\n继续挑战小怪", "已复活\n继续战斗"}));
  EXPECT_NEAR(t.history()[1].time - t.history()[0].time, 1.0, 1e-9);
}

TEST(Toast, KindsHaveTheirColours) {
  TestGame tg;
  ToastSystem& t = tg->toasts;
  t.show_success("a");
  EXPECT_EQ(t.color(), (Color{1, 0.84, 0}));
  t.show_error("a");
  EXPECT_EQ(t.color(), (Color{1, 0.2, 0.2}));
  t.show_info("a");
  EXPECT_EQ(t.color(), (Color{0.3, 0.7, 1}));
  t.show_heal("a");
  EXPECT_EQ(t.color(), (Color{0, 1, 0}));
  t.show("a", "", {0.1, 0.2, 0.3}, 5.0);
  EXPECT_EQ(t.color(), (Color{0.1, 0.2, 0.3}));
  // 5.5 s is still in the fade-out of a 5.8 s toast; the next 0.4 s go past its end.
  tg.run_seconds(5.5);
  EXPECT_TRUE(t.is_showing());  // 0.3 + 5.0 + 0.5
  tg.run_seconds(0.4);
  EXPECT_FALSE(t.is_showing());
}

TEST(Toast, HistoryKeepsTheLatestWithinItsLimit) {
  TestGame tg;
  for (std::size_t i = 0; i < ToastSystem::HISTORY_LIMIT + 5; ++i)
    tg->toasts.show_info(std::to_string(i));
  EXPECT_EQ(tg->toasts.history().size(), ToastSystem::HISTORY_LIMIT);
  // The texts start at "0", so with five too many "0" to "4" have been dropped. The shown count
  // below still includes them.
  EXPECT_EQ(tg->toasts.history().front().text, "5");
  EXPECT_EQ(tg->toasts.shown_count(), ToastSystem::HISTORY_LIMIT + 5);
}

TEST(GlobalInfo, ClearsTwoSecondsAfterTheLastText) {
  TestGame tg;
  GlobalInfo& info = tg->info;
  int changes = 0;
  auto c = info.changed.connect([&] { ++changes; });
  info.set_info("挑战BOSS！");
  tg.run_seconds(1.5);
  // Setting the same text again restarts the two seconds and emits changed again. Without the
  // restart the line would already be empty at 3.4 s.
  info.set_info("挑战BOSS！");
  tg.run_seconds(1.9);  // 3.4 s after the first, 1.9 s after the second
  EXPECT_EQ(tg.info_text(), "挑战BOSS！");
  EXPECT_TRUE(info.is_visible());
  tg.run_seconds(0.2);
  EXPECT_EQ(tg.info_text(), "");
  EXPECT_FALSE(info.is_visible());
  // Two settings and one automatic clearing.
  EXPECT_EQ(changes, 3);
}

TEST(MessageBar, KeepsTheFiveLatestOldestFirst) {
  TestGame tg;
  for (int i = 1; i <= 3; ++i) tg->add_danmaku("m" + std::to_string(i));
  EXPECT_EQ(tg.message_texts(), (std::vector<std::string>{"m1", "m2", "m3"}));
  EXPECT_EQ(tg->messages.lines().back().color, (Color{0, 1, 0.53}));
  // The colour is kept per line: these are red, while the earlier ones took the default green.
  for (int i = 4; i <= 6; ++i) tg->add_danmaku("m" + std::to_string(i), {1, 0, 0});
  // m1 is gone; m6 is the newest (bottom line), m2 the oldest kept (top line).
  EXPECT_EQ(tg.message_texts(), (std::vector<std::string>{"m2", "m3", "m4", "m5", "m6"}));
  EXPECT_EQ(tg->messages.lines().back().color, (Color{1, 0, 0}));
}

TEST(GameShell, RefreshRequestsReachViews) {
  TestGame tg;
  int refreshes = 0;
  auto a = tg->ui_refresh_requested.connect([&] { ++refreshes; });
  tg->force_refresh_ui();
  // No frame has run, so the signal must be emitted inside the call itself.
  EXPECT_EQ(refreshes, 1);
}

TEST(GameShell, SameSeedSameRun) {
  auto run = [](std::uint32_t seed) {
    TestGame tg(RngKind::seeded, seed);
    tg->start();
    tg.run_seconds(120);
    return std::tuple{tg->player.player_id(), tg->player.level(),         tg->player.exp(),
                      tg->monster.hp(),       tg->progress.current_kills, tg.posted.size()};
  };
  EXPECT_EQ(run(7), run(7));
  // Only the player id is compared between seeds, since levels or kill counts could agree by
  // chance.
  EXPECT_NE(std::get<0>(run(7)), std::get<0>(run(8)));
}

}  // namespace
}  // namespace idle::test
