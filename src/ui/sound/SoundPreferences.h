// The player's sound preferences: "音效" on or off, the volume (0 to 100) and "后台静音"
// (silent while the window is minimised or hidden). They belong to the person, not to the
// game's progress: kept in settings.ini in the save folder, apart from save_data.json, so
// a restore or an import never changes them. Every change is written at once.
#pragma once

#include <QString>

namespace idle::ui {

class SoundPreferences {
 public:
  static constexpr int DEFAULT_VOLUME = 60;

  // Reads `file` (an INI file; missing keys and bad values take the defaults). An empty
  // path keeps the preferences in memory only.
  explicit SoundPreferences(QString file);

  bool enabled() const { return enabled_; }
  int volume() const { return volume_; }  // 0 to 100
  bool background_mute() const { return background_mute_; }

  void set_enabled(bool on);
  void set_volume(int volume);  // held within 0..100
  void set_background_mute(bool on);

  const QString& file() const { return file_; }

 private:
  void write() const;

  QString file_;
  bool enabled_ = true;
  int volume_ = DEFAULT_VOLUME;
  bool background_mute_ = true;
};

}  // namespace idle::ui
