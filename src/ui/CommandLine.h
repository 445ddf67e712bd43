// The game's command line, read before the window (and the display) exists, so that
// --help, --version and a mistyped option work in any terminal.
#pragma once

#include <QString>
#include <QStringList>

namespace idle::ui {

struct GameArgs {
  // Set when the program should print `text` and end with `exit_code` (0 for --help and
  // --version, 2 for a bad command line) instead of playing.
  bool quit = false;
  int exit_code = 0;
  QString text;  // for stdout when exit_code is 0, stderr otherwise

  QString data_dir;          // empty: the per-user data folder
  double frame_stats = 0.0;  // seconds to play before printing frame figures; 0: play on
};

// The one-line usage, and the whole --help text.
QString game_usage();
QString game_help();

// Parses the arguments, the program's name first (as in argv).
GameArgs parse_game_args(const QStringList& args, const QString& version);

}  // namespace idle::ui
