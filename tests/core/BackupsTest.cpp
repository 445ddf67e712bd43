// The snapshot folder: what a week of play leaves in it, and which files it owns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

#include "HeroSetup.h"
#include "SaveTestSupport.h"
#include "core/save/Backups.h"

namespace idle {
namespace {

namespace fs = std::filesystem;
using testing_support::SaveRun;
using testing_support::TempDir;
using testing_support::write_text;

constexpr std::int64_t DAY = 86400;
constexpr std::int64_t HOUR = 3600;

// Days and hours are the player's local ones; pin them so the test means the same anywhere.
struct UtcZone {
  UtcZone() {
    if (const char* tz = std::getenv("TZ")) old = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    if (old.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", old.c_str(), 1);
    }
    tzset();
  }
  std::string old;
};

// (day, hour) of every snapshot of a kind, counted from `day0`.
std::set<std::pair<std::int64_t, std::int64_t>> hours_of(const Backups& b, SnapshotKind kind,
                                                         std::int64_t day0) {
  std::set<std::pair<std::int64_t, std::int64_t>> out;
  for (const SnapshotInfo& s : b.list())
    if (s.kind == kind) out.insert({(s.time - day0) / DAY, (s.time - day0) % DAY / HOUR});
  return out;
}

void frames(SaveRun& r, int n) {
  for (int i = 0; i < n; ++i) {
    r.clock->advance(1.0 / 60.0);
    r.g().scheduler.tick(1.0 / 60.0);
  }
}

// Nine days, each started afresh at 08:00 and played for 14 hours: two rebirths, two
// imports and a restore a day.
TEST(Backups, AWeekOfPlayKeepsTheHourlyTheDailyAndTheLatestRestorePoints) {
  UtcZone utc;
  TempDir dir;
  const std::int64_t day0 = 1'800'000'000 / DAY * DAY;
  for (std::int64_t day = 0; day < 9; ++day) {
    SaveRun r(dir.path.string(), 7, static_cast<double>(day0 + day * DAY + 8 * HOUR));
    Game& g = r.g();
    r.load();
    g.save_manager.start();
    g.start();
    if (day == 0) {
      ASSERT_TRUE(g.save.save_game());
    }
    for (int minute = 1; minute <= 14 * 60; ++minute) {
      r.clock->advance(60);
      g.scheduler.tick(60);
      if (minute == 120 || minute == 600) {
        HeroSetup(g.player).level = g.rebirth.get_required_level();
        g.rebirth.perform_rebirth();
        frames(r, 3);
      } else if (minute == 300 || minute == 700) {
        ASSERT_TRUE(
            g.save_manager
                .import_checked(g.save_manager.check_import_text(g.save_manager.export_text()))
                .ok);
      } else if (minute == 400) {
        const auto list = g.save_manager.backups().list();
        const auto it = std::find_if(list.begin(), list.end(), [](const SnapshotInfo& s) {
          return s.kind == SnapshotKind::automatic;
        });
        ASSERT_NE(it, list.end());
        ASSERT_TRUE(g.save_manager.restore_snapshot(it->path).ok);
      }
    }
    ASSERT_TRUE(g.save.save_game());
    const Backups b = g.save_manager.backups();
    EXPECT_LE(hours_of(b, SnapshotKind::automatic, day0).size(), 24u + 7u) << day;
    EXPECT_LE(hours_of(b, SnapshotKind::rebirth, day0).size(), 10u) << day;
  }

  const Backups b(dir.path.string());
  // The newest 24: day 8 from its start at 08:00 (no start snapshot on the first day, a
  // new game), and day 7 from 14:00; then the last one of days 2 to 6.
  std::set<std::pair<std::int64_t, std::int64_t>> want_auto;
  for (std::int64_t h = 8; h <= 22; ++h) want_auto.insert({8, h});
  for (std::int64_t h = 14; h <= 22; ++h) want_auto.insert({7, h});
  for (std::int64_t d = 2; d <= 6; ++d) want_auto.insert({d, 22});
  EXPECT_EQ(hours_of(b, SnapshotKind::automatic, day0), want_auto);
  // Ten of each kind of restore point, the newest; the nine restores are all kept.
  std::set<std::pair<std::int64_t, std::int64_t>> want_rebirth, want_import, want_restore;
  for (std::int64_t d = 4; d <= 8; ++d) {
    want_rebirth.insert({d, 10});
    want_rebirth.insert({d, 18});
    want_import.insert({d, 13});
    want_import.insert({d, 19});
  }
  for (std::int64_t d = 0; d <= 8; ++d) want_restore.insert({d, 14});
  EXPECT_EQ(hours_of(b, SnapshotKind::rebirth, day0), want_rebirth);
  EXPECT_EQ(hours_of(b, SnapshotKind::import, day0), want_import);
  EXPECT_EQ(hours_of(b, SnapshotKind::restore, day0), want_restore);
}

TEST(Backups, TheFolderListsOnlyItsOwnSnapshotsAndKeepsTwoOfOneSecond) {
  TempDir dir;
  Backups b(dir.path.string());
  const std::int64_t t = 1'800'000'000;
  const auto first = b.write(SnapshotKind::rebirth, t, 100, "{}");
  const auto second = b.write(SnapshotKind::rebirth, t, 100, "{\"a\":1}");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  const std::string folder = b.folder();
  for (const char* stray :
       {"notes.txt", "auto-bad.json", "auto-20270115-080000-x.json", "auto-20270115-080000-p.json",
        "auto-20270115-080000-p12-.json", "rebirth-20270115-080000.json.tmp"})
    write_text(folder + "/" + stray, "x");

  const auto list = b.list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].path, *second);  // the later write first
  EXPECT_EQ(list[1].time, t);
  EXPECT_EQ(list[1].play_seconds, 100);
  b.clean_stale_temp();
  EXPECT_FALSE(fs::exists(folder + "/rebirth-20270115-080000.json.tmp"));
  EXPECT_TRUE(fs::exists(folder + "/notes.txt"));  // not ours to remove

