/*
 * Table-driven checks of the form-encoding helpers. Decoding turns '+' into a space and
 * well-formed %XX escapes into bytes, and leaves malformed escapes as literal text. Encoding keeps
 * only unreserved bytes and survives a round trip through decoding. Fields are split on the raw
 * text before each part is decoded, and the hex-digit helper accepts both letter cases and nothing
 * else.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/PercentEncoding.h"

namespace platform {
namespace {

TEST(PercentEncodingTest, FormDecodeReadsWhatBrowsersSend) {
  struct Case {
    const char* encoded;
    // The expected value is a std::string rather than a C string, so it can hold an embedded NUL:
    // "%00x" decodes to two bytes.
    std::string decoded;
  };
  // Trace of "%zz%41": the first escape has non-hex digits, so its three characters are kept. The
  // scan then reads "%41" as 'A', giving "%zzA".
  const Case cases[] = {
      {"a+b", "a b"},
      {"a%2Fb%2bc", "a/b+c"},
      {"%C3%A1", "\xC3\xA1"},
      {"100%", "100%"},    // a lone "%" at the end stays
      {"%4", "%4"},        // one digit is not an escape
      {"%zz%41", "%zzA"},  // a bad escape stays, the next one is read
      {"%00x", std::string("\0x", 2)},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Streaming the input names the failing case, because every case fails at this same line.
    EXPECT_EQ(PercentEncoding::formDecode(c.encoded), c.decoded) << c.encoded;
  }
}

TEST(PercentEncodingTest, FormEncodeKeepsOnlyUnreservedBytesAndDecodesBack) {
  // Letters, digits and '~', '.', '_', '-' pass through and a space becomes '+'. Every other byte,
  // including each byte of a multibyte character, gets its own escape.
  EXPECT_EQ(PercentEncoding::formEncode("a b&c=d/é~._-"), "a+b%26c%3Dd%2F%C3%A9~._-");
  // The round trip only holds if encoding escapes '%' and '+', which decoding would otherwise read
  // as an escape or a space. The NUL case needs an explicit length.
  for (const std::string& text : {std::string("Permissions error"), std::string("100%+1"),
                                  std::string("x\0y", 3), std::string()}) {
    EXPECT_EQ(PercentEncoding::formDecode(PercentEncoding::formEncode(text)), text);
  }
}

TEST(PercentEncodingTest, FormFieldsSplitThenDecodeEachPart) {
  using Fields = std::vector<PercentEncoding::Field>;
  struct Case {
    const char* text;
    Fields fields;
  };
  // Empty pieces from leading, doubled or trailing '&' are dropped, and a name without '=' gets an
  // empty value. Only the first '=' splits, so "a=1=2" keeps "1=2", and repeated names are all
  // kept in order.
  const Case cases[] = {
      {"", {}},
      {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
      // An encoded "&" or "=" belongs to its value; the split comes before the decoding.
      {"k=a%26b%3Dc&n=x+y", {{"k", "a&b=c"}, {"n", "x y"}}},
      {"&&a=1&", {{"a", "1"}}},
      {"flag&v=", {{"flag", ""}, {"v", ""}}},
      {"a=1=2", {{"a", "1=2"}}},
      {"a=1&a=2", {{"a", "1"}, {"a", "2"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PercentEncoding::formFields(c.text), c.fields) << c.text;
  }
}

TEST(PercentEncodingTest, HexDigitTakesBothCasesOnly) {
  EXPECT_EQ(PercentEncoding::hexDigit('0'), 0);
  EXPECT_EQ(PercentEncoding::hexDigit('9'), 9);
  EXPECT_EQ(PercentEncoding::hexDigit('a'), 10);
  EXPECT_EQ(PercentEncoding::hexDigit('F'), 15);
  // These characters sit just outside the accepted ranges: '/' and ':' border the digits and '@'
  // borders 'A'. They, like NUL, give an empty optional rather than a number.
  for (char c : {'g', 'G', '/', ':', '@', ' ', '\0'}) {
    EXPECT_FALSE(PercentEncoding::hexDigit(c).has_value()) << static_cast<int>(c);
  }
}

}  // namespace
}  // namespace platform
