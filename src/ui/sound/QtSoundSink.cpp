#include "ui/sound/QtSoundSink.h"

#include <algorithm>

#include <QAudio>
#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace idle::ui {

QtSoundSink::QtSoundSink(const SoundLibrary& library) : home_(new QObject) {
  thread_.setObjectName(QStringLiteral("sound"));
  home_->moveToThread(&thread_);
  thread_.start();
  std::array<QString, SOUND_KIND_COUNT> paths;
  for (const SoundInfo& info : SOUNDS)
    if (library.has(info.kind))
      paths[std::size_t(sound_index(info.kind))] = library.path(info.kind);
  QMetaObject::invokeMethod(home_, [this, paths] {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (paths[i].isEmpty()) continue;
      effects_[i] = new QSoundEffect(home_);
      effects_[i]->setSource(QUrl::fromLocalFile(paths[i]));
    }
  });
}

QtSoundSink::~QtSoundSink() {
  // The effects go on their own thread, after whatever was posted before. Qt's sample
  // cache, torn down at exit, deadlocks with its loader thread if a file is still being
  // decoded then (a game closed right after it opened): let the loads end first.
  QMetaObject::invokeMethod(
      home_,
      [this] {
        QElapsedTimer waited;
        waited.start();
        while (still_loading() && waited.elapsed() < LOAD_WAIT_MS)
          QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        delete home_;
      },
      Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
}

bool QtSoundSink::still_loading() const {
  return std::any_of(effects_.begin(), effects_.end(), [](const QSoundEffect* effect) {
    return effect && effect->status() == QSoundEffect::Loading;
  });
}

bool QtSoundSink::device_available() { return !QMediaDevices::audioOutputs().isEmpty(); }

void QtSoundSink::play(SoundKind kind, double volume) {
  // The slider moves in steps of loudness as the ear hears them, not of amplitude.
  const auto linear = float(
      QAudio::convertVolume(volume, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale));
  const auto i = std::size_t(sound_index(kind));
  QMetaObject::invokeMethod(home_, [this, i, linear] {
    QSoundEffect* effect = effects_[i];
    if (!effect) return;
    if (effect->volume() != linear) effect->setVolume(linear);
    effect->play();
  });
}

void QtSoundSink::stop_all() {
  QMetaObject::invokeMethod(home_, [this] {
    for (QSoundEffect* effect : effects_)
      if (effect && effect->isPlaying()) effect->stop();
  });
}

}  // namespace idle::ui
