/*
 * Builds a row of checkable buttons and hands the player's clicks to callbacks. A ToggleButton
 * restyles itself on a scale change and on a change of its checked state, whatever caused it.
 * AutoToggles listens to clicked rather than toggled, so a state set by set_on changes the frame
 * but runs no callback. The callbacks are tested at each click, so they may stay empty or be
 * assigned after construction.
 */
#include "ui/kit/AutoToggles.h"

#include <QHBoxLayout>

#include "core/items/EquipmentData.h"
#include "core/items/Quality.h"

namespace idle::ui {

namespace {
const Color ON_FRAME{0, 0.8, 0.2};
const Color OFF_FRAME{0.45, 0.45, 0.45};

}  // namespace

ToggleButton::ToggleButton(const QString& text, const Color& text_color, int logical_px,
                           Scaler& scaler, QWidget* parent)
    : QPushButton(text, parent), text_color_(text_color) {
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  scaler.font(this, logical_px, true);
  scaler.on_scale([this](double s) {
    // The factor is stored because a later toggle restyles too and needs the size now in use.
    scale_ = s;
    restyle();
  });
  connect(this, &QPushButton::toggled, this, [this](bool) { restyle(); });
}

void ToggleButton::set_on(bool on) {
  if (isChecked() != on) setChecked(on);  // toggled restyles; clicked is not emitted
}

void ToggleButton::restyle() {
  // Border and padding keep at least 1px at small scales. At 0.5 the border is 2px, the padding
  // 4px, the radius 5px and the minimum height 30px.
  const int border = std::max(1, int(4 * scale_));
  const int pad = std::max(1, int(8 * scale_));
  setStyleSheet(QStringLiteral("QPushButton { color: %1; background: rgba(20,24,36,220); "
                               "border: %2px solid %3; border-radius: %4px; padding: 0 %5px; "
                               "min-height: %6px; }")
                    .arg(css_rgb(text_color_))
                    .arg(border)
                    .arg(css_rgb(isChecked() ? ON_FRAME : OFF_FRAME))
                    .arg(int(10 * scale_))
                    .arg(pad)
                    .arg(int(60 * scale_)));
}

AutoToggles::AutoToggles(Scaler& scaler, QWidget* parent) : QWidget(parent) {
  auto* h = new QHBoxLayout(this);
  scaler.on_scale([h](double s) {
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(int(8 * s));
  });
  auto_ = new ToggleButton(QStringLiteral("自动挑战"), {1, 1, 1}, 28, scaler, this);
  auto_->setObjectName(QStringLiteral("Toggle_Auto"));
  decompose_ = new ToggleButton(QStringLiteral("分解"), {1, 1, 1}, 28, scaler, this);
  decompose_->setObjectName(QStringLiteral("Toggle_Decompose"));
  rebirth_ = new ToggleButton(QStringLiteral("转生"), {1, 1, 1}, 28, scaler, this);
  rebirth_->setObjectName(QStringLiteral("Toggle_Rebirth"));
  auto_->setToolTip(QStringLiteral("BOSS解锁后自动挑战；VIP1以下每次开启持续10分钟（快捷键 A）"));
  decompose_->setToolTip(QStringLiteral("自动分解的开关；分解哪些掉落由右侧的品级按钮决定"));
  rebirth_->setToolTip(QStringLiteral("自动挑战开启且达到等级要求时自动转生"));
  quality_label_ =
      make_label(scaler, this, QStringLiteral("分解品级:"), 28, {0.85, 0.85, 0.85}, true);
  h->addWidget(auto_);
  h->addWidget(decompose_);
  h->addWidget(rebirth_);
  // The stretch takes the spare width and so pushes the quality group to the right end.
  h->addStretch(1);
  h->addWidget(quality_label_);
  // qualities_ has six slots, so the table must not hold more than six entries; quality_toggle(i)
  // follows the table's order.
  for (std::size_t i = 0; i < ORDINARY_QUALITIES.size(); ++i) {
    const std::string q(ORDINARY_QUALITIES[i].name);
    auto* t = new ToggleButton(qs(q), EquipmentData::get_quality_color(q), 28, scaler, this);
    t->setObjectName(qs("Decompose_" + q));
    t->setToolTip(qs("掉落的" + q + "品装备自动分解为强化石"));
    h->addWidget(t);
    qualities_[i] = t;
    // This callback receives the button instead of the new state, so its handler can read is_on or
    // change the state with set_on. The name q is captured by value because it ends with this loop
    // pass.
    connect(t, &QPushButton::clicked, this, [this, q, t](bool) {
      if (on_quality) on_quality(q, t);
    });
  }
  // Qt flips a checkable button before it emits clicked, so the argument is already the new state.
  connect(auto_, &QPushButton::clicked, this, [this](bool on) {
    if (on_auto) on_auto(on);
  });
  connect(decompose_, &QPushButton::clicked, this, [this](bool on) {
    if (on_decompose) on_decompose(on);
  });
  connect(rebirth_, &QPushButton::clicked, this, [this](bool on) {
    if (on_rebirth) on_rebirth(on);
  });
}

}  // namespace idle::ui
