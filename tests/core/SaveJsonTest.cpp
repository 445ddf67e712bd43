// The guarded reader and the sorted writer of the save file's JSON.
#include <gtest/gtest.h>

#include <string>

#include "core/save/SaveJson.h"

namespace idle {
namespace {

// The keys go in out of order and must come out by code point: "Z" (0x5A) before "a" (0x61), and 白
// before 金 because U+767D is below U+91D1.
TEST(SaveJson, WriterSortsKeysByCodePointAtEveryDepth) {
  ordered_json v = ordered_json::object();
  v["b"] = 1;
  // The unsorted {"d","c"} sits in an array inside an object, so the sort has to pass through
  // arrays as well.
  v["a"] = ordered_json::object(
      {{"z", 1}, {"y", ordered_json::array({ordered_json::object({{"d", 1}, {"c", 2}})})}});
  v["金"] = true;  // U+91D1
  v["白"] = true;  // U+767D
  v["Z"] = 2.5;
  EXPECT_EQ(dump_sorted(v),
            R"({"Z":2.5,"a":{"y":[{"c":2,"d":1}],"z":1},"b":1,"白":true,"金":true})");
}

// Text order puts "pet_10" before "pet_2". The reader keeps file order, so walking the parsed
// object shows the order the writer chose. substr(4) drops "pet_" and leaves the number.
TEST(SaveJson, PetIdentitiesSortAsText) {
  ordered_json pets = ordered_json::object();
  for (int i = 1; i <= 12; ++i) pets["pet_" + std::to_string(i)] = i;
  const ParsedSave back = parse_save_text(dump_sorted(ordered_json{{"pets", pets}}));
  ASSERT_TRUE(back.ok);
  std::string order;
  for (const auto& [k, _] : back.value["pets"].items()) order += k.substr(4) + ",";
  EXPECT_EQ(order, "1,10,11,12,2,3,4,5,6,7,8,9,");
}

TEST(SaveJson, ReaderKeepsFileOrder) {
  const ParsedSave r = parse_save_text(R"({"b":1,"a":2,"c":{"z":1,"y":2}})");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value.begin().key(), "b");
  EXPECT_EQ(r.value["c"].begin().key(), "z");
}

// JSON has no literal for NaN or infinity, so both are written as null. Each stray byte becomes
// U+FFFD (EF BF BD), in keys as in values. The library's own dump throws on invalid UTF-8 by
// default, which would cost the player the whole save.
TEST(SaveJson, WriterNeverThrowsOnBrokenTextOrOddNumbers) {
  ordered_json v = ordered_json::object();
  v["name"] = std::string("ab\xFF\xFE");
  v["nan"] = std::nan("");
  v["inf"] = HUGE_VAL;
  v["\xC3"] = 1;
  EXPECT_EQ(dump_sorted(v),
            "{\"inf\":null,\"name\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD\",\"nan\":null,"
            "\"\xEF\xBF\xBD\":1}");
}

// One labelled input text. The text is a std::string, not a char pointer, so that it can hold NUL
// bytes. The soft-fault table uses the same pair for texts that must load.
struct Refused {
  const char* name;
  std::string text;
};

TEST(SaveJson, RefusesWhatIsNotAJsonObject) {
  // The two NUL cases pass an explicit length, as the constructor would otherwise stop at the
  // first NUL: 11 characters of JSON plus 3 NULs make 14. The 100000 open brackets must give an
  // error, not exhaust the stack.
  const Refused cases[] = {
      {"empty", ""},
      {"garbage", "hello"},
      {"array", "[1,2]"},
      {"number", "7"},
      {"truncated", R"({"level":5,"exp")"},
      {"nul tail", std::string("{\"level\":5}\0\0\0", 14)},
      {"nul inside", std::string("{\"level\":5\0}", 12)},
      {"NaN literal", R"({"level":NaN})"},
      {"unclosed deep", std::string(100000, '[')},
      {"trailing garbage", R"({"level":5}x)"},
      {"lone surrogate escape", R"({"n":"\ud800"})"},
  };
  for (const auto& c : cases) {
    const ParsedSave r = parse_save_text(c.text);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
  }
}

TEST(SaveJson, SoftFaultsSpoilOnlyTheirOwnValue) {
  // Each of these keeps the rest of the file: "keep" must survive.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // 1e400 lies beyond the largest double (about 1.8e308), and the 400 digits fit no integer type.
  // The deep value has its closing brackets, unlike the unclosed one above, so the text is well
  // formed and only "level" is lost.
  const Refused cases[] = {
      {"huge real", R"({"level":1e400,"keep":1})"},
      {"huge negative real", R"({"level":-1e400,"keep":1})"},
      {"400-digit integer", "{\"level\":" + std::string(400, '9') + ",\"keep\":1}"},
      {"deep nesting", "{\"level\":" + deep + ",\"keep\":1}"},
      {"broken utf-8 value", "{\"level\":\"\xFF\xC0\",\"keep\":1}"},
  };
  for (const auto& c : cases) {
    const ParsedSave r = parse_save_text(c.text);
    ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
    EXPECT_FALSE(r.value["level"].is_number()) << c.name;  // a wrong kind: the default
    EXPECT_EQ(r.value["keep"], 1) << c.name;
  }
}

TEST(SaveJson, BrokenKeyIsMendedAndNestingUpToTheCapIsKept) {
  const ParsedSave r = parse_save_text("{\"a\xFF\":1}");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value.begin().key(), "a\xEF\xBF\xBD");

