// Sound: which game events are heard as which effect, how the limiter keeps a fast fight
// from becoming noise, the player's sound preferences (saved apart from the save file, so
// restore and import leave them alone), key M, the background mute, silence during the
// replay of the time away, and a window that plays on without any audio device.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "UiFixture.h"
#include "core/save/SaveJson.h"
#include "ui/kit/AutoToggles.h"
#include "ui/kit/KeyboardControl.h"
#include "ui/screens/SettingScene.h"
#include "ui/sound/QtSoundSink.h"
#include "ui/sound/SoundBoard.h"
#include "ui/sound/SoundLimiter.h"
#include "ui/sound/SoundRow.h"

namespace idle::ui::test {
namespace {

// What reached the speakers, in order.
struct Heard {
  std::vector<std::pair<SoundKind, double>> plays;  // (kind, volume)
  // Counts the calls of stop_all(), whether or not anything was playing.
  int stops = 0;
  // Drops the volumes and keeps the order, since many tests check which effect came first.
  std::vector<SoundKind> kinds() const {
    std::vector<SoundKind> k;
    for (const auto& p : plays) k.push_back(p.first);
    return k;
  }
};

// Writes into a Heard it does not own. The board takes ownership of the sink, while the test keeps
// the record and reads it directly. The Heard must stay alive for as long as the sink is called.
class RecordingSink final : public SoundSink {
 public:
  explicit RecordingSink(Heard& heard) : heard_(heard) {}
  void play(SoundKind kind, double volume) override { heard_.plays.emplace_back(kind, volume); }
  void stop_all() override { ++heard_.stops; }

 private:
  Heard& heard_;
};

// Joins the names with spaces, so {hit, kill} becomes "hit kill" and a failed comparison reads in
// words. An empty list becomes "(silence)", which is easier to spot in the output than an empty
// text.
std::string names(const std::vector<SoundKind>& kinds) {
  std::string s;
  for (SoundKind k : kinds) s += std::string(s.empty() ? "" : " ") + std::string(sound_name(k));
  return s.empty() ? "(silence)" : s;
}

class SoundTest : public UiTest {
 protected:
  void SetUp() override {
    // The base comes first: board() reaches through the window, which has to exist before its sink
    // can be replaced.
    UiTest::SetUp();
    board().set_sink(std::make_unique<RecordingSink>(heard));
  }
  SoundBoard& board() { return window->sound(); }
  // Ends a "frame" far enough after the last that nothing still plays and no budget is
  // spent: each case of a table is heard on its own.
  std::vector<SoundKind> flush_alone() {
    // Events only ask for a sound; the board plays them when it is flushed. So a test lets
    // something happen and then calls this, which forgets earlier plays, moves the test's clock on
    // by ten seconds and flushes. The first call flushes at 1010, the second at 1020. Volumes
    // remain readable in heard.plays afterwards.
    heard.plays.clear();
    clock_ += 10.0;
    board().flush(clock_);
    return heard.kinds();
  }
  SoundRow* open_sound_row() {
    // Switches the scene directly instead of clicking, because a button press is itself an effect
    // and would mix into what the test hears.
    scene->switch_to_scene("setting");
    frames(2);
    auto* row = window->findChild<SoundRow*>();
    EXPECT_NE(row, nullptr);
    return row;
  }
  // Tests read this file back from disk, to see what was really saved rather than what the board
  // holds in memory.
  QString settings_path() const { return data_dir.filePath(QStringLiteral("settings.ini")); }

