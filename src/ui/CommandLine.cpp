/*
 * Turns the argument list into a GameArgs: either text to print with an exit code, or the settings
 * to play with. parse_game_args lets a local QCommandLineParser split the list, then checks the
 * values itself. Every failed check returns through refuse, which puts the usage line after the
 * reason. Nothing here prints or exits; that is left to the caller.
 */
#include "ui/CommandLine.h"

#include <QCommandLineParser>

#include <cmath>

namespace idle::ui {

QString game_usage() {
  return QStringLiteral(
      "usage: idle-hero [--data-dir DIR] [--frame-stats SECONDS] [--help] [--version]\n");
}

// Written by hand, apart from the parser's option list, so a new option has to be added here, in
// game_usage and in parse_game_args.
QString game_help() {
  return game_usage() +
         QStringLiteral(
             "\n"
             "挂机勇者: the idle role-playing game's window.\n"
             "\n"
             "  --data-dir DIR         keep the save file (save_data.json) in DIR,\n"
             "                         created when missing; default: the per-user\n"
             "                         data folder (~/.local/share/idle-hero)\n"
             "  --frame-stats SECONDS  play that long, print the frame rate, the CPU\n"
             "                         time per frame and the pictures loaded, quit;\n"
             "                         without --data-dir a fresh game in a temporary\n"
             "                         folder, so no real save is touched\n"
             "  -h, --help             this text\n"
             "  -v, --version          the version\n"
             "\n"
             "Exit status: 0 when the window closes, 2 for a bad command line or a\n"
             "data folder that cannot be created.\n");
}

namespace {

// As milliseconds this is 86,400,000, well below the 2,147,483,647 a 32-bit int holds.
constexpr double MAX_FRAME_STATS_SECONDS = 86400.0;

// Starts from a new GameArgs, so a data_dir accepted before a bad --frame-stats does not reach the
// caller.
GameArgs refuse(const QString& why) {
  GameArgs r;
  r.quit = true;
  r.exit_code = 2;
  r.text = QStringLiteral("idle-hero: ") + why + QLatin1Char('\n') + game_usage();
  return r;
}

}  // namespace

GameArgs parse_game_args(const QStringList& args, const QString& version) {
  QCommandLineParser parser;
  // "-platform" is one unknown option, not the letters p, l, a, ...
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
  const QCommandLineOption show_version({QStringLiteral("v"), QStringLiteral("version")}, {});
  const QCommandLineOption data_dir(QStringLiteral("data-dir"), {}, QStringLiteral("DIR"));
  const QCommandLineOption frame_stats(QStringLiteral("frame-stats"), {},
                                       QStringLiteral("SECONDS"));
  parser.addOptions({help, show_version, data_dir, frame_stats});
  // parse() only reports an unknown option or a missing value; process() would print and end the
  // program itself.
  if (!parser.parse(args)) return refuse(parser.errorText());
  if (!parser.positionalArguments().isEmpty())
    return refuse(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments()[0]));

  GameArgs r;
  // Tested before the values are read, so "--help --frame-stats x" still prints the help with exit
  // code 0. With both flags set, help wins.
  if (parser.isSet(help) || parser.isSet(show_version)) {
    r.quit = true;
    r.text = parser.isSet(help) ? game_help() : QStringLiteral("idle-hero %1\n").arg(version);
    return r;
  }
  if (parser.isSet(data_dir)) {
    r.data_dir = parser.value(data_dir);
    // An empty data_dir stands for the per-user folder, so an explicit empty value is refused
    // instead of silently selecting that folder.
    if (r.data_dir.isEmpty()) return refuse(QStringLiteral("--data-dir is empty"));
  }
  if (parser.isSet(frame_stats)) {
    bool ok = false;
    const QString v = parser.value(frame_stats);
    r.frame_stats = v.toDouble(&ok);
    // A day at most: the timer that ends the run counts milliseconds in an int.
    if (!ok || !std::isfinite(r.frame_stats) || r.frame_stats <= 0.0 ||
        r.frame_stats > MAX_FRAME_STATS_SECONDS)
      return refuse(
          QStringLiteral("--frame-stats %1: expected seconds above 0, at most 86400").arg(v));
  }
  return r;
}

}  // namespace idle::ui
