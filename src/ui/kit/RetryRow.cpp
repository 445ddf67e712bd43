#include "ui/kit/RetryRow.h"

#include <QHBoxLayout>

#include "core/Palette.h"
#include "core/automation/Automation.h"
#include "ui/kit/AutoToggles.h"

namespace idle::ui {

namespace {
constexpr Color NOTE_GREY = palette::GREY;
constexpr Color LOCKED_GREY = palette::DIM_GREY;
}  // namespace

RetryRow::RetryRow(Automation& automation, Scaler& scaler, QWidget* parent)
    : QWidget(parent), automation_(automation) {
  setObjectName(QStringLiteral("RetryRow"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(make_label(scaler, this, QStringLiteral("连败后自动重试:"), 40, {1, 1, 1}, true));
  on_ = new ToggleButton(QStringLiteral("开"), {1, 1, 1}, 36, scaler, this);
  on_->setObjectName(QStringLiteral("Btn_AutoRetryOn"));
  on_->setToolTip(
      QStringLiteral("连续3次挑战BOSS失败后，10分钟后自动重新开启自动挑战（自动转生随之继续）"));
  off_ = new ToggleButton(QStringLiteral("关"), {1, 1, 1}, 36, scaler, this);
  off_->setObjectName(QStringLiteral("Btn_AutoRetryOff"));
  off_->setToolTip(QStringLiteral("连续3次挑战BOSS失败后，自动挑战保持关闭"));
  row->addWidget(on_);
  row->addWidget(off_);
  row->addStretch(1);
  note_ = make_label(scaler, this, QString(), 32, NOTE_GREY);
  note_->setObjectName(QStringLiteral("Label_AutoRetryNote"));
  note_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(note_);

  // A click on the chosen toggle would switch it off: the row always shows the setting.
  connect(on_, &QPushButton::clicked, this, [this] {
    automation_.set_auto_retry(true);
    refresh();
  });
  connect(off_, &QPushButton::clicked, this, [this] {
    automation_.set_auto_retry(false);
    refresh();
  });
  // Also a restored or imported game: its start-up restores the toggles and says so here.
  changed_ = automation_.changed.connect([this] { refresh(); });

  scaler.on_scale([row](double s) { row->setSpacing(int(14 * s)); });
  refresh();
}

void RetryRow::showEvent(QShowEvent* e) {
  refresh();  // the VIP level may have risen since the screen was last shown
  QWidget::showEvent(e);
}

void RetryRow::refresh() {
  const bool open = automation_.auto_retry_available();
  const bool on = automation_.auto_retry_on();
  on_->setEnabled(open);
  off_->setEnabled(open);
  on_->set_on(on);
  off_->set_on(open && !on);
  const QString note = open ? QStringLiteral("连败3次，10分钟后重开") : QStringLiteral("VIP1开放");
  set_text(note_, note);
  set_label_color(note_, open ? NOTE_GREY : LOCKED_GREY);
}

}  // namespace idle::ui