  Heard heard;
  // The time handed to flush(). It only moves forward and is independent of the real clock, so no
  // test has to wait.
  double clock_ = 1000.0;
};

TEST_F(SoundTest, EachGameEventIsHeardAsItsOwnEffect) {
  struct Case {
    const char* event;
    std::function<void(Game&)> happen;
    std::vector<SoundKind> heard;
  };
  using K = SoundKind;
  // An empty list means the event must stay silent. Most cases emit the signal directly, so damage
  // and luck play no part. A damage of 0 reads differently by side: from the hero it is a miss and
  // silent, from the foe it is a dodge and heard.
  const std::vector<Case> cases = {
      {"the hero hits", [](Game& g) { g.battle.player_attacked.emit(25, false); }, {K::hit}},
      {"the hero hits critically",
       [](Game& g) { g.battle.player_attacked.emit(60, true); },
       {K::crit}},
      {"the hero misses", [](Game& g) { g.battle.player_attacked.emit(0, false); }, {}},
      {"the hero dodges", [](Game& g) { g.battle.monster_attacked.emit(0, false); }, {K::dodge}},
      {"the foe hits the hero", [](Game& g) { g.battle.monster_attacked.emit(30, true); }, {}},
      {"a foe dies", [](Game& g) { g.battle.monster_died.emit(); }, {K::kill}},
      {"the hero gains levels", [](Game& g) { g.player.gain_exp(100000); }, {K::level_up}},
      {"the stage boss is challenged",
       [](Game& g) {
         // Marks the boss as available by hand, as no stage has been played up to it, so that the
         // challenge goes through.
         g.progress.is_boss_available = true;
         g.battle.challenge_boss();
       },
       {K::boss_appears}},
      {"the stage boss is beaten", [](Game& g) { g.progress.boss_killed.emit(3); }, {K::boss_won}},
      {"the hero falls", [](Game& g) { g.battle.player_died.emit(); }, {K::hero_falls}},
      {"a purple piece drops", [](Game& g) { g.statistics.count_drop("紫"); }, {}},
      {"a red piece drops", [](Game& g) { g.statistics.count_drop("红"); }, {K::drop_red}},
      {"a gold piece drops", [](Game& g) { g.statistics.count_drop("金"); }, {K::drop_gold}},
      {"a divine piece drops", [](Game& g) { g.statistics.count_drop("神器"); }, {K::drop_divine}},
      {"a sweep brings red and divine pieces",
       [](Game& g) {
         // Red is counted first, yet divine is expected first: within one flush the order follows
         // rarity, not the order of the events.
         g.statistics.count_drop("红");
         g.statistics.count_drop("神器");
       },
       {K::drop_divine, K::drop_red}},
      {"a rebirth is done", [](Game& g) { g.rebirth.rebirth_completed.emit(); }, {K::rebirth}},
      {"a kill that levels the hero up",
       [](Game& g) {
         // Both requests fall into the same flush, where the rare level-up silences the kill. The
         // signal is emitted with the current level, so the hero does not really gain one.
         g.battle.monster_died.emit();
         g.player.level_up.emit(g.player.level);
       },
       {K::level_up}},
  };
  for (const Case& c : cases) {
    // Clears out requests left by the setup or the case before; the call two lines below then
    // reports this case alone.
    flush_alone();
    c.happen(*game);
    EXPECT_EQ(names(flush_alone()), names(c.heard)) << c.event;
  }
  // A button of the window, pressed by the mouse or by its key alike.
  flush_alone();
  click("Btn_Warehouse");
  EXPECT_EQ(names(flush_alone()), "button");
  // The key must lead to the same single effect as the mouse: one "button", not one for the key
  // and another for the button.
  window->keyboard().handle_key(Qt::Key_9, Qt::NoModifier);
  EXPECT_EQ(names(flush_alone()), "button");
}

TEST_F(SoundTest, EveryEffectIsInstalledBesideTheGameAndLoads) {
  const SoundLibrary& lib = board().library();
  // Checked first, because the loop below asks for the length of every kind.
  EXPECT_EQ(lib.loaded(), SOUND_KIND_COUNT);
  for (const SoundInfo& info : SOUNDS) {
    // The lower bound also catches an effect that did not load, whose length would be 0.
    EXPECT_GT(lib.seconds(info.kind), 0.02) << info.file;
    // Common effects are short; the rare moments may ring a little longer.
    const bool rare = info.tier == SoundTier::rare;
    EXPECT_LT(lib.seconds(info.kind), rare ? 1.5 : 0.6) << info.file;
  }
}

TEST(SoundLibraryTest, OnlySixteenBitPcmWavFilesCount) {
  // A minimal WAV: 44-byte header and 2 * 22050 bytes of data = 1 s at 22050 Hz mono.
  auto wav = [](std::uint16_t format, std::uint16_t bits, std::uint32_t data_bytes,
                std::uint32_t actual) {
    // data_bytes is the size the header claims and actual the number of bytes that really follow.
    // Making them differ gives a file that was cut short.
    QByteArray b("RIFF");
    // WAV numbers are little-endian, lowest byte first: 44100 is 0xAC44 and is written as 44 AC 00
    // 00.
    auto u32 = [&b](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&b](std::uint16_t v) {
      for (int i = 0; i < 2; ++i) b.append(char((v >> (8 * i)) & 0xff));
    };
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 bytes of header, plus the data.
    u32(36 + data_bytes);
    b.append("WAVEfmt ");
    u32(16);
    u16(format);
    u16(1);
    u32(22050);
    // Bytes per second for one channel: 22050 * 16 / 8 = 44100, so 44100 bytes of data last
    // exactly one second.
    u32(22050 * bits / 8);
    u16(bits / 8);
    u16(bits);
    b.append("data");
    u32(data_bytes);
    // The samples are all zero, as only the length is measured here.
    b.append(QByteArray(int(actual), '\0'));
    return b;
  };
  EXPECT_DOUBLE_EQ(SoundLibrary::wav_seconds(wav(1, 16, 44100, 44100)), 1.0);
  // The header promises 44100 bytes and 100 follow: the length is 0, not a share of a second.
  EXPECT_EQ(SoundLibrary::wav_seconds(wav(1, 16, 44100, 100)), 0.0) << "cut short";
  EXPECT_EQ(SoundLibrary::wav_seconds(wav(3, 16, 44100, 44100)), 0.0) << "floating point";
  // 22050 bytes of 8-bit sound would also last exactly one second, so the 0 can only come from the
  // sample size being refused.
  EXPECT_EQ(SoundLibrary::wav_seconds(wav(1, 8, 22050, 22050)), 0.0) << "8-bit";
  // Text without any header, and no bytes at all, give 0 like the other refusals.
  EXPECT_EQ(SoundLibrary::wav_seconds(QByteArray("not a sound at all")), 0.0);
  EXPECT_EQ(SoundLibrary::wav_seconds(QByteArray()), 0.0);
  // A missing folder is no error: the library is still built and counts every kind as missing.
  SoundLibrary nowhere(QStringLiteral("/nonexistent/sounds"));
  EXPECT_EQ(nowhere.loaded(), 0);
  EXPECT_EQ(nowhere.missing(), SOUND_KIND_COUNT);
}

// ---- the limiter ------------------------------------------------------------------------

std::array<double, SOUND_KIND_COUNT> lengths(double each) {
  // The limiter takes one length in seconds for each kind. Tests start from a common length and
  // overwrite single entries through sound_index().
  std::array<double, SOUND_KIND_COUNT> a{};
  a.fill(each);
  return a;
}

TEST(SoundLimiterTest, AKindStillPlayingIsNotStartedAgain) {
  auto len = lengths(0.1);
  // The hit lasts 0.3 s: started at 0.0 it is still playing at 0.2, and at 1.3 it is long over.
  len[std::size_t(sound_index(SoundKind::hit))] = 0.3;
  SoundLimiter limiter(len);
  limiter.request(SoundKind::hit);
  limiter.request(SoundKind::hit);  // twice in a frame counts once
  EXPECT_EQ(names(limiter.take(0.0)), "hit");
  limiter.request(SoundKind::hit);
  EXPECT_EQ(names(limiter.take(0.2)), "(silence)") << "still playing";
  limiter.request(SoundKind::hit);
  EXPECT_EQ(names(limiter.take(1.3)), "hit") << "the last one has ended";
  // An ask that was turned down is dropped, not played later.
  limiter.request(SoundKind::hit);
  // The hit started at 1.3 runs until 1.6, so the ask at 1.4 is refused. Nothing is asked before
  // 2.5, so a sound there could only be the refused one kept back.
  EXPECT_EQ(names(limiter.take(1.4)), "(silence)");
  EXPECT_EQ(names(limiter.take(2.5)), "(silence)");
  // Stopping everything frees every kind at once.
  limiter.request(SoundKind::kill);
  EXPECT_EQ(names(limiter.take(5.0)), "kill");
  // The kill started at 5.0 would play until 5.1. Without this call the request at 5.01 would be
  // turned down.
  limiter.stopped();
  limiter.request(SoundKind::kill);
  EXPECT_EQ(names(limiter.take(5.01)), "kill");
}

TEST(SoundLimiterTest, AFastFightStaysWithinTheBudgetAndTheRareOnesComeFirst) {
  SoundLimiter limiter(lengths(0.05));
  // Ten seconds at 60 frames: every fight sound each frame, a level-up every 0.25 s and a
  // red drop every 1.5 s.
  std::vector<std::pair<double, SoundKind>> started;
  // 600 frames at 60 a second, with t computed from the frame number so that no rounding error
  // adds up.
  for (int f = 0; f < 600; ++f) {
    const double t = f / 60.0;
    for (SoundKind k : {SoundKind::hit, SoundKind::crit, SoundKind::dodge, SoundKind::kill})
      limiter.request(k);
    if (f % 15 == 0) limiter.request(SoundKind::level_up);
    // Frames 7, 97, 187 and so on up to 547: seven drops in all. The remainder 7 keeps them off
    // the frames of the level-ups, which fall on multiples of 15.
    if (f % 90 == 7) limiter.request(SoundKind::drop_red);
    for (SoundKind k : limiter.take(t)) started.emplace_back(t, k);
  }
  std::set<SoundKind> kinds;
  for (std::size_t i = 0; i < started.size(); ++i) {
    int all = 0, fight = 0;
    // Counts what starts within one second from each start, the end of that second excluded. Any
    // crowded second can be moved to begin at a start, so checking from the starts alone covers
    // them all.
    for (std::size_t j = i; j < started.size() && started[j].first < started[i].first + 1.0; ++j) {
      ++all;
      fight += sound_info(started[j].second).tier == SoundTier::fight ? 1 : 0;
    }
    // ASSERT stops at the first breach, since one overfull second would otherwise be reported
    // again from many neighbouring starts.
    ASSERT_LE(all, SoundLimiter::MAX_PER_SECOND) << "from t=" << started[i].first;
    ASSERT_LE(fight, SoundLimiter::MAX_FIGHT_PER_SECOND) << "from t=" << started[i].first;
    kinds.insert(started[i].second);
  }
  // Every red drop is heard, though the fight asks for sounds every frame.
  EXPECT_EQ(std::count_if(started.begin(), started.end(),
                          [](const auto& s) { return s.second == SoundKind::drop_red; }),
            7);
  // Putting the rare effects first must not starve the others: at least one crit and one level-up
  // got through.
  EXPECT_GT(kinds.count(SoundKind::crit), 0u) << "the fight is heard too";
  EXPECT_GT(kinds.count(SoundKind::level_up), 0u);
}

TEST(SoundLimiterTest, ARareMomentIsHeardBeforeTheFightAndSilencesItsFrame) {
  SoundLimiter limiter(lengths(0.2));
  for (const SoundInfo& info : SOUNDS) limiter.request(info.kind);
  // The rarest four, no fight sound beside them.
  EXPECT_EQ(names(limiter.take(0.0)), "drop_divine rebirth achievement drop_gold");
  // Three seconds lie between the calls of take() on this limiter, so earlier effects have ended
  // and the budget is free again. What is heard then depends only on priority.
  limiter.request(SoundKind::kill);
  limiter.request(SoundKind::level_up);
  EXPECT_EQ(names(limiter.take(3.0)), "level_up");
  limiter.request(SoundKind::kill);
  limiter.request(SoundKind::button);
  // The button goes first but leaves the kill audible, unlike the level-up above.
  EXPECT_EQ(names(limiter.take(6.0)), "button kill") << "a button press is no rare moment";
  // An effect that did not load never plays, and takes nothing of the budget.
  auto len = lengths(0.2);
  // A length of 0 marks an effect that did not load.
  len[std::size_t(sound_index(SoundKind::hit))] = 0.0;
  SoundLimiter gap(len);
  gap.request(SoundKind::hit);
  gap.request(SoundKind::dodge);
  EXPECT_EQ(names(gap.take(0.0)), "dodge");
}

// ---- preferences, key M and the background --------------------------------------------

TEST_F(SoundTest, TheSettingsRowShowsAndSavesThePreferencesAtOnce) {
  SoundRow* row = open_sound_row();
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->on_button()->is_on());
  EXPECT_FALSE(row->off_button()->is_on());
  // No preference has been changed yet, so the row must show the defaults: sound on, volume 60,
  // background mute on.
  EXPECT_EQ(row->volume_slider()->value(), 60);
  EXPECT_EQ(row->volume_label()->text(), QStringLiteral("60"));
  EXPECT_TRUE(row->background_button()->is_on());

