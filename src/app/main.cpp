// idle-hero: the game window.
#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include "platform/Scheduler.h"
#include "ui/GameWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("idle-hero"));
  QApplication::setApplicationDisplayName(QStringLiteral("挂机勇者"));

  // Chinese text in Noto Sans CJK SC, emoji from Noto Color Emoji, when they are installed.
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Color Emoji")});
  QApplication::setFont(font);

  idle::Scheduler scheduler;
  idle::ui::GameWindow window(scheduler);
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  const int h = std::max(400, avail.height() * 9 / 10);
  window.resize(h * idle::ui::CANVAS_WIDTH / idle::ui::CANVAS_HEIGHT, h);
  window.show();
  return app.exec();
}
