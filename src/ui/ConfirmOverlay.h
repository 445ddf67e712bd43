// A blocking confirmation: a full-screen dimming overlay that swallows every click on the
// dimmed area, with a panel of a title, lines of text and two buttons. It removes itself
// after either button.
#pragma once

#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "ui/UiKit.h"

namespace idle::ui {

class ConfirmOverlay : public QWidget {
  Q_OBJECT
 public:
  ConfirmOverlay(const QString& title, const QStringList& lines, const QString& confirm_text,
                 const QString& cancel_text, Scaler& scaler, QWidget* parent);

  std::function<void()> on_confirm;
  std::function<void()> on_cancel;

  QPushButton* confirm_button() const { return confirm_; }
  QPushButton* cancel_button() const { return cancel_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void close_with(const std::function<void()>& fn);
  // Its own sizes: the main scaler outlives this overlay and must not keep its widgets.
  Scaler own_;
  QPushButton* confirm_;
  QPushButton* cancel_;
};

}  // namespace idle::ui
