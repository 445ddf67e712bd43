// The stand-in for a screen that is not built yet: an empty panel with its name, shown by
// the same switching rule as every screen.
#pragma once

#include <QLabel>
#include <QWidget>

#include "ui/UiKit.h"

namespace idle::ui {

class PlaceholderScene : public QWidget {
  Q_OBJECT
 public:
  PlaceholderScene(const QString& title, Scaler& scaler, QWidget* parent);
  QString title() const { return title_->text(); }

 private:
  QLabel* title_;
};

}  // namespace idle::ui
