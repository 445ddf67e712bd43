// The widget tests run inside one QApplication (offscreen under CTest) with the game's
// fonts when they are installed, so the rendered screens look like the real window.
#include <QApplication>
#include <QFontDatabase>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList families;
  for (const QString& f : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Color Emoji")})
    if (QFontDatabase::families().contains(f)) families << f;
  if (!families.isEmpty()) {
    QFont font = QApplication::font();
    font.setFamilies(families);
    QApplication::setFont(font);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
