/*
 * Pins down how Value converts between kinds. integerValue and intValue read leading digits of
 * text and truncate reals, clamping at the 64-bit and then the 32-bit limits. boolValue,
 * doubleValue and description follow format-argument style rules. Dictionary lookups keep a
 * missing key, an explicit Null and an empty string apart, and constructors choose the kind from
 * the C++ type. The case tables rely on Value's implicit constructors from literals, numbers,
 * Null, List and Dictionary.
 */
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace platform {
namespace {

// These are the expected results whenever text or a real overflows a 64-bit integer.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

// Shared by the 64-bit and 32-bit tables. The label names the failing case in the output.
struct IntegerCase {
  const char* label;
  Value value;
  std::int64_t expected;
};

TEST(ValueTest, IntegerValueReadsLeadingDigitsAndTruncatesNumbers) {
  // Text is read as leading whitespace, one optional sign, then digits up to the first non-digit.
  // So " -3x" gives -3, while "- 3" gives 0 because a space follows the sign. NaN and the
  // non-numeric kinds (nil, Null, a list) read as 0.
  const IntegerCase cases[] = {
      {"stops at the point", "12.7", 12},
      {"spaces, sign, trailing junk", " -3x", -3},
      {"plus sign", "+5", 5},
      {"tabs and newlines", "\t\n 42", 42},
      {"space after the sign", "- 3", 0},
      {"letters", "abc", 0},
      {"empty text", "", 0},
      {"huge text clamps", "99999999999999999999", kMax},
      {"huge negative text clamps", "-99999999999999999999", kMin},
      {"real truncates", 12.7, 12},
      {"negative real truncates toward zero", -12.7, -12},
      {"huge real clamps", 1e300, kMax},
      {"huge negative real clamps", -1e300, kMin},
      {"not a number", std::nan(""), 0},
      {"true", true, 1},
      {"false", false, 0},
      {"integer", 64, 64},
      {"nil", Value(), 0},
      {"Null", Null{}, 0},
      {"list", List{1}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.integerValue(), c.expected) << c.label;
  }
  // The 32-bit reading keeps the same rules.
  EXPECT_EQ(Value("2000000 coins").intValue(), 2000000);
}

// A count past 32 bits reads as the largest (or smallest) one, never as a small or negative one.
TEST(ValueTest, IntValueSaturatesAtThe32BitLimits) {
  constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
  // Every input is clamped into the 32-bit range. 2^31 is one past the largest int, so it reads as
  // 2147483647, and 2^32 + 1 reads the same rather than as the 1 its low 32 bits hold.
  const IntegerCase cases[] = {
      {"2^32 + 1", (std::int64_t{1} << 32) + 1, kIntMax},
      {"2^63 - 1", kMax, kIntMax},
      {"-2^63", kMin, kIntMin},
      {"2^31", std::int64_t{1} << 31, kIntMax},
      {"-2^31 - 1", kIntMin - 1, kIntMin},
      {"largest int", kIntMax, kIntMax},
      {"smallest int", kIntMin, kIntMin},
      {"text 2^32 + 1", "4294967297", kIntMax},
      {"negative text past 32 bits", "-4294967297", kIntMin},
      {"real past 32 bits", 1e12, kIntMax},
      {"negative real past 32 bits", -1e12, kIntMin},
      {"small", -7, -7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.intValue(), c.expected) << c.label;
  }
}

TEST(ValueTest, BoolValueFollowsTheFirstMeaningfulCharacter) {
  // Text is judged by its first character after whitespace and a sign: y or t in either case reads
  // true, and n or f reads false. Leading zeros are passed over, so "007" is true, "00" is false,
  // and "0.5" is false because the point ends the scan. Numbers are true when non-zero, so 0.1 is
  // true.
  const std::pair<Value, bool> cases[] = {
      {"YES", true},  {"yes", true},    {"no", false},  {"0", false},     {"007", true},
      {"-1", true},   {" t", true},     {"+0", false},  {"", false},      {"00", false},
      {"0.5", false}, {"  +007", true}, {"T", true},    {"false", false}, {"9", true},
      {true, true},   {false, false},   {0, false},     {2, true},        {0.0, false},
      {0.1, true},    {Value(), false}, {Null{}, false}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(value.boolValue(), expected) << value.description();
  }
}

TEST(ValueTest, DoubleValueReadsDecimalTextAndNumbers) {
  // Text is read as a decimal number with an optional sign, leading point and exponent, stopping
  // at junk. "inf", "nan", a doubled sign and the out-of-range "1e999" all give 0.0 instead of an
  // infinity or NaN.
  const std::pair<Value, double> cases[] = {
      {"1.5", 1.5},          {" -2.25e1x", -22.5}, {".5", 0.5},    {"+3", 3.0},
      {"1700000000", 1.7e9}, {"abc", 0.0},         {"", 0.0},      {"inf", 0.0},
      {"nan", 0.0},          {"+-3", 0.0},         {"1e999", 0.0}, {7, 7.0},
      {true, 1.0},           {2.5, 2.5},           {Value(), 0.0}, {Null{}, 0.0}};
  for (const auto& [value, expected] : cases) {
    EXPECT_DOUBLE_EQ(value.doubleValue(), expected) << value.description();
  }
}

TEST(ValueTest, DescriptionPrintsLikeAFormatArgument) {
  // Nil prints "(null)" while Null prints "<null>". Reals drop a zero fraction (3.0 prints "3"),
  // true prints "1", and text, including non-ASCII text, comes back unchanged.
  const std::pair<Value, std::string> cases[] = {
      {Value(), "(null)"},
      {Null{}, "<null>"},
      {42, "42"},
      {-7, "-7"},
      {2.5, "2.5"},
      {3.0, "3"},
      {0.1, "0.1"},
      {true, "1"},
      {"text", "text"},
      {"", ""},
      {"Nhập ngày sinh của bạn", "Nhập ngày sinh của bạn"}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(value.description(), expected);
  }
}

TEST(ValueTest, MissingNullAndEmptyStayDistinct) {
  // "email" is present but empty, "phone" is an explicit Null, and "address" is missing.
  const Value reply = Dictionary{{"email", ""}, {"phone", Null{}}};
  EXPECT_TRUE(reply["email"].isString());
  EXPECT_FALSE(reply["email"].isAbsent());
  EXPECT_TRUE(reply["phone"].isNull());
  // isAbsent holds for both Null and nil but not for an empty string, while isNull and isNil tell
  // those two apart. contains looks at the key itself, so a Null value still counts.
  EXPECT_TRUE(reply["phone"].isAbsent());
  EXPECT_TRUE(reply["address"].isNil());
  EXPECT_TRUE(reply.contains("phone"));
  EXPECT_FALSE(reply.contains("address"));
  // textOrEmpty turns Null into an empty string.
  EXPECT_EQ(reply["phone"].textOrEmpty(), "");
  EXPECT_NE(Value(""), Value());
  EXPECT_NE(Value(Null{}), Value());
  // Numbers keep their kinds: true, 1 and 1.0 are three different values.
  EXPECT_NE(Value(true), Value(1));
  EXPECT_NE(Value(1), Value(1.0));
  // Lookups into something that is not a dictionary are nil, not a crash.
  EXPECT_TRUE(Value("text")["key"].isNil());
}

TEST(ValueTest, ConstructorsPickTheRightKind) {
  const char* missing = nullptr;
  // A null char pointer builds nil rather than being read as text.
  EXPECT_TRUE(Value(missing).isNil());
  EXPECT_EQ(Value(std::size_t{3}).kind(), Value::Kind::Integer);
  // A uint64 past int64's range is stored as a Real, and reading it back as an integer clamps to
  // kMax. A size_t that fits stays an Integer.
  const Value huge(std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(huge.kind(), Value::Kind::Real);
  EXPECT_EQ(huge.integerValue(), kMax);

  // description delegates to the object's describe(), and objectAs returns the same shared pointer
  // that was stored.
  struct Image : Object {
    std::string describe() const override { return "<image>"; }
  };
  auto image = std::make_shared<Image>();
  const Value payload = Dictionary{{"image", image}};
  EXPECT_EQ(payload["image"].objectAs<Image>(), image);
  EXPECT_EQ(payload["image"].description(), "<image>");
  // Objects compare by identity.
  EXPECT_NE(Value(std::make_shared<Image>()), Value(image));
  // An empty shared pointer builds nil, like a null char pointer.
  EXPECT_TRUE(Value(std::shared_ptr<Object>()).isNil());
}

}  // namespace
}  // namespace platform
