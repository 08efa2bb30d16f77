/*
 * Checks URLRequest with no network. Header storage keeps insertion order and matches names
 * without regard to case. setValue refuses names and values that could add lines to the request.
 * GET and a 60-second timeout are the defaults. percentEncodeDisallowed escapes only bytes that
 * cannot appear in a URL.
 */
#include "platform/foundation/URLRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(URLRequestTest, HeadersKeepTheirOrderAndASecondSetReplacesWithoutRegardToCase) {
  URLRequest request("https://example.test/login");
  EXPECT_TRUE(request.setValue("application/x-www-form-urlencoded", "Content-Type"));
  EXPECT_TRUE(request.setValue("12", "Content-Length"));
  // The lowercase name replaces the value of "Content-Type" in its first position, and the name
  // keeps the spelling it was first set with.
  EXPECT_TRUE(request.setValue("text/plain", "content-type"));
  EXPECT_TRUE(request.setValue("", "X-Empty"));

  const std::vector<URLRequest::Header> expected = {
      {"Content-Type", "text/plain"}, {"Content-Length", "12"}, {"X-Empty", ""}};
  EXPECT_EQ(request.allHTTPHeaderFields(), expected);
  EXPECT_EQ(request.valueForHTTPHeaderField("CONTENT-LENGTH"), "12");
  // A header never set gives nullopt, unlike "X-Empty", which is present with an empty value.
  EXPECT_EQ(request.valueForHTTPHeaderField("Accept"), std::nullopt);
}

TEST(URLRequestTest, HeadersThatCouldAddLinesToTheRequestAreRefused) {
  struct Case {
    std::string name;
    std::string value;
  };
  // CR, LF or NUL in a value, and a colon, a space or nothing at all as the name, are refused.
  // setValue returns false and stores nothing.
  const std::vector<Case> refused = {
      {"X-Evil", "a\r\nSet-Cookie: b"},
      {"X-Evil", "a\nb"},
      {"X-Evil", std::string("a\0b", 3)},
      {"X-Evil: a", "b"},
      {"X Evil", "b"},
      {"", "b"},
  };
  for (const auto& testCase : refused) {
    URLRequest request("http://127.0.0.1/");
    EXPECT_FALSE(request.setValue(testCase.value, testCase.name)) << testCase.name;
    EXPECT_TRUE(request.allHTTPHeaderFields().empty()) << testCase.name;
  }
}

TEST(URLRequestTest, DefaultsAreAGetWithASixtySecondTimeout) {
  URLRequest request("http://127.0.0.1/");
  EXPECT_EQ(request.httpMethod(), URLRequest::Method::GET);
  EXPECT_EQ(request.timeoutInterval(), 60.0);
  request.setTimeoutInterval(10);
  EXPECT_EQ(request.timeoutInterval(), 10.0);
  // A zero timeout brings back the 60-second default rather than being kept.
  request.setTimeoutInterval(0);
  EXPECT_EQ(request.timeoutInterval(), 60.0);
}

TEST(URLRequestTest, OnlyBytesThatMayNotStandInAURLArePercentEncoded) {
  // Existing escapes such as "%2F" and the delimiters ?, &, = and # are left alone. Spaces,
  // quotes, angle and curly brackets, CR and LF, and each byte of a non-ASCII character are
  // escaped.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://h.test/login?a=1&b=%2F#top", "https://h.test/login?a=1&b=%2F#top"},
      {"https://h.test/a b", "https://h.test/a%20b"},
      {"https://h.test/\"<>{}|\\^`", "https://h.test/%22%3C%3E%7B%7D%7C%5C%5E%60"},
      {"https://h.test/Lê", "https://h.test/L%C3%AA"},
      {"https://h.test/\r\n", "https://h.test/%0D%0A"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(URLRequest::percentEncodeDisallowed(input), expected) << input;
  }
}

}  // namespace
}  // namespace platform
