#include "ui/sound/QtSoundSink.h"

#include <QAudio>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QUrl>

namespace idle::ui {

QtSoundSink::QtSoundSink(const SoundLibrary& library) {
  for (const SoundInfo& info : SOUNDS) {
    if (!library.has(info.kind)) continue;
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(library.path(info.kind)));
    effects_[std::size_t(sound_index(info.kind))] = std::move(effect);
  }
}

QtSoundSink::~QtSoundSink() = default;

bool QtSoundSink::device_available() { return !QMediaDevices::audioOutputs().isEmpty(); }

void QtSoundSink::play(SoundKind kind, double volume) {
  QSoundEffect* effect = effects_[std::size_t(sound_index(kind))].get();
  if (!effect) return;
  // The slider moves in steps of loudness as the ear hears them, not of amplitude.
  effect->setVolume(float(
      QAudio::convertVolume(volume, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale)));
  effect->play();
}

void QtSoundSink::stop_all() {
  for (auto& effect : effects_)
    if (effect && effect->isPlaying()) effect->stop();
}

}  // namespace idle::ui
