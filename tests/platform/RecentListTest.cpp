// The latest records, oldest first, in slots that are reused once the list is full.
#include "platform/RecentList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace idle {
namespace {

std::vector<std::string> contents(const RecentList<std::string>& l) {
  return {l.begin(), l.end()};
}

TEST(RecentList, KeepsTheLatestOldestFirstAndReusesTheOldestSlot) {
  RecentList<std::string> l(3);
  EXPECT_TRUE(l.empty());
  for (const char* s : {"a", "b"}) l.push() = s;
  EXPECT_EQ(contents(l), (std::vector<std::string>{"a", "b"}));
  for (const char* s : {"c", "d", "e", "f", "g"}) l.push() = s;  // wraps round twice
  EXPECT_EQ(contents(l), (std::vector<std::string>{"e", "f", "g"}));
  EXPECT_EQ(l.size(), 3u);
  EXPECT_EQ(l.front(), "e");
  EXPECT_EQ(l.back(), "g");
  EXPECT_EQ(l[1], "f");
  l.back() = "G";  // the latest record may be changed in place
  EXPECT_EQ(l[2], "G");

  // The slot handed out holds what it held: the caller writes every field.
  std::string& reused = l.push();
  EXPECT_EQ(reused, "e");
  reused = "h";
  EXPECT_EQ(contents(l), (std::vector<std::string>{"f", "G", "h"}));

  l.clear();
  EXPECT_TRUE(l.empty());
  EXPECT_EQ(l.begin(), l.end());
  l.push() = "i";
  EXPECT_EQ(contents(l), (std::vector<std::string>{"i"}));
}

TEST(RecentList, PreparedSlotsAreTheOnesPushGivesOut) {
  RecentList<std::string> l(4);
  l.prepare([](std::string& s) { s.reserve(100); });
  const char* first = l.push().data();
  EXPECT_GE(l.back().capacity(), 100u);
  for (int i = 0; i < 3; ++i) l.push();
  EXPECT_EQ(l.push().data(), first);  // the fifth record takes the first one's slot
}

}  // namespace
}  // namespace idle
