/*
 * Fills a widget with one centred title label; the object name built from the title limits the
 * background rule to this widget, so the label inside does not take it.
 */
#include "ui/PlaceholderScene.h"

#include <QVBoxLayout>

namespace idle::ui {

PlaceholderScene::PlaceholderScene(const QString& title, Scaler& scaler, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("Scene_") + title);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("QWidget#%1 { background: rgb(22, 26, 40); }").arg(objectName()));
  auto* v = new QVBoxLayout(this);
  title_ = make_label(scaler, this, title, 64, {1, 0.84, 0}, true);
  title_->setAlignment(Qt::AlignCenter);
  v->addWidget(title_, 1);
}

}  // namespace idle::ui
