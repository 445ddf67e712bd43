/*
 * Checks the base64 coder and the CRC-32 checksum against known answers and against a slow
 * calculation written out here. Base64 runs both ways over one table and is then given malformed
 * text; the checksum is compared over many lengths and starting offsets. The tests share no state.
 */
#include "platform/Checksum.h"
#include "platform/Encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace idle {
namespace {

TEST(EncodingTest, Base64MatchesTheStandardVectorsBothWays) {
  // The lengths cover no, one and two padding signs. The last case needs its explicit length of 3,
  // since the literal would otherwise end at its zero byte.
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
  // Missing or misplaced padding, foreign characters, text after the padding and white space all
  // give an empty optional, not a partial result.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!", "Zm=v", "Zg==Zm9v", "Zm9v\n", "Zm 9"})
    EXPECT_FALSE(base64_decode(bad).has_value()) << bad;
}

TEST(EncodingTest, Crc32MatchesTheCheckValue) {
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
  EXPECT_NE(crc32("123456789"), crc32("123456788"));
}

// The eight-bytes-at-a-time loop against the definition, bit by bit, at every length around
// its blocks and with every byte value (the high ones too) in every position of a block.
TEST(EncodingTest, Crc32AgreesWithTheBitwiseDefinitionAtEveryLength) {
  auto reference = [](std::string_view s) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : s) {
      // Without the cast a signed char above 0x7F would be sign-extended and disturb the upper 24
      // bits.
      c ^= static_cast<unsigned char>(ch);
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
  };
  std::string text;
  // 167 is odd, so the first 256 steps produce each byte value once, starting 13, 180, 91.
  for (int i = 0; i < 300; ++i) text.push_back(static_cast<char>((i * 167 + 13) & 0xFF));
  for (std::size_t n = 0; n <= text.size(); ++n)
    ASSERT_EQ(crc32(std::string_view(text).substr(0, n)), reference(text.substr(0, n))) << n;
  for (std::size_t skip = 1; skip < 8; ++skip)  // starts that are not 8-aligned
    EXPECT_EQ(crc32(std::string_view(text).substr(skip)), reference(text.substr(skip))) << skip;
}

}  // namespace
}  // namespace idle
