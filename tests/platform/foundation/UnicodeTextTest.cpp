#include "platform/foundation/UnicodeText.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <string>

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

TEST(UnicodeTextTest, BrokenBytesBecomeOneReplacementForEachIllFormedPart) {
  const std::string mark = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string valid;
  };
  const Case cases[] = {
      {"", ""},
      {"Tiếng Việt 😀", "Tiếng Việt 😀"},
      {std::string(4, '\x80'), mark + mark + mark + mark},
      {"a\xFF"
       "b",
       "a" + mark + "b"},
      // Overlong forms, a surrogate, a code point past U+10FFFF.
      {"\xC0\xAF", mark + mark},
      {"\xE0\x80\xAF", mark + mark + mark},
      {"\xED\xA0\x80", mark + mark + mark},
      {"\xF4\x90\x80\x80", mark + mark + mark + mark},
      // A character cut short is one mark, at the end or before the next character.
      {"\xF0\x9F\x98", mark},
      {"\xE1\x80"
       "a",
       mark + "a"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnicodeText::validUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(UnicodeText::isValidUtf8(c.bytes), c.bytes == c.valid) << c.bytes;
    // The same reading as the Unicode library's.
    std::string icu;
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(c.bytes.data(), static_cast<int32_t>(c.bytes.size())))
        .toUTF8String(icu);
    EXPECT_EQ(c.valid, icu) << c.bytes;
  }
}

}  // namespace
}  // namespace platform
