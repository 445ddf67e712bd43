// The settings screen's sound controls: "音效:" with 开 / 关 and the volume slider (0 to
// 100), and the "后台静音" toggle. Each change is saved at once (SoundPreferences).
#pragma once

#include <QLabel>
#include <QSlider>
#include <QWidget>

#include "ui/kit/UiKit.h"

namespace idle::ui {

class SoundBoard;
class ToggleButton;

class SoundRow : public QWidget {
  Q_OBJECT
 public:
  SoundRow(SoundBoard& board, Scaler& scaler, QWidget* parent);

  ToggleButton* on_button() const { return on_; }
  ToggleButton* off_button() const { return off_; }
  QSlider* volume_slider() const { return slider_; }
  QLabel* volume_label() const { return value_; }
  ToggleButton* background_button() const { return background_; }
  // Shows the preferences as they are.
  void refresh();

 private:
  void restyle_slider(double s);

  SoundBoard& board_;
  ToggleButton* on_;
  ToggleButton* off_;
  QSlider* slider_;
  QLabel* value_;
  ToggleButton* background_;
};

}  // namespace idle::ui
