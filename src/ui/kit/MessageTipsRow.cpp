/*
 * Lays out the message filter buttons and the tips toggle, and ties them to the message bar, the
 * tips model and the save. A click changes the model first, then saves, then calls refresh, which
 * sets the buttons from the models again. The row keeps no copy of either setting.
 */
#include "ui/kit/MessageTipsRow.h"

#include <QHBoxLayout>

#include "core/feedback/Tips.h"
#include "core/save/SaveSystem.h"
#include "ui/kit/AutoToggles.h"

namespace idle::ui {

MessageTipsRow::MessageTipsRow(MessageBar& messages, Tips& tips, SaveSystem& save, Scaler& scaler,
                               QWidget* parent)
    : QWidget(parent), messages_(messages), tips_model_(tips), save_(save) {
  setObjectName(QStringLiteral("MessageTipsRow"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(make_label(scaler, this, QStringLiteral("消息栏:"), 40, {1, 1, 1}, true));
  for (MessageFilter f : {MessageFilter::all, MessageFilter::hide_exp}) {
    auto* b =
        new ToggleButton(qs(std::string(message_filter_label(f))), {1, 1, 1}, 36, scaler, this);
    b->setObjectName(qs("MessageFilter_" + std::string(message_filter_key(f))));
    row->addWidget(b);
    // The slot is the enumerator's value, and the tooltips below rely on it through indexes 0 and
    // 1.
    filters_[static_cast<std::size_t>(f)] = b;
    // Saved at once, like every setting of the screen; a click on the chosen one keeps it.
    connect(b, &QPushButton::clicked, this, [this, f] {
      if (messages_.filter() != f) {
        messages_.set_filter(f);
        save_.save_game();
      }
      // Runs even when the filter did not change, so a second click on the chosen button leaves it
      // lit.
      refresh();
    });
  }
  filters_[0]->setToolTip(QStringLiteral("消息栏显示全部消息"));
  filters_[1]->setToolTip(
      QStringLiteral("消息栏不显示每次击杀的“获得经验”，只是不显示，经验照常获得"));
  row->addStretch(1);
  tips_ = new ToggleButton(QStringLiteral("新手提示"), {0.45, 0.85, 1}, 36, scaler, this);
  tips_->setObjectName(QStringLiteral("Toggle_Tips"));
  tips_->setToolTip(QStringLiteral("在关键时刻提示下一步怎么做，每条提示只出现一次"));
  row->addWidget(tips_);
  connect(tips_, &QPushButton::clicked, this, [this](bool on) {
    tips_model_.set_enabled(on);
    save_.save_game();
    refresh();
  });
  scaler.on_scale([row](double s) { row->setSpacing(int(12 * s)); });
  // Must come last, as it uses both filter buttons and tips_.
  refresh();
}

void MessageTipsRow::refresh() {
  // Comparing each button with the one current filter lights at most one.
  for (MessageFilter f : {MessageFilter::all, MessageFilter::hide_exp})
    filter_button(f)->set_on(messages_.filter() == f);
  tips_->set_on(tips_model_.enabled());
}

}  // namespace idle::ui
