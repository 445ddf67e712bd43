// What of the sounds asked for in one frame is heard, so that a fast fight never becomes
// noise: one effect of each kind at a time (a kind still playing is not started again),
// at most MAX_PER_SECOND starts in any second, and the rarest first. Only rare moments
// may take the last start of a second, so a fight and its level-ups never crowd them
// out; the fight's own sounds (hits, crits, dodges, kills) take at most
// MAX_FIGHT_PER_SECOND. A moment of its own in a frame (a level-up, a drop, the boss…)
// silences that frame's fight sounds, which would only blur it.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "ui/sound/SoundKind.h"

namespace idle::ui {

class SoundLimiter {
 public:
  static constexpr int MAX_PER_SECOND = 4;
  static constexpr int MAX_FIGHT_PER_SECOND = 2;

  // How long each kind plays, in seconds (0: it has no effect and never plays).
  explicit SoundLimiter(const std::array<double, SOUND_KIND_COUNT>& seconds);

  // Asked for during the frame; several asks for one kind count once.
  void request(SoundKind kind) { asked_[std::size_t(sound_index(kind))] = true; }
  // The frame is over at `now` (seconds): the kinds to start, rarest first. The rest of
  // the frame's asks are dropped, never kept for later.
  std::vector<SoundKind> take(double now);
  // Drops the asks of this frame (sound off, window hidden) without starting anything.
  void drop_requests() { asked_.fill(false); }
  // Everything stopped: no kind counts as playing any more.
  void stopped() { busy_until_.fill(-1.0); }

 private:
  std::array<double, SOUND_KIND_COUNT> seconds_;
  std::array<bool, SOUND_KIND_COUNT> asked_{};
  std::array<double, SOUND_KIND_COUNT> busy_until_;
  struct Start {
    double time;
    SoundTier tier;
  };
  std::deque<Start> recent_;  // the starts of the last second
};

}  // namespace idle::ui
