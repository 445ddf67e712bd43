// The game's command line: help and version end at once, mistakes end with the usage
// line and status 2, and the options that play carry their values.
#include <gtest/gtest.h>

#include "ui/CommandLine.h"

namespace idle::ui {
namespace {

// Feeds argument lists to parse_game_args and checks the GameArgs that come back, with no window
// opened. parse() puts the program name in front, as in a real argument list, and passes a fixed
// version, so the expected text does not change with the build. Each result either has quit set,
// with an exit code and a text to print, or lets the game start with the chosen values.
GameArgs parse(QStringList args) {
  args.prepend(QStringLiteral("idle-hero"));
  return parse_game_args(args, QStringLiteral("9.8.7"));
}

TEST(GameCommandLine, HelpAndVersionPrintAndEnd) {
  // The long and the short spelling must give the same result.
  for (const char* a : {"--help", "-h"}) {
    const GameArgs r = parse({QString::fromLatin1(a)});
    EXPECT_TRUE(r.quit) << a;
    EXPECT_EQ(r.exit_code, 0) << a;
    // The help opens with the same usage text that ends an error message; the options follow it.
    EXPECT_TRUE(r.text.startsWith(game_usage())) << a;
    EXPECT_TRUE(r.text.contains(QStringLiteral("--data-dir DIR"))) << a;
  }
  for (const char* a : {"--version", "-v"}) {
    const GameArgs r = parse({QString::fromLatin1(a)});
    EXPECT_TRUE(r.quit);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.text, QStringLiteral("idle-hero 9.8.7\n"));
  }
}

TEST(GameCommandLine, PlayingOptionsCarryTheirValues) {
  const GameArgs plain = parse({});
  // No arguments means play with the defaults: an empty folder name and 0 for the frame
  // statistics.
  EXPECT_FALSE(plain.quit);
  EXPECT_TRUE(plain.data_dir.isEmpty());
  EXPECT_EQ(plain.frame_stats, 0.0);

  // Covers both ways to give a value, as the next argument and after an equals sign. The path has
  // a space and Chinese characters and must arrive whole.
  const GameArgs r = parse({QStringLiteral("--data-dir"), QStringLiteral("/tmp/存档 1"),
                            QStringLiteral("--frame-stats=2.5")});
  EXPECT_FALSE(r.quit);
  EXPECT_EQ(r.data_dir, QStringLiteral("/tmp/存档 1"));
  EXPECT_DOUBLE_EQ(r.frame_stats, 2.5);
}

TEST(GameCommandLine, MistakesAreRefusedWithTheUsageLine) {
  // Besides unknown options and missing values, this covers numbers that parse but are out of
  // range. nan is false in every comparison, so a test for values of zero or less would let it
  // through; 1e9 shows that there is an upper limit too. The explicit 0 is refused although 0 is
  // the default.
  const QList<QStringList> bad = {
      {QStringLiteral("--bogus")},
      {QStringLiteral("-platform"), QStringLiteral("offscreen")},
      {QStringLiteral("save.json")},
      {QStringLiteral("--data-dir")},
      {QStringLiteral("--data-dir"), QString()},
      {QStringLiteral("--frame-stats")},
      {QStringLiteral("--frame-stats"), QStringLiteral("abc")},
      {QStringLiteral("--frame-stats"), QStringLiteral("0")},
      {QStringLiteral("--frame-stats"), QStringLiteral("-3")},
      {QStringLiteral("--frame-stats"), QStringLiteral("nan")},
      {QStringLiteral("--frame-stats"), QStringLiteral("1e9")},
  };
  for (const QStringList& args : bad) {
    const GameArgs r = parse(args);
    const QString shown = args.join(QLatin1Char(' '));
    EXPECT_TRUE(r.quit) << qPrintable(shown);
    EXPECT_EQ(r.exit_code, 2) << qPrintable(shown);
    // The reason comes first and the usage text last, so both ends of the message are checked.
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("idle-hero: "))) << qPrintable(shown);
    EXPECT_TRUE(r.text.endsWith(game_usage())) << qPrintable(shown);
  }
}

}  // namespace
}  // namespace idle::ui
