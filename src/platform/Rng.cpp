#include "platform/Rng.h"

namespace idle {

std::int64_t Rng::range(std::int64_t a, std::int64_t b) {
  if (b <= a) return a;
  const std::uint64_t span = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1;
  // Rejection sampling over 64 random bits keeps every value equally likely: a draw at or
  // above the largest multiple of span is drawn again. That multiple is above
  // 2^64 - 1 - span, so a draw at or below that is taken without working the multiple out.
  constexpr std::uint64_t all = ~std::uint64_t{0};
  for (;;) {
    const std::uint64_t r = (static_cast<std::uint64_t>(next_u32()) << 32) | next_u32();
    if (span == 0) return static_cast<std::int64_t>(r);
    if (r <= all - span || r < (all / span) * span)
      return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + r % span);
  }
}

double ScriptedRng::next_real() {
  ++reals_drawn_;
  if (reals_.empty()) return fallback_.next_real();
  const double r = reals_.front();
  reals_.pop_front();
  return r;
}

std::int64_t ScriptedRng::range(std::int64_t a, std::int64_t b) {
  ++ints_drawn_;
  if (ints_.empty()) return fallback_.range(a, b);
  const std::int64_t v = ints_.front();
  ints_.pop_front();
  return v;
}

}  // namespace idle
