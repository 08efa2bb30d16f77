#include "platform/foundation/AsciiText.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AsciiTextTest, FoldsAsciiLettersAndLeavesEveryOtherByte) {
  struct Case {
    const char* text;
    const char* lower;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09_-@[`{", "azaz09_-@[`{"},
      {"userID", "userid"},
      // Letters outside ASCII, whose folding depends on a locale: "İ", "Đ", and ISO-8859-9's "İ".
      {"\xc4\xb0", "\xc4\xb0"},
      {"\xc4\x90\xe1\xba\xb6", "\xc4\x90\xe1\xba\xb6"},
      {"I\xdd", "i\xdd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsciiText::lowercase(c.text), c.lower) << c.text;
  }
  static_assert(AsciiText::lowercase('Q') == 'q' && AsciiText::lowercase('\xdd') == '\xdd');
}

}  // namespace
}  // namespace platform
