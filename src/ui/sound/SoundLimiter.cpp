/*
 * take() walks the kinds in rank order and lets each asked one through only if it is free and the
 * last second has room, so earlier kinds use up the budget first.
 */
#include "ui/sound/SoundLimiter.h"

#include <algorithm>

namespace idle::ui {

SoundLimiter::SoundLimiter(const std::array<double, SOUND_KIND_COUNT>& seconds)
    : seconds_(seconds) {
  busy_until_.fill(-1.0);
}

std::vector<SoundKind> SoundLimiter::take(double now) {
  std::vector<SoundKind> out;
  while (!recent_.empty() && recent_.front().time <= now - 1.0) recent_.pop_front();
  int fights = int(std::count_if(recent_.begin(), recent_.end(),
                                 [](const Start& s) { return s.tier == SoundTier::fight; }));
  // A moment of its own (anything but the fight and a button) drowns the frame's fight.
  bool moment_heard = false;
  // The enum runs rarest first.
  for (const SoundInfo& info : SOUNDS) {
    const auto i = std::size_t(sound_index(info.kind));
    if (!asked_[i]) continue;
    // Cleared before the checks, so a refused ask is gone too.
    asked_[i] = false;
    if (seconds_[i] <= 0.0 || now < busy_until_[i]) continue;
    // With 3 starts in the last second, a level-up is refused (3 >= 3) while a gold drop still
    // starts (3 < 4).
    const int room = MAX_PER_SECOND - (info.tier == SoundTier::rare ? 0 : 1);
    if (int(recent_.size()) >= room) continue;
    if (info.tier == SoundTier::fight && (moment_heard || fights >= MAX_FIGHT_PER_SECOND)) continue;
    moment_heard =
        moment_heard || (info.tier != SoundTier::fight && info.kind != SoundKind::button);
    fights += info.tier == SoundTier::fight ? 1 : 0;
    busy_until_[i] = now + seconds_[i];
    recent_.push_back({now, info.tier});
    out.push_back(info.kind);
  }
  return out;
}

}  // namespace idle::ui
