// The effects on this machine: each WAV file under the asset folder's sounds/, read once
// at start-up and checked (16-bit PCM), with its length. A missing or broken file leaves
// its kind silent; the rest play.
#pragma once

#include <QString>

#include <array>

#include "ui/sound/SoundKind.h"

namespace idle::ui {

class SoundLibrary {
 public:
  // Reads every effect from `folder` (the one holding the WAV files).
  explicit SoundLibrary(const QString& folder);
  // The effects in the asset folder the pictures come from ("assets/sounds/").
  static QString default_folder();

  bool has(SoundKind kind) const { return seconds(kind) > 0.0; }
  // The effect's length in seconds; 0 when it did not load.
  double seconds(SoundKind kind) const { return seconds_[std::size_t(sound_index(kind))]; }
  QString path(SoundKind kind) const;
  int loaded() const { return loaded_; }
  int missing() const { return SOUND_KIND_COUNT - loaded_; }

  // The length of a 16-bit PCM WAV file's sound, or 0 when it is no such file.
  static double wav_seconds(const QByteArray& bytes);

 private:
  QString folder_;
  std::array<double, SOUND_KIND_COUNT> seconds_{};
  int loaded_ = 0;
};

}  // namespace idle::ui
