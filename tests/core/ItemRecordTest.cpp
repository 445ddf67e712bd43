// The open record: defaults for missing keys, tolerance of wrong kinds, unknown keys kept.
#include <gtest/gtest.h>

#include "core/items/ItemRecord.h"

using namespace idle;

TEST(ItemRecord, MissingAndMistypedKeysReadAsDefaults) {
  ItemRecord r(Json::parse(R"({"name":"强化石","count":"lots","equipped":1,"level":7.9})"));
  EXPECT_EQ(r.name(), "强化石");
  EXPECT_EQ(r.count(), 1);  // not a number: counts as 1
  EXPECT_FALSE(r.equipped());
  EXPECT_EQ(r.level(), 7);  // reals truncate
  EXPECT_EQ(r.quality(), "");
  EXPECT_EQ(ItemRecord(Json::parse(R"({"count":1e300})")).count(), INT64_MAX);
  EXPECT_TRUE(ItemRecord(Json::array({1, 2})).empty());
  // A negative enhancement level would price the next step at 0 stones or less.
  EXPECT_EQ(ItemRecord(Json::parse(R"({"enhance_level":-5})")).enhance_level(), 0);
}

TEST(ItemRecord, UnknownKeysAndAffixExtrasSurviveARoundTrip) {
  const char* text =
      R"({"name":"武器","type":"武器","mystery":{"a":[1,2]},"affixes":[{"attr":"hit","display":"命中","value":2,"is_percent":true,"base_value":2},5]})";
  ItemRecord r(Json::parse(text));
  r.set_count(3);
  EXPECT_EQ(r.json().at("mystery"), Json::parse(R"({"a":[1,2]})"));
  const auto a = r.affixes();
  ASSERT_EQ(a.size(), 1u);  // the stray number is skipped
  EXPECT_EQ(a[0].base_value, 2);
  EXPECT_TRUE(r.is_equipment());
  ItemRecord copy(Json::parse(r.json().dump()));
  EXPECT_EQ(copy, r);
}
