/*
 * Values are read once at construction and then served from memory; a setter touches the file only
 * when the value really changes.
 */
#include "ui/sound/SoundPreferences.h"

#include <QSettings>

#include <algorithm>

namespace idle::ui {

namespace {
const QString ENABLED = QStringLiteral("sound/enabled");
const QString VOLUME = QStringLiteral("sound/volume");
const QString BACKGROUND_MUTE = QStringLiteral("sound/background_mute");

// Only the words true and false count, in any case and with spaces around them; a missing key or
// other text gives the fallback.
bool read_flag(const QSettings& s, const QString& key, bool fallback) {
  const QString v = s.value(key).toString().trimmed().toLower();
  if (v == QLatin1String("true")) return true;
  if (v == QLatin1String("false")) return false;
  return fallback;
}
}  // namespace

SoundPreferences::SoundPreferences(QString file) : file_(std::move(file)) {
  if (file_.isEmpty()) return;
  const QSettings s(file_, QSettings::IniFormat);
  enabled_ = read_flag(s, ENABLED, enabled_);
  background_mute_ = read_flag(s, BACKGROUND_MUTE, background_mute_);
  bool ok = false;
  const int v = s.value(VOLUME).toInt(&ok);
  // A stored 250 becomes 100; text that is no number leaves the default 60.
  if (ok) volume_ = std::clamp(v, 0, 100);
}

void SoundPreferences::set_enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  write();
}

void SoundPreferences::set_volume(int volume) {
  // Clamped before the comparison, so 120 at volume 100 writes nothing.
  volume = std::clamp(volume, 0, 100);
  if (volume == volume_) return;
  volume_ = volume;
  write();
}

void SoundPreferences::set_background_mute(bool on) {
  if (on == background_mute_) return;
  background_mute_ = on;
  write();
}

void SoundPreferences::write() const {
  if (file_.isEmpty()) return;
  QSettings s(file_, QSettings::IniFormat);
  s.setValue(ENABLED, enabled_);
  s.setValue(VOLUME, volume_);
  s.setValue(BACKGROUND_MUTE, background_mute_);
  // Puts the values in the file now instead of leaving it to a later moment.
  s.sync();
}

}  // namespace idle::ui
