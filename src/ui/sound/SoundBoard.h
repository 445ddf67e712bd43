// The game's sound: it listens to the core's notifications (the core knows nothing of
// sound), turns them into effects, keeps them few (SoundLimiter) and plays them through a
// sink at the player's volume, once per frame. Silent while "音效" is off, while the window
// is minimised or hidden with "后台静音" on, before the main screen exists (the replay of
// the time away included), and on a machine without an audio device.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

#include "core/battle/FightState.h"
#include "platform/Signal.h"
#include "ui/sound/SoundKind.h"
#include "ui/sound/SoundLibrary.h"
#include "ui/sound/SoundLimiter.h"
#include "ui/sound/SoundPreferences.h"
#include "ui/sound/SoundSink.h"

class QAbstractButton;
class QWidget;

namespace idle {
class Game;
}

namespace idle::ui {

class SoundBoard : public QObject {
  Q_OBJECT
 public:
  // The preferences live in settings.ini in the game's save folder; `window` is the game
  // window, whose buttons click and whose state "后台静音" follows.
  SoundBoard(Game& game, QWidget& window);
  ~SoundBoard() override;

  // The board of the window `w` belongs to, or null.
  static SoundBoard* of(const QWidget* w);

  // From the main screen's start on, the game's events are heard.
  void set_active(bool on) { active_ = on; }
  // One frame is over: start what it asked for (at the game's timer time).
  void on_frame();
  // The same at `now` seconds (tests pass their own time).
  void flush(double now);

  // A sound the game asks for now (the notifications call it; so do tests).
  void request(SoundKind kind);

  const SoundPreferences& preferences() const { return prefs_; }
  void set_enabled(bool on);
  void set_volume(int volume);
  void set_background_mute(bool on);
  // Key M: "音效" on or off, with a toast that says which.
  void toggle_mute();
  // Silent without touching the preferences (the frame figures compare on and off).
  void set_suspended(bool on) { suspended_ = on; }
  // Whatever is asked for now would be heard.
  bool audible() const;

  const SoundLibrary& library() const { return library_; }
  // Replaces the sink (a test's recording); the board owns it.
  void set_sink(std::unique_ptr<SoundSink> sink);
  // "none" without an audio device (or offscreen), else "Qt Multimedia".
  const char* output_name() const { return output_; }

 Q_SIGNALS:
  // A preference changed (the settings row follows key M).
  void preferences_changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void connect_game();
  void hook_button(QAbstractButton* button);
  void stop_all();

  Game& game_;
  QWidget& window_;
  SoundPreferences prefs_;
  SoundLibrary library_;
  SoundLimiter limiter_;
  std::unique_ptr<SoundSink> sink_;
  const char* output_ = "none";
  bool active_ = false;
  bool suspended_ = false;
  bool was_audible_ = false;
  FightPhase last_phase_ = FightPhase::idle;
  std::vector<ScopedConnection> connections_;
};

}  // namespace idle::ui
