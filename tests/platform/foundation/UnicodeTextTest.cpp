#include "platform/foundation/UnicodeText.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

namespace platform {
namespace {

TEST(UnicodeTextTest, UppercasesEveryScriptAPlayerNameMayUse) {
  struct Case {
    const char* text;
    const char* upper;
  };
  const Case cases[] = {
      {"", ""},
      {"an.nguyen_99", "AN.NGUYEN_99"},
      // Letters outside ASCII that a byte-wise mapping leaves alone.
      {"đặng thị ưng", "ĐẶNG THỊ ƯNG"},
      {"nguyễn văn đức", "NGUYỄN VĂN ĐỨC"},
      {"ĐÃ HOA", "ĐÃ HOA"},
      // Full mapping: one letter may become two.
      {"straße", "STRASSE"},
      {"ǆ", "Ǆ"},
      // Not text at all: each broken byte reads as the replacement character.
      {"a\xff"
       "b",
       "A\xef\xbf\xbd"
       "B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnicodeText::uppercase(c.text), c.upper) << c.text;
  }
}

TEST(UnicodeTextTest, TheDeviceLanguageDoesNotChangeTheMapping) {
  // In Turkish "i" has a dotted capital; a name must read the same on every device.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale before = icu::Locale::getDefault();
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  EXPECT_EQ(UnicodeText::uppercase("minh"), "MINH");
  icu::Locale::setDefault(before, status);
}

}  // namespace
}  // namespace platform
