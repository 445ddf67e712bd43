/*
 * Builds one toggle per offered cap and keeps them in step with the model: a click stores its
 * hours in OfflineProgress, then refresh reads the setting back and sets each toggle from it.
 */
#include "ui/kit/OfflineCapRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/AutoToggles.h"

namespace idle::ui {

OfflineCapRow::OfflineCapRow(OfflineProgress& offline, Scaler& scaler, QWidget* parent)
    : QWidget(parent), offline_(offline) {
  setObjectName(QStringLiteral("OfflineCapRow"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(make_label(scaler, this, QStringLiteral("离线挂机上限:"), 44, {1, 1, 1}, true));
  auto* row = new QHBoxLayout;
  v->addLayout(row);
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    const std::int64_t hours = OfflineProgress::CAP_CHOICES[i];
    auto* b = new ToggleButton(qs(OfflineProgress::cap_label(hours)), {1, 1, 1}, 36, scaler, this);
    b->setObjectName(QStringLiteral("OfflineCap_%1").arg(hours));
    row->addWidget(b, 1);
    choices_[i] = b;
    // A click on the chosen toggle would switch it off: the row always shows the setting.
    connect(b, &QPushButton::clicked, this, [this, hours] {
      offline_.choose_cap_hours(hours);
      refresh();
    });
  }
  // Both layouts are captured by value because v and row are locals, gone when the constructor
  // returns.
  scaler.on_scale([v, row](double s) {
    v->setSpacing(int(16 * s));
    row->setSpacing(int(12 * s));
  });
  refresh();
}

void OfflineCapRow::refresh() {
  // A setting that equals no entry of CAP_CHOICES leaves every toggle off.
  for (std::size_t i = 0; i < choices_.size(); ++i)
    choices_[i]->set_on(OfflineProgress::CAP_CHOICES[i] == offline_.cap_hours());
}

}  // namespace idle::ui
