// A blocking confirmation: a dimming overlay that swallows every click on the dimmed area,
// with a panel of a title, lines of text and two buttons. It removes itself after either
// button. Its widgets scale with the overlay's own scaler, which dies with it.
#pragma once

#include <QPushButton>
#include <QStringList>

#include <functional>

#include "ui/popups/DimmingOverlay.h"

namespace idle::ui {

class ConfirmOverlay : public DimmingOverlay {
  Q_OBJECT
 public:
  ConfirmOverlay(const QString& title, const QStringList& lines, const QString& confirm_text,
                 const QString& cancel_text, QWidget* parent);

  std::function<void()> on_confirm;
  std::function<void()> on_cancel;

  QPushButton* confirm_button() const { return confirm_; }
  QPushButton* cancel_button() const { return cancel_; }

 private:
  void close_with(const std::function<void()>& fn);
  QPushButton* confirm_;
  QPushButton* cancel_;
};

}  // namespace idle::ui