  // Without a save folder there is no snapshot folder and nothing is written.
  EXPECT_FALSE(Backups("").write(SnapshotKind::automatic, t, 0, "{}").has_value());
}

// The list and the keeping rules go by the play time of the state a snapshot holds: a clock
// that once ran ahead, or a restore of an earlier state, never puts an older state above the
// running game's newest nor pushes the running game's snapshots out.
TEST(Backups, TheListAndThePruningFollowThePlayTimeNotTheClock) {
  UtcZone utc;
  TempDir dir;
  Backups b(dir.path.string());
  const std::int64_t t = 1'800'000'000;
  // A day and a half played while the clock stood a year ahead; then the clock is right.
  for (int i = 0; i < 36; ++i)
    ASSERT_TRUE(b.write(SnapshotKind::automatic, t + 365 * DAY + i * HOUR, i * HOUR, "{}"));
  std::vector<std::string> now_written;
  for (int h = 0; h < 6; ++h)
    now_written.push_back(*b.write(SnapshotKind::automatic, t + h * HOUR, (36 + h) * HOUR, "{}"));
  // A snapshot of an older game, without a play time in its name: below all of them.
  write_text(b.folder() + "/auto-20270101-000000.json", "{}");

  std::vector<SnapshotInfo> list = b.list();
  ASSERT_GE(list.size(), 7u);
  for (int h = 0; h < 6; ++h) EXPECT_EQ(list[h].path, now_written[5 - h]) << h;
  EXPECT_EQ(list[6].play_seconds, 35 * HOUR);
  EXPECT_EQ(list.back().play_seconds, -1);

  // A restore of the state at 10 hours of play: the next day of play keeps its own hours,
  // however much more the states it left behind hold.
  b.prune(t + 6 * HOUR, 10 * HOUR);
  std::vector<std::string> after_restore;
  for (int h = 1; h <= 24; ++h)
    after_restore.push_back(
        *b.write(SnapshotKind::automatic, t + (6 + h) * HOUR, (10 + h) * HOUR, "{}"));
  for (const std::string& path : after_restore) EXPECT_TRUE(fs::exists(path)) << path;
  // The list still shows the most progress on top.
  list = b.list();
  for (std::size_t i = 1; i < list.size(); ++i)
    EXPECT_GE(list[i - 1].play_seconds, list[i].play_seconds) << i;
}

}  // namespace
}  // namespace idle

namespace idle {
namespace {

// A pruning killed half-way (or a folder filled by hand) is finished at the next start.
TEST(Backups, PruningRunsAtStartUpToo) {
  TempDir dir;
  const std::int64_t t = 1'800'000'000;
  {
    SaveRun r(dir.path.string(), 7, static_cast<double>(t));
    r.load();
    ASSERT_TRUE(r.g().save.save_game());
  }
  const std::string folder = Backups(dir.path.string()).folder();
  fs::create_directories(folder);
  for (int i = 0; i < 500; ++i) {
    const std::time_t at = static_cast<std::time_t>(t - 600 - i * 60);
    char name[64];
    std::strftime(name, sizeof name, "auto-%Y%m%d-%H%M%S.json", std::gmtime(&at));
    write_text(folder + "/" + name, "{}");
  }
  SaveRun next(dir.path.string(), 7, static_cast<double>(t));
  next.load();
  next.g().save_manager.start();
  EXPECT_LE(Backups(dir.path.string()).list().size(), Backups::KEEP_HOURLY + Backups::KEEP_DAILY);
}

}  // namespace
}  // namespace idle
