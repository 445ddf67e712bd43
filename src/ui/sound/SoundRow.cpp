/*
 * The controls hold no setting of their own: each passes the player's action to the board, whose
 * preferences_changed signal leads back to refresh(), which redraws them all. A change made
 * elsewhere, such as by key M, arrives the same way.
 */
#include "ui/sound/SoundRow.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/kit/AutoToggles.h"
#include "ui/sound/SoundBoard.h"

namespace idle::ui {

SoundRow::SoundRow(SoundBoard& board, Scaler& scaler, QWidget* parent)
    : QWidget(parent), board_(board) {
  setObjectName(QStringLiteral("SoundRow"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  v->addLayout(row);
  row->addWidget(make_label(scaler, this, QStringLiteral("音效:"), 40, {1, 1, 1}, true));
  on_ = new ToggleButton(QStringLiteral("开"), {1, 1, 1}, 36, scaler, this);
  on_->setObjectName(QStringLiteral("Btn_SoundOn"));
  on_->setToolTip(QStringLiteral("打开音效（M 键开关）"));
  off_ = new ToggleButton(QStringLiteral("关"), {1, 1, 1}, 36, scaler, this);
  off_->setObjectName(QStringLiteral("Btn_SoundOff"));
  off_->setToolTip(QStringLiteral("关闭音效（M 键开关）"));
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("Slider_Volume"));
  slider_->setRange(0, 100);
  slider_->setPageStep(10);
  // Without focus the slider takes no key presses; it is moved by mouse.
  slider_->setFocusPolicy(Qt::NoFocus);
  slider_->setToolTip(QStringLiteral("音量"));
  value_ = make_label(scaler, this, QString(), 36, {1, 1, 1});
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(on_);
  row->addWidget(off_);
  row->addWidget(slider_, 1);
  row->addWidget(value_);

  auto* row2 = new QHBoxLayout;
  v->addLayout(row2);
  background_ = new ToggleButton(QStringLiteral("后台静音"), {1, 1, 1}, 36, scaler, this);
  background_->setObjectName(QStringLiteral("Btn_BackgroundMute"));
  background_->setToolTip(QStringLiteral("窗口最小化或隐藏时不播放音效"));
  row2->addWidget(background_);
  row2->addWidget(
      make_label(scaler, this, QStringLiteral("M 键：静音 / 取消静音"), 32, {0.6, 0.6, 0.6}), 1,
      Qt::AlignRight | Qt::AlignVCenter);

  // A click on the chosen toggle would switch it off: the row always shows the setting.
  connect(on_, &QPushButton::clicked, this, [this] { board_.set_enabled(true); });
  connect(off_, &QPushButton::clicked, this, [this] { board_.set_enabled(false); });
  // Inverts the stored setting, not the button's own state, which the click may already have
  // changed.
  connect(background_, &QPushButton::clicked, this,
          [this] { board_.set_background_mute(!board_.preferences().background_mute()); });
  // Each new value while dragging goes straight to the board, so the volume follows the handle and
  // is saved at every step.
  connect(slider_, &QSlider::valueChanged, this, [this](int value) { board_.set_volume(value); });
  connect(&board_, &SoundBoard::preferences_changed, this, [this] { refresh(); });

  scaler.on_scale([this, v, row, row2](double s) {
    v->setSpacing(int(16 * s));
    row->setSpacing(int(14 * s));
    row2->setSpacing(int(14 * s));
    value_->setMinimumWidth(int(70 * s));
    restyle_slider(s);
  });
  // No signal has come yet, so the first state is filled in by hand.
  refresh();
}

// The board emits even when a setter changed nothing, so this also puts back a toggle that the
// click itself had flipped.
void SoundRow::refresh() {
  const SoundPreferences& p = board_.preferences();
  on_->set_on(p.enabled());
  off_->set_on(!p.enabled());
  background_->set_on(p.background_mute());
  {
    // Without the blocker, setValue() would emit valueChanged and send the volume back to the
    // board, which would call refresh() again from within itself.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(p.volume());
  }
  set_text(value_, QString::number(p.volume()));
}

// The handle stays round at any scale: its height is the groove plus the margin on both sides. At
// 0.5 that is 6 + 2 × 7 = 20, equal to its width, with radius 10. The lower bounds keep this for
// tiny scales: 2 + 2 × 2 = 6, width 6, radius 3.
void SoundRow::restyle_slider(double s) {
  slider_->setStyleSheet(
      QStringLiteral(
          "QSlider { min-height: %1px; }"
          "QSlider::groove:horizontal { height: %2px; background: rgb(60,64,90); "
          "border-radius: %3px; }"
          "QSlider::sub-page:horizontal { background: rgb(255,214,0); border-radius: %3px; }"
          "QSlider::sub-page:horizontal:disabled { background: rgb(110,110,120); }"
          "QSlider::handle:horizontal { width: %4px; margin: -%5px 0; "
          "background: white; border-radius: %6px; }")
          .arg(int(70 * s))
          .arg(std::max(2, int(12 * s)))
          .arg(std::max(1, int(6 * s)))
          .arg(std::max(6, int(40 * s)))
          .arg(std::max(2, int(14 * s)))
          .arg(std::max(3, int(20 * s))));
}

}  // namespace idle::ui
