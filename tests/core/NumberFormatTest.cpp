// Writing figures: exactly, or with 万/亿 units; the setting survives a save round trip.
#include <gtest/gtest.h>

#include <limits>

#include "HeroSetup.h"
#include "TestGame.h"
#include "core/feedback/NumberFormat.h"

namespace idle::test {
namespace {

TEST(NumberFormat, CompactFiguresKeepTwoDecimalsCutTowardZero) {
  struct Row {
    std::int64_t n;
    const char* full;
    const char* compact;
  };
  // Units step by 10,000: 万, 亿, 万亿, 亿亿. Extra digits are cut, not rounded: 99,995 is 9.9995万 and
  // shows as 9.99万. Negative figures are cut toward zero as well, so -12,345 gives -1.23万 and not
  // -1.24万. The smallest int64 has no positive counterpart in its type, so a formatter that simply
  // negates its input would fail on the last row.
  const Row rows[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {9'999, "9999", "9999"},
      {10'000, "10000", "1.00万"},
      {12'345, "12345", "1.23万"},
      {99'995, "99995", "9.99万"},  // never shown larger than it is
      {99'999'999, "99999999", "9999.99万"},
      {100'000'000, "100000000", "1.00亿"},
      {123'456'789, "123456789", "1.23亿"},
      {1'000'000'000'000, "1000000000000", "1.00万亿"},
      {9'007'199'254'740'992, "9007199254740992", "9007.19万亿"},  // 2^53
      {-5, "-5", "-5"},
      {-12'345, "-12345", "-1.23万"},
      {-123'456'789, "-123456789", "-1.23亿"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807", "922.33亿亿"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808", "-922.33亿亿"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(format_number(r.n, NumberStyle::full), r.full) << r.n;
    EXPECT_EQ(format_number(r.n, NumberStyle::wan_yi), r.compact) << r.n;
  }
}

TEST(NumberFormat, TheSettingIsSavedAndAnUnknownValueReadsAsFull) {
  TestGame tg;
  EXPECT_EQ(tg->display.number_style(), NumberStyle::full);
  // The file holds the style as a word, so these words must stay the same for existing saves to
  // load.
  EXPECT_EQ(tg->save.collect_state()["number_format"], "full");
  int changes = 0;
  auto c = tg->display.changed.connect([&] { ++changes; });
  tg->display.set_number_style(NumberStyle::wan_yi);
  tg->display.set_number_style(NumberStyle::wan_yi);
  EXPECT_EQ(changes, 1);  // only a change is announced
  const ordered_json saved = tg->save.collect_state();
  EXPECT_EQ(saved["number_format"], "wan_yi");

  TestGame loaded;
  loaded->save.apply_state(saved);
  EXPECT_EQ(loaded->display.number_style(), NumberStyle::wan_yi);
  EXPECT_EQ(loaded->num(12'345), "1.23万");
  // The game is still on wan_yi when the first bad value is loaded, so an unknown value sets the
  // style to full and does not keep the current one. A wrong type, or null, is treated like an
  // unknown word.
  for (const ordered_json& bad : {ordered_json("万/亿"), ordered_json(3), ordered_json(nullptr)}) {
    ordered_json d = saved;
    d["number_format"] = bad;
    loaded->save.apply_state(d);
    EXPECT_EQ(loaded->display.number_style(), NumberStyle::full) << bad.dump();
  }
}

TEST(NumberFormat, GameTextsWriteTheirFiguresInTheChosenStyle) {
  TestGame tg;
  tg->display.set_number_style(NumberStyle::wan_yi);
  tg->start();
  tg.run_frames(1);
  tg->monster.spawn(5000, false);
  // Setting HP to 0 directly spares the fight; the next frame finds the foe dead and posts the
  // reward.
  FoeSetup(tg->monster).hp = 0;
  tg.run_frames(1);
  // Level 5000 gives 25,000 raw experience at the rate of 100 %.
  EXPECT_NE(tg.find_posted("获得经验 +2.50万"), nullptr)
      << ::testing::PrintToString(tg.posted_texts());
}

}  // namespace
}  // namespace idle::test
