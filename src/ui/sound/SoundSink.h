// Where the effects go: the speakers (QtSoundSink), nowhere (no audio device), or a test's
// recording. The board decides what plays and when; a sink only plays it.
#pragma once

#include "ui/sound/SoundKind.h"

namespace idle::ui {

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // Starts one effect at `volume` (0 to 1, as the slider's share of full loudness).
  virtual void play(SoundKind kind, double volume) = 0;
  // Stops whatever is playing (sound switched off, the window hidden).
  virtual void stop_all() = 0;
};

// No audio device: everything is dropped at once, nothing waits.
class SilentSink final : public SoundSink {
 public:
  void play(SoundKind, double) override {}
  void stop_all() override {}
};

}  // namespace idle::ui
