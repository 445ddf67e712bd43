#include "ui/kit/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace idle::ui {

namespace {

const QString ASSETS_PREFIX = QStringLiteral("assets/");

QString& asset_root() {
  static QString root;
  return root;
}

bool holds_pictures(const QString& folder) {
  return QFileInfo(QDir(folder).filePath(QStringLiteral("images"))).isDir();
}

// Beside the program first, so a build folder never picks up an installed copy; then the
// standard data folders ($XDG_DATA_HOME/idle-hero, then each of $XDG_DATA_DIRS); last the
// data folder of the prefix the program sits in (PREFIX/bin/../share/idle-hero), for an
// install under a prefix that XDG_DATA_DIRS does not name.
QString find_picture_folder() {
  const QDir program(QCoreApplication::applicationDirPath());
  const QString beside = program.filePath(QStringLiteral("assets"));
  if (holds_pictures(beside)) return beside;
  for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
    if (holds_pictures(dir)) return dir;
  const QString prefix = QDir::cleanPath(program.filePath(QStringLiteral("../share/idle-hero")));
  if (holds_pictures(prefix)) return prefix;
  return {};
}

PictureCounts& counts() {
  static PictureCounts c;
  return c;
}

}  // namespace

void set_asset_root(const QString& root) { asset_root() = root; }

QString picture_folder() {
  if (!asset_root().isEmpty()) return QDir(asset_root()).filePath(QStringLiteral("assets"));
  // Found once: asset_path runs whenever a slot or panel redraws.
  static const QString found = find_picture_folder();
  return found;
}

QString asset_path(const std::string& relative) {
  QString rel = QString::fromStdString(relative);
  if (rel.startsWith(ASSETS_PREFIX)) rel.remove(0, ASSETS_PREFIX.size());
  const QString folder = picture_folder();
  // Without a folder the relative path names nothing, and the picture is left out.
  return folder.isEmpty() ? rel : QDir(folder).filePath(rel);
}

const QPixmap& cached_picture(const QString& path) {
  static QHash<QString, QPixmap> cache;
  auto it = cache.find(path);
  if (it == cache.end()) {
    it = cache.insert(path, QPixmap(path));
    ++(it.value().isNull() ? counts().missing : counts().loaded);
  }
  return it.value();
}

PictureCounts picture_counts() { return counts(); }

}  // namespace idle::ui
