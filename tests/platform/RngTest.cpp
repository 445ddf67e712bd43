// The game's random source must draw what std::mt19937 draws: recorded runs and every
// seed a player has used depend on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/Rng.h"

namespace idle {
namespace {

TEST(Mt19937, DrawsWhatTheStandardEngineDraws) {
  // Several refills of the state, for seeds at both ends of the range and in between.
  for (const std::uint32_t seed : {0u, 1u, 5489u, 12345u, 0x9908b0dfu, 0xffffffffu}) {
    Mt19937 ours(seed);
    std::mt19937 standard(seed);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(ours(), standard()) << "seed " << seed << ", draw " << i;
  }
  // The documented check value: the 10,000th draw of a default-seeded engine.
  Mt19937 fresh;
  std::uint32_t last = 0;
  for (int i = 0; i < 10000; ++i) last = fresh();
  EXPECT_EQ(last, 4123659995u);
}

TEST(Rng, RangeKeepsItsDrawsAndBounds) {
  // range() draws two 32-bit numbers per try, and the same seed gives the same values
  // whatever the span: compared with the sampling written out in full.
  struct Case {
    std::int64_t a, b;
  };
  const Case cases[] = {{1, 3}, {0, 5}, {-7, 7}, {0, 999'999'999'999}, {5, 5}, {9, 2},
                        {INT64_MIN, INT64_MAX}};
  for (const Case c : cases) {
    SeededRng rng(77);
    std::mt19937 reference(77);
    for (int i = 0; i < 2000; ++i) {
      const std::int64_t v = rng.range(c.a, c.b);
      if (c.b <= c.a) {
        ASSERT_EQ(v, c.a);
        continue;
      }
      const std::uint64_t span = static_cast<std::uint64_t>(c.b) - static_cast<std::uint64_t>(c.a) + 1;
      std::uint64_t r;
      do {
        r = (static_cast<std::uint64_t>(reference()) << 32) | reference();
      } while (span != 0 && r >= (~std::uint64_t{0} / span) * span);
      const std::uint64_t expected = span == 0 ? r : static_cast<std::uint64_t>(c.a) + r % span;
      ASSERT_EQ(v, static_cast<std::int64_t>(expected)) << c.a << ".." << c.b << ", draw " << i;
      ASSERT_GE(v, c.a);
      ASSERT_LE(v, c.b);
    }
  }
}

}  // namespace
}  // namespace idle
