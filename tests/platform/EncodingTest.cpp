#include "platform/Checksum.h"
#include "platform/Encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace idle {
namespace {

TEST(EncodingTest, Base64MatchesTheStandardVectorsBothWays) {
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {std::string("\0\xff\x10", 3), "AP8Q"}};
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(base64_encode(plain), coded);
    EXPECT_EQ(base64_decode(coded), plain) << coded;
  }
}

TEST(EncodingTest, Base64RefusesAnythingButCanonicalText) {
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!", "Zm=v", "Zg==Zm9v", "Zm9v\n", "Zm 9"})
    EXPECT_FALSE(base64_decode(bad).has_value()) << bad;
}

TEST(EncodingTest, Crc32MatchesTheCheckValue) {
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
  EXPECT_NE(crc32("123456789"), crc32("123456788"));
}

}  // namespace
}  // namespace idle
