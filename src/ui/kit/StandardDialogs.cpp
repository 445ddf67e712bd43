/*
 * Sets up Qt's translations, file dialogs and tooltips, with the text of the last two given in
 * logical pixels and multiplied by the caller's scale. run_file_dialog gets its dialog from
 * make_file_dialog, blocks until the player closes it and deletes it; whoever calls
 * make_file_dialog directly receives it not yet shown.
 */
#include "ui/kit/StandardDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace idle::ui {

namespace {
// The dialog's text at the game's small text size.
constexpr int DIALOG_TEXT_PX = 34;
// QFont::setPixelSize rejects sizes of zero or less, so the result stays at 1 or more: 34 at scale
// 0.01 rounds to 0 and becomes 1.
int scaled(double logical, double scale) {
  return std::max(1, static_cast<int>(std::lround(logical * scale)));
}
}  // namespace

QTranslator* install_qt_chinese(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  // Every text of the game is Chinese, whatever the system's language: so are Qt's.
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return nullptr;
  }
  // Installing does not pass ownership; the translator lives on as a child of `app`.
  QCoreApplication::installTranslator(translator);
  return translator;
}

QString documents_folder() {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The standard location may name a folder that was never created.
  return !docs.isEmpty() && QDir(docs).exists() ? docs : QDir::homePath();
}

QFileDialog* make_file_dialog(QWidget* window, double scale, bool save, const QString& title,
                              const QString& suggested, const QString& filter) {
  auto* d = new QFileDialog(window, title, documents_folder(), filter);
  // Needed for the styling below: findChildren has to reach the tool buttons and lists that are
  // really on screen.
  d->setOption(QFileDialog::DontUseNativeDialog);
  d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save) {
    const QFileInfo file(suggested);
    // An absolute suggestion replaces the documents folder as the starting place; a bare name only
    // fills in the file name.
    if (file.isAbsolute()) d->setDirectory(file.absolutePath());
    d->selectFile(file.fileName());
  }
  QFont f = d->font();
  f.setPixelSize(scaled(DIALOG_TEXT_PX, scale));
  d->setFont(f);
  // Its buttons' icons and the list's columns follow the text size: every heading whole.
  const QSize icon(scaled(DIALOG_TEXT_PX * 1.2, scale), scaled(DIALOG_TEXT_PX * 1.2, scale));
  for (QToolButton* b : d->findChildren<QToolButton*>()) b->setIconSize(icon);
  for (QTreeView* list : d->findChildren<QTreeView*>()) {
    list->setIconSize(icon);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for all columns, which would override it. The first column takes the
    // width the others leave.
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  // Most of the game window, whatever its size: the list and its names stay readable.
  if (window) {
    // The top-level window counts, even if `window` is a widget inside it: 1080 x 2340 gives a
    // dialog of 972 x 1404.
    const QRect w = window->window()->geometry();
    d->resize(w.width() * 9 / 10, w.height() * 6 / 10);
  }
  return d;
}

QString run_file_dialog(QWidget* window, double scale, bool save, const QString& title,
                        const QString& suggested, const QString& filter) {
  QFileDialog* d = make_file_dialog(window, scale, save, title, suggested, filter);
  QString chosen;
  if (d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty())
    chosen = d->selectedFiles().constFirst();
  delete d;
  return chosen;
}

void set_tooltip_scale(double scale) {
  QFont f = QToolTip::font();
  f.setPixelSize(scaled(TOOLTIP_PX, scale));
  if (QToolTip::font() != f) QToolTip::setFont(f);
}

}  // namespace idle::ui
