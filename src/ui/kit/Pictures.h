// Where the game's pictures are on this machine, and each picture loaded once. The
// picture table names files as "assets/images/…"; the folder that stands for "assets/" is
// found once: beside the program (the build folder), else the game's folder among Qt's
// standard data locations (an installed game: …/share/idle-hero), else the one of the
// prefix the program is installed in.
#pragma once

#include <QPixmap>
#include <QString>

#include <string>

namespace idle::ui {

// Path of a picture from the picture table ("assets/images/player.png") on this machine.
QString asset_path(const std::string& relative);
// Looks pictures up under `root` (the folder holding "assets/") instead; empty: the usual
// places. For tests of missing art.
void set_asset_root(const QString& root);
// The folder that stands for "assets/", or empty when none was found.
QString picture_folder();

// Loads a picture once per path; a missing file gives a null pixmap.
const QPixmap& cached_picture(const QString& path);

// How many distinct pictures loaded and how many were missing or unreadable, so far.
struct PictureCounts {
  int loaded = 0;
  int missing = 0;
};
PictureCounts picture_counts();

}  // namespace idle::ui
