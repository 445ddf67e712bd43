// Qt's own dialogs and tooltips dressed for the game: Qt's Chinese texts (Debian's Qt
// translations, found where Qt keeps them), file dialogs that open in the player's
// documents folder at the size of the game window, and tooltips at the game's scale.
#pragma once

#include <QFileDialog>
#include <QString>

class QCoreApplication;
class QTranslator;

namespace idle::ui {

// Loads Qt's Chinese translations from QLibraryInfo's translations folder into `app`.
// Null (and Qt's dialogs stay in English) when they are not installed.
QTranslator* install_qt_chinese(QCoreApplication& app);

// The folder a file dialog starts in: the documents folder, else home.
QString documents_folder();

// A file dialog over `window`: to save (with `suggested` as its file) or to open, with
// `filter`, starting in the documents folder, sized to the window and its text at `scale`.
// Qt's own dialog, not the desktop's, so that it can be sized and is translated.
QFileDialog* make_file_dialog(QWidget* window, double scale, bool save, const QString& title,
                              const QString& suggested, const QString& filter);
// Runs it: the chosen file, or empty when cancelled.
QString run_file_dialog(QWidget* window, double scale, bool save, const QString& title,
                        const QString& suggested, const QString& filter);

// Tooltips drawn at the game's scale (window height / 2340).
inline constexpr int TOOLTIP_PX = 32;
void set_tooltip_scale(double scale);

}  // namespace idle::ui