  // MAX_SAVE_DEPTH levels including the root object are kept as they are.
  std::string ok =
      "{\"v\":" + std::string(MAX_SAVE_DEPTH - 1, '[') + std::string(MAX_SAVE_DEPTH - 1, ']') + "}";
  // The root object counts as one level, so MAX_SAVE_DEPTH - 1 arrays reach the cap exactly. The
  // second text has one array more.
  const ParsedSave kept = parse_save_text(ok);
  ASSERT_TRUE(kept.ok);
  EXPECT_TRUE(kept.value["v"].is_array());
  std::string over =
      "{\"v\":" + std::string(MAX_SAVE_DEPTH, '[') + std::string(MAX_SAVE_DEPTH, ']') + "}";
  const ParsedSave cut = parse_save_text(over);
  ASSERT_TRUE(cut.ok);
  // The innermost level beyond the cap became null.
  const ordered_json* p = &cut.value["v"];
  // Walks down to the last level kept. With a cap of 4, "v" is level 2, two steps reach level 4,
  // and its element [0] would be level 5, the one replaced by null.
  for (int i = 0; i < MAX_SAVE_DEPTH - 2; ++i) p = &(*p)[0];
  EXPECT_TRUE((*p)[0].is_null());
}

TEST(SaveJson, BracketsAndDigitsInsideStringsAreText) {
  // The escaped quote in "a" must not end the string early, and the escaped backslash in "b" must
  // not hide its closing quote. Either mistake would make the guard count brackets or judge 1e400
  // where there is only text.
  const ParsedSave r = parse_save_text(R"({"a":"[[[{{ 1e400 \" ]","b":"\\","c":"é"})");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["a"], "[[[{{ 1e400 \" ]");
  EXPECT_EQ(r.value["b"], "\\");
}

}  // namespace
}  // namespace idle

namespace idle {
namespace {

// The writer agrees byte for byte with the library's own sorted, compact output.
TEST(SaveJson, WriterMatchesTheLibrarysSortedOutput) {
  // Picked for where two writers could differ: 2.0 keeping its ".0", negative zero, exponents,
  // both ends of the 64-bit integers, a control character and an empty key.
  ordered_json v = ordered_json::parse(R"({"s":"quote \" back \\ nl \n tab \t bell \u0007 é 🐉",
      "reals":[2.0,1.26,8.799999999999999,0.1,-0.0,1e20,1.5e-7,1800000000.5,123456789.0],
      "ints":[0,-1,9007199254740992,-9223372036854775808,18446744073709551615],
      "nested":{"b":[{"y":null,"x":false}],"a":true},"":{}})");
  // nlohmann::json keeps its keys in a sorted map, so parsing the text again and dumping it gives
  // the reference.
  const nlohmann::json sorted = nlohmann::json::parse(v.dump());
  EXPECT_EQ(dump_sorted(v), sorted.dump());
}

// The reader builds its objects itself; it must give exactly the library parser's value,
// repeated keys included (first place, last value), in small and in large objects.
TEST(SaveJson, ReaderGivesTheLibrarysValueRepeatedKeysIncluded) {
  std::string large = "{";
  // i % 150 over 200 rounds writes k0 to k49 twice: k0 gets 0, then 150. The line after the loop
  // gives k3 a third value, an object that itself repeats "a". 150 distinct keys remain.
  for (int i = 0; i < 200; ++i)
    large += "\"k" + std::to_string(i % 150) + "\":" + std::to_string(i) + ",";
  large += "\"k3\":{\"deep\":[1,{\"a\":1,\"a\":[2]}]}}";
  const std::string texts[] = {
      R"({"b":1,"a":2,"b":3})",
      R"({"x":{"y":[{"z":1},{"z":2,"z":null}],"w":"t"},"x":{"q":true}})",
      R"({"list":[[],{},[[1.5e3,-0.0]],"s"],"u":18446744073709551615,"i":-9223372036854775808})",
      large,
  };
  for (const std::string& text : texts) {
    const ParsedSave p = parse_save_text(text);
    ASSERT_TRUE(p.ok) << text;
    const ordered_json want = ordered_json::parse(text);
    EXPECT_EQ(p.value, want) << text;
    EXPECT_EQ(p.value.dump(), want.dump()) << text;  // the same key order too
  }
  // Building the objects itself must not make the reader laxer: a trailing comma, text after the
  // end, a cut key and an empty text are still refused.
  for (const char* bad : {R"({"a":1,})", R"({"a":1} x)", R"({"a")", ""})
    EXPECT_FALSE(parse_save_text(bad).ok) << bad;
}

}  // namespace
}  // namespace idle
