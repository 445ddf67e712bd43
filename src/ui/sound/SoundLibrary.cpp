/*
 * Each file is read whole only to learn its length; the samples are not kept. A length of 0 stands
 * for every failure, and has() and the limiter both rest on that.
 */
#include "ui/sound/SoundLibrary.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstring>

#include "ui/kit/Pictures.h"

namespace idle::ui {

namespace {

std::uint32_t u32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }
std::uint16_t u16(const char* p) { return qFromLittleEndian<std::uint16_t>(p); }

}  // namespace

QString SoundLibrary::default_folder() { return asset_path("assets/sounds"); }

SoundLibrary::SoundLibrary(const QString& folder) : folder_(folder) {
  for (const SoundInfo& info : SOUNDS) {
    QFile file(path(info.kind));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const double s = wav_seconds(file.readAll());
    seconds_[std::size_t(sound_index(info.kind))] = s;
    if (s > 0.0) ++loaded_;
  }
}

QString SoundLibrary::path(SoundKind kind) const {
  return QDir(folder_).filePath(
      QString::fromLatin1(sound_info(kind).file.data(), qsizetype(sound_info(kind).file.size())));
}

// Walks the chunks until "data" and divides its size by the byte rate: 44100 bytes at 88200 bytes
// a second give 0.5.
double SoundLibrary::wav_seconds(const QByteArray& bytes) {
  // RIFF, then chunks: "fmt " says what the samples are, "data" holds them.
  const char* b = bytes.constData();
  const qsizetype n = bytes.size();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return 0.0;
  std::uint32_t byte_rate = 0;
  bool pcm16 = false;
  for (qsizetype at = 12; at + 8 <= n;) {
    const std::uint32_t size = u32(b + at + 4);
    const qsizetype body = at + 8;
    if (std::memcmp(b + at, "fmt ", 4) == 0 && size >= 16 && body + 16 <= n) {
      // Offsets in "fmt ": format tag at 0 (1 is PCM), channels at 2, byte rate at 8, bits per
      // sample at 14.
      pcm16 = u16(b + body) == 1 && u16(b + body + 14) == 16 && u16(b + body + 2) >= 1;
      byte_rate = u32(b + body + 8);
    } else if (std::memcmp(b + at, "data", 4) == 0) {
      // "fmt " must have come before "data", and a data chunk that runs past the end of the file
      // counts as broken.
      if (!pcm16 || byte_rate == 0 || size == 0 || body + qsizetype(size) > n) return 0.0;
      return double(size) / double(byte_rate);
    }
    // A chunk of size 5 moves on by 8 + 5 + 1 = 14 bytes.
    at = body + qsizetype(size) + qsizetype(size & 1u);  // chunks are padded to even sizes
  }
  return 0.0;
}

}  // namespace idle::ui
