// The automation toggles of the status bar: "自动挑战", "分解", "转生" and, after the label
// "分解品级:", one toggle per quality in its colour. A toggle that is on has a green frame,
// one that is off a grey frame. Clicks go to the main screen's handlers; restoring the
// saved states sets them without counting as clicks.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "ui/kit/UiKit.h"

namespace idle::ui {

class ToggleButton : public QPushButton {
  Q_OBJECT
 public:
  ToggleButton(const QString& text, const Color& text_color, int logical_px, Scaler& scaler,
               QWidget* parent);
  // Sets the state without running the click handlers.
  void set_on(bool on);
  bool is_on() const { return isChecked(); }

 private:
  void restyle();
  Color text_color_;
  double scale_ = 1.0;
};

class AutoToggles : public QWidget {
  Q_OBJECT
 public:
  explicit AutoToggles(Scaler& scaler, QWidget* parent);

  ToggleButton* auto_toggle() const { return auto_; }
  ToggleButton* decompose_toggle() const { return decompose_; }
  ToggleButton* rebirth_toggle() const { return rebirth_; }
  ToggleButton* quality_toggle(int i) const { return qualities_[i]; }

  // The player's clicks, with the new state.
  std::function<void(bool)> on_auto;
  std::function<void(bool)> on_decompose;
  std::function<void(bool)> on_rebirth;
  std::function<void(const std::string&, ToggleButton*)> on_quality;

 private:
  ToggleButton* auto_;
  ToggleButton* decompose_;
  ToggleButton* rebirth_;
  QLabel* quality_label_;
  std::array<ToggleButton*, 6> qualities_{};
};

}  // namespace idle::ui
