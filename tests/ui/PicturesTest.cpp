// Where the pictures come from: the copy beside the program (never the source tree), and
// each picture loaded once and counted as loaded or missing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ui/kit/Pictures.h"

namespace idle::ui {
namespace {

TEST(Pictures, TheBuildFolderCopyBesideTheProgramIsUsed) {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("assets");
  EXPECT_EQ(picture_folder(), beside);
  const QString hero = asset_path("assets/images/player.png");
  EXPECT_EQ(hero, beside + QStringLiteral("/images/player.png"));
  EXPECT_FALSE(cached_picture(hero).isNull());
}

TEST(Pictures, EachPathIsLoadedOnceAndCountedAsLoadedOrMissing) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("assets/images"));
  const QString copy = dir.filePath(QStringLiteral("assets/images/monster.png"));
  ASSERT_TRUE(QFile::copy(asset_path("assets/images/monster.png"), copy));
  set_asset_root(dir.path());
  const PictureCounts before = picture_counts();
  const QString present = asset_path("assets/images/monster.png");
  const QString absent = asset_path("assets/images/boss.png");
  EXPECT_EQ(present, copy);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(cached_picture(present).isNull());
    EXPECT_TRUE(cached_picture(absent).isNull());
  }
  EXPECT_EQ(picture_counts().loaded, before.loaded + 1);
  EXPECT_EQ(picture_counts().missing, before.missing + 1);
  set_asset_root(QString());
}

}  // namespace
}  // namespace idle::ui
