#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Numbers.h"
#include "platform/Rng.h"
#include "platform/Text.h"

namespace idle {
namespace {

TEST(Numbers, TruncateAndRoundTable) {
  struct Case {
    double v;
    std::int64_t trunc, round;
  } cases[] = {
      {-2.5, -2, -3}, {2.5, 2, 3},    {3.5999, 3, 4},   {17.5, 17, 18},    {0.49, 0, 0},
      {-0.5, 0, -1},  {1e-300, 0, 0}, {99.99, 99, 100}, {-17.5, -17, -18}, {4.0, 4, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trunc_int(c.v), c.trunc) << c.v;
    EXPECT_EQ(round_half_away(c.v), c.round) << c.v;
  }
}

TEST(Numbers, HostileRealsSaturateInsteadOfMisbehaving) {
  const auto kMax = std::numeric_limits<std::int64_t>::max();
  const auto kMin = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(trunc_int(std::nan("")), 0);
  EXPECT_EQ(trunc_int(HUGE_VAL), kMax);
  EXPECT_EQ(trunc_int(-HUGE_VAL), kMin);
  EXPECT_EQ(trunc_int(1e19), kMax);
  EXPECT_EQ(round_half_away(-1e300), kMin);
  EXPECT_EQ(sat_add(kMax, 5), kMax);
  EXPECT_EQ(sat_add(kMin, -5), kMin);
  EXPECT_EQ(sat_mul(kMax / 2, 3), kMax);
  EXPECT_EQ(sat_mul(kMax / 2, -3), kMin);
  EXPECT_EQ(sat_add(40, 2), 42);
}

TEST(Numbers, BatchRoundingStaysWithinFloorAndOneMore) {
  ScriptedRng rng;
  rng.push_reals({0.0, 0.29, 0.3, 0.999, 0.5});
  EXPECT_EQ(batch_round(2.3, rng), 3);  // 0.0 < 0.3
  EXPECT_EQ(batch_round(2.3, rng), 3);  // 0.29 < 0.3
  EXPECT_EQ(batch_round(2.3, rng), 2);  // 0.3 is not below 0.3
  EXPECT_EQ(batch_round(7.0, rng), 7);  // a whole value never rounds up
  EXPECT_EQ(batch_round(-1.5, rng), 0);
  EXPECT_EQ(rng.reals_drawn(), 5u);  // every call draws exactly one real

  SeededRng seeded(7);
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t v = batch_round(12.25, seeded);
    EXPECT_TRUE(v == 12 || v == 13) << v;
  }
}

TEST(Numbers, DecimalTexts) {
  EXPECT_EQ(shortest_decimal(1.1), "1.1");
  EXPECT_EQ(shortest_decimal(2.0), "2");
  EXPECT_EQ(shortest_decimal(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(shortest_decimal(0.3), "0.3");
  EXPECT_EQ(shortest_decimal(-0.0), "0");
  EXPECT_EQ(fixed_decimals(12.0, 1), "12.0");
  EXPECT_EQ(fixed_decimals(1.0, 2), "1.00");
  EXPECT_EQ(fixed_decimals(2.345, 0), "2");
  EXPECT_EQ(fixed_decimals(-0.01, 1), "0.0");
}

TEST(Rng, ChanceAndProbabilityFollowTheStrictBelowRule) {
  ScriptedRng rng;
  rng.push_reals({0.899, 0.9, 0.0, 0.999999, 0.25, 0.25});
  EXPECT_TRUE(rng.chance(90));   // 89.9 < 90
  EXPECT_FALSE(rng.chance(90));  // 90 is not below 90
  EXPECT_FALSE(rng.chance(0));   // 0 never succeeds
  EXPECT_TRUE(rng.chance(100));  // 100 always does
  EXPECT_FALSE(rng.probability(0.25));
  EXPECT_TRUE(rng.probability(0.2500001));
}

TEST(Rng, ScriptedValuesComeFirstThenTheSeededFallback) {
  ScriptedRng rng(42);
  rng.push_real(0.75);
  rng.push_int(5);
  EXPECT_EQ(rng.next_real(), 0.75);
  EXPECT_EQ(rng.range(0, 9), 5);
  SeededRng same(42);
  EXPECT_EQ(rng.next_real(), same.next_real());
  EXPECT_EQ(rng.range(1, 6), same.range(1, 6));
}

TEST(Rng, SeededSourceIsRepeatableAndInRange) {
  SeededRng a(123), b(123);
  for (int i = 0; i < 2000; ++i) {
    const double r = a.next_real();
    ASSERT_EQ(r, b.next_real());
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    const std::int64_t v = a.range(100000, 999999);
    ASSERT_EQ(v, b.range(100000, 999999));
    ASSERT_GE(v, 100000);
    ASSERT_LE(v, 999999);
  }
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_EQ(a.choice(0), 0);
}

TEST(Text, CodePointLength) {
  EXPECT_EQ(utf8_length("勇者"), 2u);
  EXPECT_EQ(utf8_length("⚙️"), 2u);  // gear + variation selector
  EXPECT_EQ(utf8_length("🐾"), 1u);
  EXPECT_EQ(utf8_length("一二三四五六七八"), 8u);
  EXPECT_EQ(utf8_length("Hero勇者1"), 7u);
  EXPECT_EQ(utf8_length("\xE4\xB8"), 2u);  // a cut sequence counts byte by byte
  EXPECT_EQ(utf8_length(""), 0u);
}

TEST(Text, Validity) {
  EXPECT_TRUE(utf8_valid("勇者 🐾"));
  EXPECT_FALSE(utf8_valid("\xC0\xAF"));          // overlong
  EXPECT_FALSE(utf8_valid("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(utf8_valid("\xF4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_FALSE(utf8_valid("\xE4\xB8"));          // cut short
}

TEST(Text, TrimBlanks) {
  EXPECT_EQ(trim_blanks("  勇者  "), "勇者");
  EXPECT_EQ(trim_blanks("\t\n勇 者\r"), "勇 者");
  EXPECT_EQ(trim_blanks("\xE3\x80\x80名字\xE3\x80\x80"), "名字");  // full-width spaces
  EXPECT_EQ(trim_blanks("   "), "");
  EXPECT_EQ(trim_blanks(""), "");
  EXPECT_EQ(trim_blanks("a"), "a");
}

TEST(Text, TrimBlanksTakesEveryUnicodeBlankAndInvisibleCharacter) {
  EXPECT_EQ(trim_blanks("\u2003\u200B勇者\u2028\uFEFF"), "勇者");
  EXPECT_EQ(trim_blanks("\u00A0\u2060\u180E"), "");
  EXPECT_EQ(trim_blanks("⚙️"), "⚙️");  // the variation selector stays with its gear
  EXPECT_EQ(trim_blanks(" 勇 者 "), "勇 者");  // blanks inside stay
}

TEST(Text, GraphemeClusters) {
  const struct {
    const char* text;
    std::size_t count;
    const char* first_two;
  } cases[] = {
      {"勇者", 2, "勇者"},
      {"👨‍👩‍👧‍👦🐾x", 3, "👨‍👩‍👧‍👦🐾"},
      {"🇨🇳🇯🇵🇰🇷", 3, "🇨🇳🇯🇵"},
      {"e\u0301a", 2, "e\u0301a"},
      {"⚙️⚙️⚙️", 3, "⚙️⚙️"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(grapheme_count(c.text), c.count) << c.text;
    EXPECT_EQ(grapheme_prefix(c.text, 2), c.first_two) << c.text;
  }
  EXPECT_EQ(grapheme_prefix("abc", 10), "abc");
}

TEST(Text, ControlAndBidiCharacters) {
  for (const char* bad : {"a\nb", "a\tb", "\x7F", "\xC2\x85", "a\u2028", "a\u2029", "\u202E",
                          "\u202A", "\u2066", "\u200F"})
    EXPECT_TRUE(has_control_or_bidi(bad)) << bad;
  for (const char* fine : {"勇者", "👨‍👩‍👧‍👦", "a b", "⚙️", ""})
    EXPECT_FALSE(has_control_or_bidi(fine)) << fine;
}

}  // namespace
}  // namespace idle
