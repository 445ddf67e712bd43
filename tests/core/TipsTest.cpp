// One-time tips: each comes at its moment, once per save (across a save and a load too),
// waits while the time away is replayed and behind another tip, stays away when switched
// off; an older save gets only the tips for what it has not reached. And the message
// bar's filter, which hides the experience lines and changes nothing else.
#include <gtest/gtest.h>

#include <functional>

#include "ChallengeHelpers.h"
#include "HeroSetup.h"
#include "ItemFixtures.h"
#include "SaveTestSupport.h"
#include "TestGame.h"
#include "core/growth/PetEggs.h"
#include "core/items/ItemStacks.h"
#include "core/save/SaveIntegrity.h"

namespace idle::test {
namespace {

using testing_support::SaveRun;
using testing_support::TempDir;

// Counting starts at what the warehouse already holds, so items a test put there earlier stay and
// only the free slots are filled. A failed ASSERT here leaves this helper, not the test that
// called it.
void fill_warehouse(Game& g) {
  const char* types[] = {"武器", "衣服", "鞋子", "项链"};
  for (std::int64_t i = g.warehouse.get_item_count(); i < Warehouse::max_slots; ++i)
    ASSERT_TRUE(g.warehouse.add_item(piece(types[i % 4], "白", 1 + i)));
}

// The save file of `dir`, changed by `edit` as another build might have written it.
void edit_saved(const TempDir& dir, const std::function<void(ordered_json&)>& edit) {
  const std::string path = (dir.path / "save_data.json").string();
  // The save must already have been written by save_game(). If it does not parse, the ASSERT
  // returns before the write and the file stays as it was.
  ParsedSave parsed = parse_save_text(testing_support::read_text(path));
  ASSERT_TRUE(parsed.ok);
  edit(parsed.value);
  // The text is stamped anew after the edit, so the stamp belongs to the changed contents and not
  // to the old ones.
  testing_support::write_text(path, stamp_save_text(parsed.value));
}

// A test game with the tips on, as in a new game.
struct TipGame : TestGame {
  // The TestGame constructor switches the tips off, so they are switched on again once the base is
  // built.
  TipGame() { game().tips.set_enabled(true); }
};

// One way to bring up one tip. The tests call happen twice on one game, or again after a load, so
// it must set up whatever state it needs each time. It must also bring up no other tip, since the
// tests check that the rest stay unseen.
struct Moment {
  TipId tip;
  const char* what;
  std::function<void(TipGame&)> happen;
};

// Every moment, played the way the game reaches it.
const std::vector<Moment>& moments() {
  static const std::vector<Moment> all = {
      {TipId::warehouse_full, "a drop meets the full warehouse",
       [](TipGame& tg) {
         // On a second call the warehouse is still full, and only the surplus drop is repeated.
         if (!tg->warehouse.is_full()) fill_warehouse(tg.game());
         (void)tg->warehouse.add_item(piece("武器", "紫", 5));
       }},
      {TipId::boss_losses, "three lost bosses stop the automatic challenge",
       [](TipGame& tg) {
         tg->auto_battle.start();
         for (int i = 0; i < 3; ++i) lose_boss(tg);
       }},
      {TipId::countdown_end, "the ten minutes run out below VIP 1",
       [](TipGame& tg) {
         tg->automation.set_auto_challenge(true);
         // One second more than the limit, because the summed frames of 1/60 s can end a hair
         // short of it.
         tg.run_seconds(Automation::AUTO_BOSS_DURATION + 1.0);
       }},
      {TipId::rebirth_ready, "the hero reaches the rebirth level",
       [](TipGame& tg) {
         // The hero is placed one level short and gains the last one through gain_exp, as in play.
         // Twice the needed experience is sure to cover that level.
         HeroSetup(tg->player).level = tg->rebirth.get_required_level() - 1;
         tg->player.gain_exp(tg->player.get_exp_needed() * 2);
       }},
      {TipId::first_egg, "an egg arrives",
       [](TipGame& tg) { PetEggs::grant(tg->warehouse, tg->messages, PetEggs::PURPLE, 1); }},
      {TipId::tower_open, "the tenth rebirth",
       [](TipGame& tg) {
         // One rebirth short of the unlock, so the rebirth below is the one that reaches it. A
         // second call puts the count back and crosses the same line again.
         HeroSetup(tg->player).rebirth_count = TowerSystem::UNLOCK_REBIRTHS - 1;
         // The required level is read after the count is set, so it is the one for that count.
         // Setting the level directly, without gaining it, must not bring up the rebirth tip.
         HeroSetup(tg->player).level = tg->rebirth.get_required_level();
         tg->rebirth.perform_rebirth();
         tg.run_frames(3);
       }},
      {TipId::first_scroll, "a dungeon scroll arrives",
       [](TipGame& tg) { tg->warehouse.add_item(stacks::dungeon_scrolls(1)); }},
  };
  return all;
}

// How often each tip has been shown in this game.
struct TipLog {
  // Notes the open tip at every change signal. Closing the last tip adds nothing, because
  // current() is then null; closing one with another behind it adds the next. Tips shown before
  // the log is made are not counted.
  explicit TipLog(Game& g) : game(g) {
    conn = g.tips.changed.connect([this] {
      if (const Tip* t = game.tips.current()) shown.push_back(t->id);
    });
  }
  int count(TipId id) const { return static_cast<int>(std::count(shown.begin(), shown.end(), id)); }
  Game& game;
  std::vector<TipId> shown;
  // Declared last and so destroyed first, while the list its callback writes to still exists. The
  // log must not outlive the game it refers to.
  ScopedConnection conn;
};

TEST(Tips, EachMomentShowsItsTipOnceWithItsLineAndTargets) {
  for (const Moment& m : moments()) {
    TipGame tg;
    TipLog log(tg.game());
    m.happen(tg);
    ASSERT_NE(tg->tips.current(), nullptr) << m.what;
    EXPECT_EQ(tg->tips.current()->id, m.tip) << m.what;
    EXPECT_EQ(log.count(m.tip), 1) << m.what;
    // Refers to the open tip itself, so it is read only before dismiss().
    const Tip& tip = *tg->tips.current();
    EXPECT_FALSE(tip.text.empty()) << m.what;
    EXPECT_FALSE(tip.targets.empty()) << m.what;
    const MessageLine* line = tg.find_posted(tip.line);
    ASSERT_NE(line, nullptr) << m.what;
    EXPECT_EQ(line->color, Tips::LINE_COLOR) << m.what;
    // A tip stays until dismissed, however long the game runs.
    tg.run_seconds(30);
    ASSERT_NE(tg->tips.current(), nullptr) << m.what;
    tg->tips.dismiss();
    // Null here also means that the moment left no second tip waiting.
    EXPECT_EQ(tg->tips.current(), nullptr) << m.what;
    // With no tip open, nothing could hold a repeat back, so an unchanged count means the tip is
    // used up.
    m.happen(tg);
    EXPECT_EQ(log.count(m.tip), 1) << m.what << ": again";
  }
}

TEST(Tips, NoneComesBackAfterASaveAndALoad) {
  for (const Moment& m : moments()) {
    TempDir dir;
    {
      // The inner block ends the first game before the second one reads its file.
      TipGame first;
      first->save.set_data_dir(dir.path.string());
      first->save.load_game();
      m.happen(first);
      EXPECT_TRUE(first->tips.seen(m.tip)) << m.what;
      ASSERT_TRUE(first->save.save_game());
    }
    TipGame tg;
    tg->save.set_data_dir(dir.path.string());
    tg->save.load_game();
    tg->start();
    // With a saved list present, the list alone decides what was seen. After the tower moment the
    // hero has enough rebirths to have passed other tips too, yet only the tower tip may be
    // marked.
    for (TipId other : Tips::ALL) {
      if (other != m.tip) {
        EXPECT_FALSE(tg->tips.seen(other)) << m.what << " " << Tips::key(other);
      }
    }
    TipLog log(tg.game());
    m.happen(tg);
    EXPECT_EQ(log.count(m.tip), 0) << m.what;
  }
}

TEST(Tips, TheBossTipNamesTheRetrySettingFromVipOne) {
  const std::string retry = "连败后自动重试";
  for (std::int64_t vip : {0, 1}) {
    TipGame tg;
    HeroSetup(tg->player).vip_level = vip;
    const Tip tip = tg->tips.make(TipId::boss_losses);
    EXPECT_EQ(tip.text.find(retry) != std::string::npos, vip >= 1) << vip;
  }
  // The VIP tip tells the real rule: diamonds spent, of any kind, count.
  TipGame tg;
  // This game is at VIP 0. Its tip names 30 diamonds, and the lines below spend exactly 30 to
  // check that the promise holds.
  const Tip vip = tg->tips.make(TipId::countdown_end);
  EXPECT_NE(vip.text.find("累计花费30钻石"), std::string::npos);
  tg->player.add_diamond(30);
  EXPECT_TRUE(tg->player.deduct_diamond(30));
  EXPECT_EQ(tg->player.get_vip_level(), 1);
  // From VIP 1 the challenge has no end: that tip never comes.
  TipLog log(tg.game());
  tg->automation.set_auto_challenge(true);
  tg.run_seconds(Automation::AUTO_BOSS_DURATION + 1.0);
  tg->automation.set_auto_challenge(false);
  EXPECT_EQ(log.count(TipId::countdown_end), 0);
}

TEST(Tips, SwitchingTheChallengeOffByHandIsNotTheCountdownsEnd) {
  TipGame tg;
  TipLog log(tg.game());
  tg->automation.set_auto_challenge(true);
  tg.run_seconds(5);
  tg->automation.set_auto_challenge(false);
  // Waits past the full limit, so a countdown left running after the switch-off would show itself.
  tg.run_seconds(Automation::AUTO_BOSS_DURATION + 1.0);
  EXPECT_TRUE(log.shown.empty());
}

TEST(Tips, ASecondTipWaitsForTheFirstToBeDismissed) {
  TipGame tg;
  TipLog log(tg.game());
  tg->warehouse.add_item(stacks::dungeon_scrolls(1));
  PetEggs::grant(tg->warehouse, tg->messages, PetEggs::PURPLE, 1);
  ASSERT_NE(tg->tips.current(), nullptr);
  EXPECT_EQ(tg->tips.current()->id, TipId::first_scroll);
  // A tip counts as seen when it is shown, not when it starts to wait.
  EXPECT_FALSE(tg->tips.seen(TipId::first_egg));
  PetEggs::grant(tg->warehouse, tg->messages, PetEggs::PURPLE, 1);  // still one waiting, not two
  tg->tips.dismiss();
  ASSERT_NE(tg->tips.current(), nullptr);
  EXPECT_EQ(tg->tips.current()->id, TipId::first_egg);
  tg->tips.dismiss();
  EXPECT_EQ(tg->tips.current(), nullptr);
  // Comparing the whole list checks the order and also that the second egg queued no duplicate.
  EXPECT_EQ(log.shown, (std::vector<TipId>{TipId::first_scroll, TipId::first_egg}));
}

TEST(Tips, SwitchedOffNoneShowsAndNoneIsUsedUp) {
  TempDir dir;
  // A TipGame cannot tell the default, since it sets the switch itself; a SaveRun leaves it as the
  // game made it.
  SaveRun fresh(dir.path.string());
  fresh.load();
  EXPECT_TRUE(fresh.g().tips.enabled());  // on for a new game
  TipGame tg;
  tg->warehouse.add_item(stacks::dungeon_scrolls(1));
  ASSERT_NE(tg->tips.current(), nullptr);
  tg->tips.set_enabled(false);  // closes the open one
  EXPECT_EQ(tg->tips.current(), nullptr);
  PetEggs::grant(tg->warehouse, tg->messages, PetEggs::PURPLE, 1);
  EXPECT_EQ(tg->tips.current(), nullptr);
  EXPECT_FALSE(tg->tips.seen(TipId::first_egg));
  EXPECT_EQ(tg.find_posted(tg->tips.make(TipId::first_egg).line), nullptr);
  EXPECT_EQ(tg->save.collect_state()[Tips::ENABLED_KEY], false);
  tg->tips.set_enabled(true);
  // This is the second egg and of another quality, but the first one came while the tips were off
  // and did not use up the tip.
  PetEggs::grant(tg->warehouse, tg->messages, PetEggs::RED, 1);
  ASSERT_NE(tg->tips.current(), nullptr);
  EXPECT_EQ(tg->tips.current()->id, TipId::first_egg);
}

TEST(Tips, LoadingASaveFillsTheWarehouseWithoutATip) {
  TempDir dir;
  {
    SaveRun first(dir.path.string());
    first.load();
    first.g().tips.set_enabled(false);  // the scroll and the egg arrive unseen
    first.g().warehouse.add_item(stacks::dungeon_scrolls(2));
    first.g().warehouse.add_item(PetEggs::make_egg(PetEggs::PURPLE, 1));
    fill_warehouse(first.g());
    ASSERT_TRUE(first.g().save.save_game());
  }
  // The file now says the tips are on. Without this the loaded game would keep them off, and an
  // empty log would prove nothing.
  edit_saved(dir, [](ordered_json& d) { d[Tips::ENABLED_KEY] = true; });
  TipGame tg;
  tg->save.set_data_dir(dir.path.string());
  // Connected before the load, so that a tip raised while the items are being put back is caught
  // as well.
  TipLog log(tg.game());
  tg->save.load_game();
  tg->start();
  tg.run_frames(2);
  EXPECT_TRUE(log.shown.empty());
  // The two scrolls and the full warehouse confirm that the load really restored what could have
  // set off the tips.
  EXPECT_EQ(tg->warehouse.get_item_count_by_name(DungeonSystem::SCROLL_NAME), 2);
  EXPECT_TRUE(tg->warehouse.is_full());
}

// A save from before the tips: what its state has passed is marked seen, without a word.
TEST(Tips, AnOlderSaveGetsOnlyTheTipsStillAhead) {
  struct Case {
    const char* what;
    std::function<void(Game&)> shape;
    // The exact set: a tip listed here must be marked seen, and one not listed must not be.
    std::vector<TipId> passed;
  };
  const Case cases[] = {
      {"a new hero", [](Game&) {}, {}},
      {"a full warehouse with a scroll and an egg",
       [](Game& g) {
         // The scroll and the egg go in before the filling, which leaves no free slot.
         g.warehouse.add_item(stacks::dungeon_scrolls(1));
         g.warehouse.add_item(PetEggs::make_egg(PetEggs::PURPLE, 1));
         fill_warehouse(g);
       },
       {TipId::warehouse_full, TipId::first_egg, TipId::first_scroll}},
      {"level 100, VIP 1",
       [](Game& g) {
         HeroSetup(g.player).level = 100;
         HeroSetup(g.player).vip_level = 1;
       },
       {TipId::countdown_end, TipId::rebirth_ready}},
      {"ten rebirths and a pet",
       [](Game& g) {
         HeroSetup(g.player).rebirth_count = 10;
         // The pet alone counts as having met an egg, though none lies in the warehouse.
         g.pets.add_pet("紫");
       },
       {TipId::boss_losses, TipId::rebirth_ready, TipId::first_egg, TipId::tower_open}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    {
      // The tips are on in this run, so shaping the state may mark some as seen. Erasing the list
      // from the file removes those marks and leaves only the hero's state to judge by.
      SaveRun old(dir.path.string());
      old.load();
      c.shape(old.g());
      ASSERT_TRUE(old.g().save.save_game());
    }
    // The file as an older build wrote it: no list.
    edit_saved(dir, [](ordered_json& d) { d.erase(Tips::SAVE_KEY); });
    SaveRun next(dir.path.string());
    // Listens through both the load and the start, since neither may show a tip.
    TipLog log(next.g());
    next.load();
    next.g().start();
    EXPECT_TRUE(log.shown.empty()) << c.what;
    for (TipId id : Tips::ALL) {
      const bool want = std::find(c.passed.begin(), c.passed.end(), id) != c.passed.end();
      EXPECT_EQ(next.g().tips.seen(id), want) << c.what << ": " << Tips::key(id);
    }
  }
}

TEST(Tips, NoneShowsDuringTheReplayOfTheTimeAway) {
  constexpr double T0 = 1'800'000'000.0;
  TempDir dir;
  {
    SaveRun before(dir.path.string(), 3, T0);
    before.load();
    before.g().start();
    before.g().automation.set_auto_challenge(true);  // runs out while away
    ASSERT_TRUE(before.g().save.save_game());
  }
  // The clock starts 1800 seconds after the save, three times the ten minutes the automatic
  // challenge lasts, so the countdown ends within the time away.
  SaveRun back(dir.path.string(), 3, T0 + 1800);
  back.load();
  Game& g = back.g();
  int during = 0;
  ScopedConnection c = g.tips.changed.connect([&] {
    if (g.offline.replaying() && g.tips.current()) ++during;
  });
  // If the game chose another outcome there would be no replay, and the zero below would mean
  // nothing.
  ASSERT_EQ(g.offline.start_game(), OfflineProgress::Outcome::replay);
  g.offline.run_to_end();
  EXPECT_EQ(during, 0);
  // Once the player watches again, the tips of what happened while away come one by one.
  std::vector<TipId> after;
  // Each dismissal opens the next waiting tip, so the loop empties the queue and ends when
  // current() is null.
  while (const Tip* t = g.tips.current()) {
    after.push_back(t->id);
    g.tips.dismiss();
  }
  // At least one tip must have been held back, or the silence during the replay would be no
  // evidence.
  ASSERT_FALSE(after.empty());
  for (TipId id : after) EXPECT_TRUE(g.tips.seen(id)) << Tips::key(id);
}

TEST(Tips, TheSavedListKeepsNamesOfLaterBuildsAndStaysBounded) {
  TipGame tg;
  // A known name, an unknown one, an entry that is no string and an overlong name; with the 200
  // added below the list has 204 entries.
  ordered_json list = ordered_json::array({"first_egg", "a_later_tip", 5, std::string(80, 'x')});
  for (int i = 0; i < 200; ++i) list.push_back("later_" + std::to_string(i));
  tg->tips.load(&list);
  EXPECT_TRUE(tg->tips.seen(TipId::first_egg));
  const ordered_json saved = tg->tips.to_json();
  EXPECT_LE(saved.size(), Tips::MAX_SEEN);
  // Unknown names are written back, so a save that passes through this build does not lose what a
  // later one recorded.
  EXPECT_NE(std::find(saved.begin(), saved.end(), "a_later_tip"), saved.end());
  EXPECT_EQ(std::find(saved.begin(), saved.end(), std::string(80, 'x')), saved.end());
}

// --- the message bar's filter ----------------------------------------------------------

std::vector<std::string> shown(const MessageBar& bar) {
  // Reads what the bar displays under its filter, while lines() is not narrowed by it.
  std::vector<std::string> out;
  for (const auto& l : bar.shown_lines()) out.push_back(l.text);
  return out;
}

TEST(MessageFilter, HidingExperienceKeepsTheFiveLatestOtherLines) {
  TipGame tg;
  MessageBar& bar = tg->messages;
  for (int i = 1; i <= 6; ++i) bar.add("line " + std::to_string(i));
  for (int i = 0; i < 20; ++i) bar.add("获得经验 +" + std::to_string(i));
  EXPECT_EQ(shown(bar).back(), "获得经验 +19");
  bar.set_filter(MessageFilter::hide_exp);
  EXPECT_EQ(shown(bar),
            (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5", "line 6"}));
  // Lines that merely mention experience stay: only the kill's own line is hidden.
  bar.add("第3层通关！经验 +50");
  // The colon sets this line apart from the kill's "获得经验 +7", so the filter lets it through.
  bar.add("获得经验: +7");
  EXPECT_EQ(shown(bar).back(), "获得经验: +7");
  bar.set_filter(MessageFilter::all);
  EXPECT_EQ(shown(bar).back(), "获得经验: +7");
  EXPECT_EQ(bar.lines().size(), MessageBar::MAX_COUNT);
}

TEST(MessageFilter, ItOnlyHidesAndIsKeptAsAPreference) {
  // The same seeded minute of play with and without the filter ends in the same state.
  auto play = [](MessageFilter f) {
    // Both runs use the same seed, so one random number more or less because of the filter would
    // make the saved states differ.
    TestGame tg(RngKind::seeded, 11);
    tg->messages.set_filter(f);
    tg->start();
    tg.run_seconds(90);
    ordered_json state = tg->save.collect_state();
    EXPECT_EQ(state["message_filter"], std::string(message_filter_key(f)));
    // The filter's own entry is bound to differ between the two runs, so it is checked above and
    // then left out of the comparison.
    state.erase("message_filter");
    state.erase("save_time");
    return state.dump();
  };
  EXPECT_EQ(play(MessageFilter::all), play(MessageFilter::hide_exp));

  TempDir dir;
  {
    SaveRun first(dir.path.string());
    first.load();
    first.g().messages.set_filter(MessageFilter::hide_exp);
    ASSERT_TRUE(first.g().save.save_game());
  }
  SaveRun next(dir.path.string());
  next.load();
  EXPECT_EQ(next.g().messages.filter(), MessageFilter::hide_exp);
}

}  // namespace
}  // namespace idle::test
