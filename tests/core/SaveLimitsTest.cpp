// The bounds on a save's lists: the pass over the raw text finds the same overrun as the
// pass over the parsed object, and a load cuts what an import refuses.
#include <gtest/gtest.h>

#include "core/save/SaveJson.h"
#include "core/save/SaveLimits.h"

namespace idle {
namespace {

// Joins n copies of `member` with commas between `open` and `close`, each '#' replaced by the
// copy's index: repeat(2, "\"k#\":1", "{", "}") gives {"k0":1,"k1":1}. With n = 0 only the
// brackets remain.
std::string repeat(std::size_t n, const std::string& member, const char* open, const char* close) {
  std::string s = open;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) s += ",";
    std::string m = member;
    // The search starts over after each replacement and still ends, as the digits put in contain
    // no '#'.
    for (std::size_t at; (at = m.find('#')) != std::string::npos;)
      m.replace(at, 1, std::to_string(i));
    s += m;
  }
  return s + close;
}

TEST(SaveLimits, TheTextPassAndTheObjectPassFindTheSameOverrun) {
  using SaveLimits::MAX_OTHER_LIST;
  using SaveLimits::MAX_PETS;
  using SaveLimits::MAX_WAREHOUSE_ENTRIES;
  // One text and the overrun both passes must report for it. `count` is the full number of members
  // found, not the excess.
  struct Case {
    const char* what;
    std::string text;
    std::string where;  // empty: within every bound
    std::size_t count = 0;
  };
  // The name holds a comma, braces, a bracket and an escaped quote. A text pass that counted these
  // without following strings would get the number of pets wrong.
  const std::string tricky_pet = R"("pet_#":{"name":"a,b}{[\"c","level":1})";
  // In `where`, "[]" stands for an element of an array, while a pet is named by its key. The
  // history entries hold commas of their own, which must not add to the count of the outer list.
  const Case cases[] = {
      {"pets at the bound",
       R"({"pet_data":{"pets":)" + repeat(MAX_PETS, tricky_pet, "{", "}") + "}}", "", 0},
      {"one pet more",
       R"({"pet_data":{"pets":)" + repeat(MAX_PETS + 1, tricky_pet, "{", "}") + "}}",
       "pet_data.pets", MAX_PETS + 1},
      {"entries",
       R"({"warehouse_items":)" +
           repeat(MAX_WAREHOUSE_ENTRIES + 5, R"({"name":"x","count":#})", "[", "]") + "}",
       "warehouse_items", MAX_WAREHOUSE_ENTRIES + 5},
      {"numbers in a list",
       R"({"statistics":{"history":)" + repeat(MAX_OTHER_LIST + 1, "[#,1,2.5e3]", "[", "]") + "}}",
       "statistics.history", MAX_OTHER_LIST + 1},
      {"affixes of an entry",
       R"({"warehouse_items":[{"affixes":)" + repeat(MAX_OTHER_LIST + 2, "null", "[", "]") + "}]}",
       "warehouse_items[].affixes", MAX_OTHER_LIST + 2},
      {"keys of one pet",
       R"({"pet_data":{"pets":{"pet_1":)" + repeat(MAX_OTHER_LIST + 1, R"("k#":true)", "{", "}") +
           "}}}",
       "pet_data.pets.pet_1", MAX_OTHER_LIST + 1},
      {"many top-level keys are the unknown keys' budget's business",
       repeat(MAX_OTHER_LIST + 1, R"("k#":1)", "{", "}"), "", 0},
  };
  for (const Case& c : cases) {
    const auto scanned = SaveLimits::scan_text(c.text);
    const ParsedSave parsed = parse_save_text(c.text);
    ASSERT_TRUE(parsed.ok) << c.what;
    // The text pass reports one overrun and the object pass a list, so the list's first entry is
    // what has to agree.
    const auto found = SaveLimits::overruns(parsed.value);
    if (c.where.empty()) {
      EXPECT_FALSE(scanned) << c.what << ": " << scanned->where;
      EXPECT_TRUE(found.empty()) << c.what;
      continue;
    }
    ASSERT_TRUE(scanned) << c.what;
    EXPECT_EQ(scanned->where, c.where) << c.what;
    EXPECT_EQ(scanned->count, c.count) << c.what;
    ASSERT_FALSE(found.empty()) << c.what;
    EXPECT_EQ(found.front().where, c.where) << c.what;
    EXPECT_EQ(found.front().count, c.count) << c.what;
  }
}

// One list is five over its bound and the other one over. The equipped pet is the very last, so a
// plain cut from the end would drop it.
TEST(SaveLimits, ALoadCutsEachListToItsBoundAndKeepsTheWornPet) {
  ParsedSave p = parse_save_text(
      R"({"pet_data":{"equipped_pet_id":"pet_10004","pets":)" +
      repeat(SaveLimits::MAX_PETS + 5, R"("pet_#":{"level":#})", "{", "}") +
      R"(},"warehouse_items":)" +
      repeat(SaveLimits::MAX_WAREHOUSE_ENTRIES + 1, R"({"name":"x","level":#})", "[", "]") + "}");
  ASSERT_TRUE(p.ok);
  std::vector<std::string> lines;
  const auto cut =
      SaveLimits::cut_to_bounds(p.value, [&](std::string_view l) { lines.emplace_back(l); });
  ASSERT_EQ(cut.size(), 2u);
  const ordered_json& pets = p.value["pet_data"]["pets"];
  EXPECT_EQ(pets.size(), SaveLimits::MAX_PETS);
  EXPECT_TRUE(pets.contains("pet_0"));
  // 10005 pets run from pet_0 to pet_10004. pet_0 to pet_9998 stay, and the worn pet takes the
  // 10000th place, which pet_9999 would have had.
  EXPECT_TRUE(pets.contains("pet_10004"));  // worn: in the last place kept
  EXPECT_FALSE(pets.contains("pet_9999"));
  EXPECT_EQ(p.value["warehouse_items"].size(), SaveLimits::MAX_WAREHOUSE_ENTRIES);
  // Entries keep their order and lose the tail: of levels 0 to 1000, the last one left is 999.
  EXPECT_EQ(p.value["warehouse_items"].back()["level"], SaveLimits::MAX_WAREHOUSE_ENTRIES - 1);
  // The result has to pass the same check that found the overruns, or the next save would carry
  // them on.
  EXPECT_TRUE(SaveLimits::overruns(p.value).empty());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[SaveSystem] “pet_data.pets”有 10005 条，超出上限 10000，只载入前 10000 条");
}

}  // namespace
}  // namespace idle
