// Where the pictures come from: the copy beside the program (never the source tree), and
// each picture loaded once and counted as loaded or missing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/ItemFixtures.h"
#include "core/items/ItemStacks.h"
#include "ui/kit/ImageManager.h"
#include "ui/kit/Pictures.h"

namespace idle::ui {
namespace {

// Lookups give a path relative to the asset folder, or an empty string where there is no picture.
// The fallback differs by table: quality 白 gives a pet the purple picture, but gives an egg
// nothing.
TEST(Pictures, TableLookups) {
  EXPECT_EQ(ImageManager::get_item_image("强化石"), "assets/images/items/strengthen_stone.png");
  EXPECT_EQ(ImageManager::get_item_image("塔重置卷"), "assets/images/items/reset_scroll.png");
  // The item table does not know egg names; get_entry_image below does find a picture for this
  // same name.
  EXPECT_EQ(ImageManager::get_item_image("紫色宠物蛋"), "");
  EXPECT_EQ(ImageManager::get_equipment_image("衣服", false), "assets/images/equipment/armor.png");
  EXPECT_EQ(ImageManager::get_equipment_image("武器", true),
            "assets/images/equipment/divine_weapon.png");
  EXPECT_EQ(ImageManager::get_equipment_image("帽子", true), "");
  EXPECT_EQ(ImageManager::get_pet_image("神"), "assets/images/pets/pet_divine.png");
  EXPECT_EQ(ImageManager::get_pet_image("白"), "assets/images/pets/pet_purple.png");
  EXPECT_EQ(ImageManager::get_egg_image("神"), "assets/images/items/egg_divine.png");
  EXPECT_EQ(ImageManager::get_egg_image("白"), "");
}

TEST(Pictures, AWarehouseEntryShowsItsTypeOrItsName) {
  EXPECT_EQ(ImageManager::get_entry_image(idle::test::divine(0, 1, 0)),
            "assets/images/equipment/divine_weapon.png");
  EXPECT_EQ(ImageManager::get_entry_image(idle::test::plain("衣服", 3)),
            "assets/images/equipment/armor.png");
  EXPECT_EQ(ImageManager::get_entry_image(stacks::dungeon_scrolls(2)),
            "assets/images/items/scroll.png");
  // An egg by its name: the egg's picture, whatever quality the record claims.
  EXPECT_EQ(ImageManager::get_entry_image(stacks::make_stack("紫色宠物蛋", "材料", "彩", "", 1)),
            "assets/images/items/egg_purple.png");
  // Quality 彩 alone yields no picture when the name matches none.
  EXPECT_EQ(ImageManager::get_entry_image(stacks::make_stack("彩蛋", "材料", "彩", "", 1)), "");
}

TEST(Pictures, TheBuildFolderCopyBesideTheProgramIsUsed) {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("assets");
  EXPECT_EQ(picture_folder(), beside);
  const QString hero = asset_path("assets/images/player.png");
  EXPECT_EQ(hero, beside + QStringLiteral("/images/player.png"));
  EXPECT_FALSE(cached_picture(hero).isNull());
}

TEST(Pictures, EachPathIsLoadedOnceAndCountedAsLoadedOrMissing) {
  QTemporaryDir dir;
  // QFile::copy does not create folders, so the path has to exist first.
  QDir(dir.path()).mkpath(QStringLiteral("assets/images"));
  const QString copy = dir.filePath(QStringLiteral("assets/images/monster.png"));
  // The copy must precede set_asset_root, because asset_path resolves its source against the
  // current root. Only monster.png is copied, which leaves boss.png absent.
  ASSERT_TRUE(QFile::copy(asset_path("assets/images/monster.png"), copy));
  set_asset_root(dir.path());
  // The counts cover the whole process, and earlier tests may have loaded pictures, so only
  // differences are checked.
  const PictureCounts before = picture_counts();
  const QString present = asset_path("assets/images/monster.png");
  const QString absent = asset_path("assets/images/boss.png");
  EXPECT_EQ(present, copy);
  // Six calls on two paths raise each count by just one: a failed load is remembered as well as a
  // good one.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(cached_picture(present).isNull());
    EXPECT_TRUE(cached_picture(absent).isNull());
  }
  EXPECT_EQ(picture_counts().loaded, before.loaded + 1);
  EXPECT_EQ(picture_counts().missing, before.missing + 1);
  // The root outlives this test while the temporary folder is deleted at its end, so later tests
  // must not keep pointing there.
  set_asset_root(QString());
}

}  // namespace
}  // namespace idle::ui