  // The volume reaches the speakers as the slider's share.
  game->battle.monster_died.emit();
  // The returned kinds are not needed. flush_alone() empties the record before it plays, so
  // heard.plays holds just this one kill with its volume.
  flush_alone();
  ASSERT_EQ(heard.plays.size(), 1u);
  // The slider runs to 100 and the sink takes a share: 60 becomes 0.6, and 25 below becomes 0.25.
  EXPECT_DOUBLE_EQ(heard.plays[0].second, 0.6);
  row->volume_slider()->setValue(25);
  EXPECT_EQ(row->volume_label()->text(), QStringLiteral("25"));
  game->battle.monster_died.emit();
  flush_alone();
  ASSERT_EQ(heard.plays.size(), 1u);
  EXPECT_DOUBLE_EQ(heard.plays[0].second, 0.25);

  // "关": nothing is heard, whatever happens; what plays is stopped.
  const int stops = heard.stops;
  row->off_button()->click();
  EXPECT_TRUE(row->off_button()->is_on());
  EXPECT_FALSE(row->on_button()->is_on());
  game->battle.monster_died.emit();
  EXPECT_EQ(names(flush_alone()), "(silence)");
  // Exactly one stop since the count was taken: switching off stops what plays, and the kill asked
  // for while muted adds no further one.
  EXPECT_EQ(heard.stops, stops + 1);
  // A click on the chosen toggle keeps it chosen.
  row->off_button()->click();
  EXPECT_TRUE(row->off_button()->is_on());
  row->background_button()->click();
  EXPECT_FALSE(row->background_button()->is_on());

