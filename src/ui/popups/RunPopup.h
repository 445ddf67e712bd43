// A popup of the challenge screens: a full-screen dimming layer over the main screen with a
// panel of a title, coloured lines and a row of buttons. Every button closes it before its
// action runs. It is created when opened and deletes itself when closed; a click on the
// dimmed area either closes it or is swallowed, as its owner chooses.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "core/challenges/DungeonSystem.h"  // ResultLine
#include "ui/popups/DimmingOverlay.h"

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace idle::ui {

class RunPopup : public DimmingOverlay {
  Q_OBJECT
 public:
  // `lines` top to bottom, the first one being the title. The popup scales with its own
  // scaler, following the main screen's size for as long as it lives.
  RunPopup(const std::vector<ResultLine>& lines, bool dim_click_closes, QWidget* parent);

  // A button in the bottom row; pressing it closes the popup, then runs `action`.
  QPushButton* add_button(const QString& text, const Color& background,
                          std::function<void()> action = {});

  // Shown lines (the title included), top to bottom.
  QStringList texts() const;
  QPushButton* button(const QString& text) const;
  QWidget* panel() const { return panel_; }

  void close_popup();
  // Closed and waiting for its deletion at the next turn of the event loop.
  bool closing() const { return closing_; }

 private:
  QWidget* panel_;
  QHBoxLayout* row_;
  std::vector<QLabel*> labels_;
  std::vector<QPushButton*> buttons_;
  bool closing_ = false;
};

// The popup while it is open: null once it has been closed, even before its deletion.
inline RunPopup* open_or_null(const QPointer<RunPopup>& p) {
  return p && !p->closing() ? p.data() : nullptr;
}

}  // namespace idle::ui
