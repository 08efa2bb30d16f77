/*
 * Checks the Crypto helpers against fixed expectations. MD5 hex digests match known test values
 * and stop at the first zero byte. Base64 encodes with padding on a single line, and its decoder
 * refuses malformed text. The random helpers give lowercase letters and uppercase version-4 UUIDs
 * that differ from one call to the next.
 */
#include "platform/foundation/Crypto.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace platform {
namespace {

TEST(CryptoTest, Md5MatchesKnownDigests) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
  };
  for (const auto& [input, digest] : cases) {
    EXPECT_EQ(Crypto::md5Hex(input), digest) << input;
  }
}

TEST(CryptoTest, Md5InputEndsAtTheFirstZeroByte) {
  // An embedded zero ends the input, so everything after it is ignored, and a leading zero leaves
  // an empty input.
  EXPECT_EQ(Crypto::md5Hex(std::string("abc\0def", 7)), Crypto::md5Hex("abc"));
  EXPECT_EQ(Crypto::md5Hex(std::string("\0abc", 4)), Crypto::md5Hex(""));
}

TEST(CryptoTest, Base64IsStandardPaddedAndOnOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Crypto::base64Encode(bytes), text);
    std::string decoded;
    EXPECT_TRUE(Crypto::base64Decode(text, decoded));
    EXPECT_EQ(decoded, bytes);
  }
  // Long input: no line breaks however long it gets.
  const std::string encoded = Crypto::base64Encode(std::string(1000, 'x'));
  // 1000 bytes make 333 full three-byte groups plus one byte left over, so 334 groups of four
  // characters, 1336 in all.
  EXPECT_EQ(encoded.size(), 4u * 334u);
  EXPECT_EQ(encoded.find('\n'), std::string::npos);
  EXPECT_EQ(Crypto::base64Encode(std::vector<std::uint8_t>{'f', 'o'}), "Zm8=");
}

TEST(CryptoTest, Base64DecodeRefusesBrokenText) {
  // Padding in the middle once made the decoded size wrap around.
  for (const char* text :
       {"Zm9", "Zm9v!A==", "Zm 9v", " Zm9v", "Z=9v", "====", "Zg=a", "Zm8=Zm8=", "Zm9v===="}) {
    std::string decoded;
    EXPECT_FALSE(Crypto::base64Decode(text, decoded)) << text;
  }
}

TEST(CryptoTest, RandomLettersAreLowerCaseAndVary) {
  const std::string letters = Crypto::randomLowercase(5000);
  ASSERT_EQ(letters.size(), 5000u);
  const std::set<char> seen(letters.begin(), letters.end());
  // Every letter, and nothing else, turns up in 5000 uniform draws (missing one: p < 1e-80).
  EXPECT_EQ(seen.size(), 26u);
  // std::set keeps its characters sorted, so begin and rbegin give the smallest and the largest
  // letter drawn.
  EXPECT_EQ(*seen.begin(), 'a');
  EXPECT_EQ(*seen.rbegin(), 'z');
  EXPECT_NE(Crypto::randomLowercase(32), Crypto::randomLowercase(32));
  EXPECT_EQ(Crypto::randomLowercase(0), "");
}

TEST(CryptoTest, RandomUUIDIsUpperCaseVersionFour) {
  const std::string uuid = Crypto::randomUUIDString();
  ASSERT_EQ(uuid.size(), 36u);
  for (std::size_t i = 0; i < uuid.size(); ++i) {
    // Dashes sit at indexes 8, 13, 18 and 23; index 14 holds the version digit and index 19 the
    // variant, which must be 8, 9, A or B.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(uuid[i], '-');
    } else {
      EXPECT_TRUE(std::isdigit(uuid[i]) || (uuid[i] >= 'A' && uuid[i] <= 'F')) << uuid;
    }
  }
  EXPECT_EQ(uuid[14], '4');
  EXPECT_NE(std::string("89AB").find(uuid[19]), std::string::npos);
  EXPECT_NE(Crypto::randomUUIDString(), uuid);
}

}  // namespace
}  // namespace platform
