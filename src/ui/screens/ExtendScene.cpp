#include "ui/screens/ExtendScene.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "core/Game.h"
#include "ui/kit/GrowthWidgets.h"
#include "ui/screens/RecycleScene.h"

namespace idle::ui {

ExtendScene::ExtendScene(Game& game, Scaler& scaler, QWidget* parent)
    : QWidget(parent), game_(game), scaler_(scaler) {
  setObjectName(QStringLiteral("ExtendScene"));
  style_growth_screen(this, scaler);

  auto* v = new QVBoxLayout(this);
  auto* title =
      make_label(scaler, this, QStringLiteral("📦 拓展"), SCREEN_TITLE_PX, {1, 0.84, 0}, true);
  title->setAlignment(Qt::AlignCenter);
  v->addWidget(title);

  auto* grid = new QGridLayout;
  for (int i = 0; i < 10; ++i) {
    const QString caption =
        i == 0 ? QStringLiteral("♻️ 回收") : QStringLiteral("预留%1").arg(i);
    auto* b = new QPushButton(caption, this);
    b->setObjectName(i == 0 ? QStringLiteral("Extend_Recycle")
                            : QStringLiteral("Extend_Reserved%1").arg(i));
    b->setFocusPolicy(Qt::NoFocus);
    scaler.font(b, 36, true);
    scaler.fixed(b, 180, 100);
    grid->addWidget(b, i / 5, i % 5);
    buttons_.push_back(b);
    if (i == 0)
      connect(b, &QPushButton::clicked, this, [this] { _on_recycle_pressed(); });
    else
      connect(b, &QPushButton::clicked, this, [this, caption] { _on_reserved_pressed(caption); });
  }
  v->addLayout(grid);
  auto* tip =
      make_label(scaler, this, QStringLiteral("💡 点击其他功能按钮关闭拓展"), 34, {0.7, 0.7, 0.7});
  tip->setAlignment(Qt::AlignCenter);
  v->addWidget(tip);

  // The recycle screen sits below the buttons, so "♻️ 回收" stays in reach to close it.
  recycle_area_ = new QWidget(this);
  auto* area = new QVBoxLayout(recycle_area_);
  area->setContentsMargins(0, 0, 0, 0);
  v->addWidget(recycle_area_, 1);

  scaler.on_scale([v, grid](double s) {
    v->setContentsMargins(int(30 * s), int(20 * s), int(30 * s), int(10 * s));
    v->setSpacing(int(14 * s));
    grid->setSpacing(int(16 * s));
  });
}

void ExtendScene::_on_recycle_pressed() {
  if (recycle_ == nullptr) {
    recycle_ = new RecycleScene(game_, scaler_, recycle_area_);
    recycle_area_->layout()->addWidget(recycle_);
    recycle_->hide();
  }
  // Hidden with the menu when the player switches screens, the recycle screen keeps its
  // own visibility and comes back with the menu if it was open.
  if (recycle_->isVisibleTo(this)) {
    recycle_->hide();
  } else {
    recycle_->show();  // showing refreshes it
  }
}

void ExtendScene::_on_reserved_pressed(const QString& caption) {
  game_.toasts.show_info(caption.toStdString(), "功能开发中...");
}

}  // namespace idle::ui