  // Saved at once, apart from the save file, and read back by the next start.
  QSettings ini(settings_path(), QSettings::IniFormat);
  // Compared as text, because an INI file holds a bool as a word.
  EXPECT_EQ(ini.value("sound/enabled").toString(), QStringLiteral("false"));
  EXPECT_EQ(ini.value("sound/volume").toInt(), 25);
  EXPECT_EQ(ini.value("sound/background_mute").toString(), QStringLiteral("false"));
  // A second object reading the same path does what the next start of the game would do.
  const SoundPreferences next(settings_path());
  EXPECT_FALSE(next.enabled());
  EXPECT_EQ(next.volume(), 25);
  EXPECT_FALSE(next.background_mute());
  // Saves explicitly, so the file read below was written after the preferences had changed.
  game->save_game();
  QFile save(data_dir.filePath(QStringLiteral("save_data.json")));
  ASSERT_TRUE(save.open(QIODevice::ReadOnly));
  EXPECT_FALSE(save.readAll().contains("sound")) << "the save file knows nothing of sound";
}

TEST_F(SoundTest, TheSettingsRowFitsItsPanelAtHalfSize) {
  // Half of 1080 x 2340 in both directions, the size at which the row has the least room of the
  // two.
  window->resize(540, 1170);
  SoundRow* row = open_sound_row();
  ASSERT_NE(row, nullptr);
  snapshot(QStringLiteral("sound_settings_540"));
  const QRect panel = row->parentWidget()->rect();
  for (QWidget* w :
       std::initializer_list<QWidget*>{row->on_button(), row->off_button(), row->volume_slider(),
                                       row->volume_label(), row->background_button()}) {
    // A widget's own position is relative to its direct parent. Mapping it to the panel puts all
    // five rectangles into the same coordinates as the panel's.
    const QRect r(w->mapTo(row->parentWidget(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(panel.contains(r)) << w->objectName().toStdString();
    // A control squeezed to almost nothing would still lie inside the panel, so its width is
    // checked as well.
    EXPECT_GT(r.width(), 10) << w->objectName().toStdString();
  }
  // Below its size hint the label would cut off its digits.
  EXPECT_GE(row->volume_label()->width(), row->volume_label()->sizeHint().width());
}

TEST_F(SoundTest, RestoreAndImportLeaveThePreferencesAlone) {
  // Both values differ from their defaults, so a reset by the import could not go unnoticed.
  board().set_volume(35);
  board().set_background_mute(false);
  // The game as it is now, then a different game imported over it.
  const std::string before = game->save_manager.export_text();
  // Changed after the export, so that the level falling back to 1 shows the import really replaced
  // the game.
  game->player.level = 42;
  // Import takes two steps: the text is checked first, and only the result of that check is handed
  // on to be imported.
  const ImportCheck check = game->save_manager.check_import_text(before);
  ASSERT_TRUE(check.ok) << check.reason;
  ASSERT_TRUE(game->save_manager.import_checked(check).ok);
  frames(2);
  EXPECT_EQ(game->player.level, 1) << "the import took place";
  EXPECT_EQ(board().preferences().volume(), 35);
  EXPECT_FALSE(board().preferences().background_mute());
  EXPECT_TRUE(board().preferences().enabled());
  // Read from disk again, because the import must not rewrite the file either.
  const SoundPreferences on_disk(settings_path());
  EXPECT_EQ(on_disk.volume(), 35);
  EXPECT_FALSE(on_disk.background_mute());
}

TEST(SoundPreferencesTest, DamagedValuesTakeTheirDefaults) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("settings.ini"));
  {
    // Reading alone must not create the file; it appears with the first change.
    const SoundPreferences fresh(path);
    EXPECT_TRUE(fresh.enabled());
    EXPECT_EQ(fresh.volume(), SoundPreferences::DEFAULT_VOLUME);
    EXPECT_TRUE(fresh.background_mute());
    EXPECT_FALSE(QFile::exists(path)) << "nothing written until something changes";
  }
  struct Case {
    const char* enabled;
    const char* volume;
    bool want_enabled;
    int want_volume;
  };
  // Text that is neither true nor false, or not a number, takes the default. A number out of range
  // is moved to the nearest limit instead: 250 becomes 100 and -5 becomes 0. The two values are
  // judged separately, so a bad volume does not disturb a valid "false".
  for (const Case& c : {Case{"maybe", "abc", true, 60}, Case{"false", "250", false, 100},
                        Case{"TRUE", "-5", true, 0}, Case{"", "", true, 60}}) {
    {
      // The inner block ends before the file is read: QSettings writes its changes out at the
      // latest when it is destroyed.
      QSettings ini(path, QSettings::IniFormat);
      ini.setValue("sound/enabled", c.enabled);
      ini.setValue("sound/volume", c.volume);
    }
    const SoundPreferences p(path);
    EXPECT_EQ(p.enabled(), c.want_enabled) << c.enabled;
    EXPECT_EQ(p.volume(), c.want_volume) << c.volume;
  }
  SoundPreferences p(path);
  // The setter keeps the same limits as reading does: 1000 becomes 100.
  p.set_volume(1000);
  EXPECT_EQ(p.volume(), 100);
}

TEST_F(SoundTest, KeyMMutesAndUnmutesWithAToast) {
  // Sends the key to the window as Qt would, instead of calling the keyboard handler, so the whole
  // way of the key is tested.
  auto press_m = [this] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
    QApplication::sendEvent(window.get(), &press);
  };
  press_m();
  EXPECT_FALSE(board().preferences().enabled());
  EXPECT_EQ(game->toasts.text(), "🔇 音效已关闭\n按 M 键恢复");
  game->battle.monster_died.emit();
  EXPECT_EQ(names(flush_alone()), "(silence)");
  // The settings row follows the key.
  SoundRow* row = open_sound_row();
  ASSERT_NE(row, nullptr);
  // The row was opened after the key press and must show the state it finds.
  EXPECT_TRUE(row->off_button()->is_on());
  press_m();
  EXPECT_TRUE(board().preferences().enabled());
  // This time the row is already open and has to follow the key while it is shown.
  EXPECT_TRUE(row->on_button()->is_on());
  EXPECT_EQ(game->toasts.text(), "🔊 音效已开启\n按 M 键静音");
  EXPECT_TRUE(SoundPreferences(settings_path()).enabled());
  game->battle.monster_died.emit();
  EXPECT_EQ(names(flush_alone()), "kill");
  // An M typed into the name is a letter of the name.
  auto* settings = qobject_cast<SettingScene*>(scene->scene("setting"));
  ASSERT_NE(settings, nullptr);
  settings->name_input()->setFocus();
  // The same key, sent to the focused name field, must be taken there as text and not reach the
  // mute.
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
  QApplication::sendEvent(settings->name_input(), &typed);
  EXPECT_EQ(settings->name_input()->text(), QStringLiteral("m"));
  EXPECT_TRUE(board().preferences().enabled());
}

TEST_F(SoundTest, AHiddenWindowIsSilentUnlessTheBackgroundMuteIsOff) {
  // A hidden window counts as being in the background, and the background mute is on by default.
  window->hide();
  game->battle.monster_died.emit();
  EXPECT_EQ(names(flush_alone()), "(silence)");
  board().set_background_mute(false);
  game->battle.monster_died.emit();
  EXPECT_EQ(names(flush_alone()), "kill");
  board().set_background_mute(true);
  window->show();
  window->showMinimized();
  // Minimizing is a request to the platform, so events are processed before the state is read.
  QApplication::processEvents();
  // Not every platform, the offscreen one among them, has to honour the request. The check runs
  // only where the window really reports itself minimized.
  if (window->isMinimized()) {
    game->battle.monster_died.emit();
    EXPECT_EQ(names(flush_alone()), "(silence)");
  }
  window->showNormal();
  QApplication::processEvents();
  game->battle.monster_died.emit();
  EXPECT_EQ(names(flush_alone()), "kill");
}

// ---- silence where nobody listens ------------------------------------------------------

TEST(SoundReplayTest, TheReplayOfTheTimeAwayIsSilent) {
  constexpr double T0 = 1'800'000'000.0;
  QTemporaryDir dir;
  // The save is dated T0 and the clock below starts 3600 s later, which makes exactly one hour to
  // replay.
  ASSERT_TRUE(write_new_save(dir.path(), T0));
  GameOptions o;
  o.seed = 9;
  o.clock = std::make_unique<FakeClock>(T0 + 3600);
  o.echo_log = false;
  Game game(std::move(o));
  // The folder has to be set before start(), which would otherwise look for the save elsewhere.
  game.save.set_data_dir(dir.path().toStdString());
  game.save.start();
  MainUI window(game, /*drive_frames=*/false);
  Heard heard;
  // Put in place before the first frame, so that no sound of the replay can slip past the record.
  window.sound().set_sink(std::make_unique<RecordingSink>(heard));
  // Paced so that the replay finishes within the first frame; the ASSERT below makes sure it did.
  window.set_replay_pacing(60.0, 250);
  window.resize(1080, 2340);
  window.show();
  window.run_frame(1.0 / 60.0);  // the whole hour, replayed in this frame
  ASSERT_FALSE(game.offline.replaying());
  // Without a level gained during the replay, the silence checked below would prove nothing.
  ASSERT_GT(game.offline.summary().levels_gained, 0) << "the replay levelled the hero up";
  // Two more frames give any request left over from the replay the chance to be played.
  window.run_frame(1.0 / 60.0);
  window.run_frame(1.0 / 60.0);
  // The live fight goes on once the replay is over, so fight effects are allowed. Anything of
  // another tier could only come from the hour that was replayed.
  for (SoundKind k : heard.kinds())
    EXPECT_EQ(sound_info(k).tier, SoundTier::fight) << sound_name(k) << " came from the replay";
}

TEST(SoundDeviceTest, AnOffscreenWindowStartsSilentlyLogsOnceAndPlaysOn) {
  GameOptions o;
  o.seed = 3;
  o.clock = std::make_unique<FakeClock>();
  o.echo_log = false;
  Game game(std::move(o));
  std::vector<std::string> sound_lines;
  // Connected before the window is built, so that a line logged while it is being built is caught
  // too.
  ScopedConnection c = game.logged.connect([&](const std::string& line) {
    // rfind() limited to position 0 tests whether the line starts with the tag.
    if (line.rfind("[SoundBoard]", 0) == 0) sound_lines.push_back(line);
  });
  MainUI window(game, /*drive_frames=*/false);
  window.resize(1080, 2340);
  window.show();
  // 60 * 20 = 1200 frames, twenty seconds of play: long enough for a line repeated by every frame
  // or every sound to show up.
  for (int i = 0; i < 60 * 20; ++i) window.run_frame(1.0 / 60.0);
  QApplication::processEvents();
  EXPECT_STREQ(window.sound().output_name(), "none");
  // ASSERT, because the next check reads the first entry, which does not exist if nothing was
  // logged.
  ASSERT_EQ(sound_lines.size(), 1u);
  EXPECT_EQ(sound_lines[0], "[SoundBoard] 无音频输出（offscreen），静音运行");
  EXPECT_GT(game.statistics.kills, 0) << "the fight went on";
}

TEST(SoundDeviceTest, TheSpeakersSinkPlaysAndStopsWithoutAnyAudioDevice) {
  // No sound server can answer here (and none does on CI): every effect is started and
  // stopped on the real Qt Multimedia sink, and nothing waits for a device.
  qputenv("PULSE_SERVER", "unix:/nonexistent/idle-hero-no-sound");
  // The server address above is set before the sink is created, so the sink never sees a working
  // one.
  const SoundLibrary library(SoundLibrary::default_folder());
  // If an effect were missing, its play() would have nothing to start and the test would show less
  // than it claims.
  ASSERT_EQ(library.loaded(), SOUND_KIND_COUNT);
  EXPECT_FALSE(QtSoundSink::device_available());
  QtSoundSink sink(library);
  // Several rounds, so that effects are also started again shortly after they were started before.
  for (int round = 0; round < 3; ++round) {
    for (const SoundInfo& info : SOUNDS) sink.play(info.kind, 0.6);
    QApplication::processEvents();
  }
  // Stopping has to return as well, and the events processed afterwards must find nothing broken.
  sink.stop_all();
  QApplication::processEvents();
}

}  // namespace
}  // namespace idle::ui::test
