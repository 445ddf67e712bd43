// The speakers, through Qt Multimedia: one QSoundEffect per effect, loaded when the sink
// is made (Qt reads the files off the game's thread) and started from the frame.
#pragma once

#include <QSoundEffect>

#include <array>
#include <memory>

#include "ui/sound/SoundLibrary.h"
#include "ui/sound/SoundSink.h"

namespace idle::ui {

class QtSoundSink final : public SoundSink {
 public:
  explicit QtSoundSink(const SoundLibrary& library);
  ~QtSoundSink() override;

  void play(SoundKind kind, double volume) override;
  void stop_all() override;

  // Whether the system has an audio output at all (asks Qt Multimedia once: a few
  // milliseconds when no sound server answers).
  static bool device_available();

 private:
  std::array<std::unique_ptr<QSoundEffect>, SOUND_KIND_COUNT> effects_;
};

}  // namespace idle::ui
