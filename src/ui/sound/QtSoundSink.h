// The speakers, through Qt Multimedia: one QSoundEffect per effect, living on a thread of
// its own. Starting an effect costs the sound server a round trip (about half a
// millisecond, several for the first): the frame only posts the request and goes on.
#pragma once

#include <QThread>

#include <array>

#include "ui/sound/SoundLibrary.h"
#include "ui/sound/SoundSink.h"

class QSoundEffect;

namespace idle::ui {

class QtSoundSink final : public SoundSink {
 public:
  // Loads every effect of `library` on the sound thread.
  explicit QtSoundSink(const SoundLibrary& library);
  ~QtSoundSink() override;

  void play(SoundKind kind, double volume) override;
  void stop_all() override;

  // Whether the system has an audio output at all (asks Qt Multimedia once: a few
  // milliseconds when no sound server answers).
  static bool device_available();

 private:
  static constexpr int LOAD_WAIT_MS = 3000;
  bool still_loading() const;  // on thread_

  QThread thread_;
  QObject* home_;  // lives on thread_; parent of the effects
  // Touched only on thread_.
  std::array<QSoundEffect*, SOUND_KIND_COUNT> effects_{};
};

}  // namespace idle::ui
