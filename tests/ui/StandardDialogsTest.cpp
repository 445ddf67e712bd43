// Qt's own dialogs and tooltips as the player meets them: Chinese texts, the documents
// folder, the size of the game window, and tooltips at the game's scale.
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolTip>
#include <QTranslator>

#include <cmath>

#include "UiFixture.h"
#include "ui/kit/StandardDialogs.h"

namespace idle::ui::test {

namespace {

// Installs the Chinese translation of Qt's own texts for one test. A translator belongs to the
// whole application, so leaving it installed would change the texts seen by later tests.
class StandardDialogsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Null when the translation files are not found. The test that depends on them asserts this
    // first.
    translator = install_qt_chinese(*QCoreApplication::instance());
  }
  void TearDown() override {
    // Removed before it is deleted, so the application never holds a dead translator. Deleting
    // null does nothing, which covers a failed install.
    if (translator) QCoreApplication::removeTranslator(translator);
    delete translator;
    UiTest::TearDown();
  }
  QTranslator* translator = nullptr;
};

TEST_F(StandardDialogsTest, FileDialogsSpeakChineseStartInDocumentsAndFitTheWindow) {
  ASSERT_NE(translator, nullptr) << "Qt's Chinese translations are not installed";
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Without a documents folder the dialog falls back to the home folder.
  EXPECT_EQ(documents_folder(), QDir(docs).exists() ? docs : QDir::homePath());
  for (const QSize size : {QSize(1080, 2340), QSize(540, 1170)}) {
    window->resize(size);
    frames(1);
    for (bool save : {true, false}) {
      SCOPED_TRACE(save ? "export" : "import");
      const QString suggested = QDir(documents_folder()).filePath(QStringLiteral("存档.txt"));
      QFileDialog* d =
          make_file_dialog(window.get(), window->scale(), save, QStringLiteral("导入存档"),
                           suggested, QStringLiteral("存档 (*.txt)"));
      // show() returns at once, while exec() would block the test.
      d->show();
      QApplication::processEvents();
      // Canonical paths resolve symbolic links, so two spellings of the same folder compare equal.
      EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(documents_folder()).canonicalPath());
      // At 1080 x 2340 this gives 972 x 1404, at 540 x 1170 it gives 486 x 702.
      EXPECT_EQ(d->width(), size.width() * 9 / 10);
      EXPECT_EQ(d->height(), size.height() * 6 / 10);
      EXPECT_EQ(d->font().pixelSize(), std::lround(34 * window->scale()));
      // Qt's own words on the dialog are the translations', not English.
      QStringList english;
      // Gathers every English word that is still visible, so a failure names them all at once.
      // Hidden children are passed over, as the player never sees them.
      for (const QLabel* l : d->findChildren<QLabel*>())
        for (const char* word : {"Look in", "File name", "Files of type"})
          if (l->isVisible() && l->text().contains(QLatin1String(word))) english << l->text();
      for (const QPushButton* b : d->findChildren<QPushButton*>())
        for (const char* word : {"Save", "Open", "Cancel"})
          if (b->isVisible() && b->text().contains(QLatin1String(word))) english << b->text();
      EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(", ")).toStdString();
      if (size.width() == 1080 && save) {
        const QImage shot = d->grab().toImage();
        QDir().mkpath(QStringLiteral("ui_screens"));
        shot.save(QStringLiteral("ui_screens/file_dialog_export.png"));
      }
      // The window is handed in as parent and would otherwise keep each dialog until it is
      // destroyed itself.
      delete d;
    }
  }
}

TEST_F(StandardDialogsTest, TooltipsAreDrawnAtTheGameScale) {
  // The tooltip font is shared by the whole application, so it has to be set anew at each resize.
  // The width 498 gives a scale that is no simple fraction, which puts the rounding to the test.
  for (const QSize size : {QSize(1080, 2340), QSize(540, 1170), QSize(498, 1080)}) {
    window->resize(size);
    frames(1);
    EXPECT_EQ(QToolTip::font().pixelSize(), std::lround(TOOLTIP_PX * window->scale()))
        << size.width();
  }
}

}  // namespace
}  // namespace idle::ui::test
