/*
 * Tests parsing JSON into Value and serializing it back: kinds stay apart, only an object or array
 * is accepted at the top, nesting has a fixed limit, numbers too big for int64 become real, and
 * output is compact.
 */
#include "platform/foundation/JSON.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(JSONTest, ObjectKeepsIntegerRealBooleanAndNullApart) {
  const auto reply = JSON::parse(
      R"({"status":true,"code":1,"rate":1.0,"name":"Nhập","none":null,"list":[1,"a",{}]})");
  ASSERT_TRUE(reply.has_value());
  ASSERT_TRUE(reply->isDictionary());
  const Value& r = *reply;
  EXPECT_EQ(r["status"].kind(), Value::Kind::Boolean);
  // A boolean still answers integerValue, giving 1 for true, while its kind stays Boolean.
  EXPECT_EQ(r["status"].integerValue(), 1);
  EXPECT_EQ(r["code"].kind(), Value::Kind::Integer);
  EXPECT_EQ(r["rate"].kind(), Value::Kind::Real);
  EXPECT_EQ(r["name"], Value("Nhập"));
  // A JSON null gives Null, while a missing key gives nil, a different state.
  EXPECT_TRUE(r["none"].isNull());
  EXPECT_TRUE(r["missing"].isNil());
  EXPECT_EQ(r["list"], Value(List{1, "a", Dictionary{}}));
}

TEST(JSONTest, ArrayAtTheTopIsAccepted) {
  const auto reply = JSON::parse(" [1, 2.5, false, null] \n");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, Value(List{1, 2.5, false, Null{}}));
}

TEST(JSONTest, AnythingButAnObjectOrArrayGivesNothing) {
  // Bare values, broken syntax, trailing text, single quotes and a byte that is not valid UTF-8
  // all give nullopt.
  const char* refused[] = {
      "",
      "   ",
      "\"text\"",
      "42",
      "true",
      "null",
      "Internal Server Error",
      "<html>",
      "{",
      "[1,]",
      "{\"a\":1} x",
      "{'a':1}",
      "{\"a\":\"\xff\"}",
  };
  for (const char* text : refused) {
    EXPECT_FALSE(JSON::parse(text).has_value()) << text;
  }
}

TEST(JSONTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  // Refused before recursion can exhaust the stack; 512 levels pass and 513 fail, so the limit is
  // 512.
  EXPECT_FALSE(JSON::parse(nested(100000)).has_value());
  EXPECT_FALSE(JSON::parse(nested(513)).has_value());
  // The deepest value a file or reply can give is copied, compared and destroyed by recursion.
  const auto deepest = JSON::parse(nested(512));
  ASSERT_TRUE(deepest.has_value());
  // The copy and the comparison recurse over all 512 levels.
  const Value copy = *deepest;
  EXPECT_EQ(copy, *deepest);
  // Brackets inside text are not nesting.
  const std::string text = R"({"a":")" + std::string(1000, '[') + R"("})";
  EXPECT_TRUE(JSON::parse(text).has_value());
}

TEST(JSONTest, NumbersBeyondTheIntegerRangeBecomeReal) {
  const auto reply = JSON::parse(R"({"big":18446744073709551615,"neg":-9223372036854775808})");
  ASSERT_TRUE(reply.has_value());
  // 18446744073709551615 is above the int64 range, so it becomes Real; the int64 minimum still
  // fits and stays Integer.
  EXPECT_EQ((*reply)["big"].kind(), Value::Kind::Real);
  EXPECT_EQ((*reply)["neg"].kind(), Value::Kind::Integer);
  EXPECT_EQ((*reply)["neg"].integerValue(), std::numeric_limits<std::int64_t>::min());
}

TEST(JSONTest, SerializeIsCompactAndRoundTrips) {
  const Value value = Dictionary{{"a", 1},
                                 {"b", List{true, Null{}, "x"}},
                                 {"c", 1.5},
                                 {"d", "Tài khoản \"vip\"\n"},
                                 {"e", Dictionary{}}};
  const std::string text = JSON::serialize(value);
  // No spaces are added; the quotes and newline inside text are escaped, and non-ASCII letters
  // stay as written.
  EXPECT_EQ(text, R"({"a":1,"b":[true,null,"x"],"c":1.5,"d":"Tài khoản \"vip\"\n","e":{}})");
  EXPECT_EQ(JSON::parse(text), value);
}

TEST(JSONTest, SerializeWritesPlatformKindsAsText) {
  const Value value = List{Data{{0, 0xff, 0xfe}}, URL{"https://example.test/a?b=c"}, Value(),
                           std::make_shared<Object>()};
  // Data is written as base64, so the bytes 00 ff fe become AP/+; a URL is written as its text,
  // and nil and an Object as null.
  EXPECT_EQ(JSON::serialize(value), R"(["AP/+","https://example.test/a?b=c",null,null])");
  // Text that is not UTF-8 is written, not thrown on.
  EXPECT_NO_THROW(JSON::serialize(Value(std::string("\xff\xfe"))));
}

}  // namespace
}  // namespace platform
