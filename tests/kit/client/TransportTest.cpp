/*
 * Unit tests of request building. APIObject keeps its parameters as an ordered list that allows
 * duplicates and form-encodes them. It turns them into a POST to base + "/" + command with form
 * headers and a 10-second timeout, or a GET whose query is appended to the base with no headers.
 * KVObject is checked as a plain pair. SimpleJSonObject writes flat string-valued objects in
 * insertion order and escapes them so that the platform JSON parser reads them back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/APIObject.h"
#include "Controller/KVObject.h"
#include "Controller/SimpleJSonObject.h"
#include "platform/foundation/JSON.h"

namespace orvek {
namespace {

using platform::URLRequest;

TEST(APIObjectTest, KeepsParametersInOrderWithDuplicatesAndReadsTheFirstExactMatch) {
  APIObject request("https://h/v1/user", "login");
  request.addParam("appId", "first");
  // Integer values are stored as their decimal text, so 0 reads back as "0" and -1 as "-1".
  request.addParam("loginType", 0);
  request.addParam("appId", "second");
  request.addParam("delta", -1);

  EXPECT_EQ(request.getListKeys(),
            (std::vector<std::string>{"appId", "loginType", "appId", "delta"}));
  // With the key "appId" given twice, the first value wins.
  EXPECT_EQ(request.paramValueForKey("appId"), "first");
  EXPECT_EQ(request.paramValueForKey("loginType"), "0");
  EXPECT_EQ(request.paramValueForKey("delta"), "-1");
  // Case matters.
  EXPECT_EQ(request.paramValueForKey("appid"), std::nullopt);
  EXPECT_EQ(request.paramValueForKey("missing"), std::nullopt);
  // Duplicates are written too, in the order they were added.
  EXPECT_EQ(request.formText(), "appId=first&loginType=0&appId=second&delta=-1");
}

TEST(APIObjectTest, FormEncodesEveryKeyAndValue) {
  struct Case {
    std::string key;
    std::string value;
    std::string expected;
  };
  // Space becomes '+'. Other reserved bytes become %XX in upper-case hex, and letters, digits and
  // ".-_~" stay as they are. Each UTF-8 byte is encoded on its own: "à" becomes %C3%A0. Keys get
  // the same treatment.
  const std::vector<Case> cases = {
      {"birthday", "01/02/2000", "birthday=01%2F02%2F2000"},
      {"empty", "", "empty="},
      {"name", "a b&c=d+e%f", "name=a+b%26c%3Dd%2Be%25f"},
      {"unreserved", "Az09.-_~", "unreserved=Az09.-_~"},
      {"city", "Hà Nội", "city=H%C3%A0+N%E1%BB%99i"},
      {"a key", "v", "a+key=v"},
      {"json", R"({"k":"v"})", "json=%7B%22k%22%3A%22v%22%7D"},
  };
  for (const Case& c : cases) {
    APIObject request("https://h/v1/user", "c");
    request.addParam(c.key, c.value);
    EXPECT_EQ(request.formText(), c.expected) << c.key;
  }
}

TEST(APIObjectTest, APreEncodedValueIsWrittenAsGivenAndSignedAsGiven) {
  APIObject request("https://h/v1/user", "payment_4");
  request.addParam("before", "x/y");
  // The value skips encoding, so its '%' signs are not turned into %25 a second time.
  request.addFormEncodedParam("receiptData", "ab%2Fc%2Bd%3D");
  EXPECT_EQ(request.paramValueForKey("receiptData"), "ab%2Fc%2Bd%3D");
  EXPECT_EQ(request.formText(), "before=x%2Fy&receiptData=ab%2Fc%2Bd%3D");
}

TEST(APIObjectTest, PostRequestCarriesTheFormBodyAndItsHeaders) {
  APIObject request("https://api.example.com/v1/user", "login");
  request.addParam("loginName", "an ");
  request.addParam("deviceOs", 1);
  const URLRequest post = request.postRequest();

  EXPECT_EQ(post.url(), "https://api.example.com/v1/user/login");
  EXPECT_EQ(post.httpMethod(), URLRequest::Method::POST);
  EXPECT_EQ(post.httpBody(), "loginName=an+&deviceOs=1");
  EXPECT_EQ(post.valueForHTTPHeaderField("Content-Type"), "application/x-www-form-urlencoded");
  // 24 is the body length: "loginName=an+" is 13 characters, "&" is 1, "deviceOs=1" is 10.
  EXPECT_EQ(post.valueForHTTPHeaderField("Content-Length"), "24");
  EXPECT_EQ(post.timeoutInterval(), 10.0);

  // With no parameters, the body is empty and Content-Length is "0".
  const URLRequest empty = APIObject("https://api.example.com/v1/user", "sdk_config").postRequest();
  EXPECT_EQ(empty.httpBody(), "");
  EXPECT_EQ(empty.valueForHTTPHeaderField("Content-Length"), "0");
}

TEST(APIObjectTest, GraphRequestAppendsTheQueryToTheHostWithNoHeadersOfItsOwn) {
  // The base ends in '?' and the command is empty, so the query is appended directly with no '/'.
  APIObject request("https://graph.example.com/v2.8/oauth/access_token?", "");
  request.addParam("client_id", "1 2");
  request.addParam("code", "a&b");
  const URLRequest get = request.graphRequest();

  EXPECT_EQ(get.url(),
            "https://graph.example.com/v2.8/oauth/access_token?client_id=1+2&code=a%26b");
  EXPECT_EQ(get.httpMethod(), URLRequest::Method::GET);
  EXPECT_TRUE(get.allHTTPHeaderFields().empty());
  // A graph request keeps the platform default timeout instead of 10 seconds.
  EXPECT_EQ(get.timeoutInterval(), URLRequest::kDefaultTimeoutInterval);
}

TEST(KVObjectTest, IsAFixedPair) {
  const KVObject pair = KVObject::newWithKey("k", "v");
  EXPECT_EQ(pair.key(), "k");
  EXPECT_EQ(pair.value(), "v");
  // A pair made with newWithKey is not marked as form-encoded.
  EXPECT_FALSE(pair.valueIsFormEncoded());
}

TEST(SimpleJSonObjectTest, WritesFlatStringObjectsInOrderWithoutSpaces) {
  EXPECT_EQ(SimpleJSonObject().getJSonString(), "{}");

  SimpleJSonObject json;
  json.addKey("deviceId", "ABC");
  json.addKey("osVersion", "8.0");
  // A repeated key is written twice rather than replaced.
  json.addKey("deviceId", "again");
  json.addKey("empty", "");
  EXPECT_EQ(json.getJSonString(),
            R"({"deviceId":"ABC","osVersion":"8.0","deviceId":"again","empty":""})");
}

TEST(SimpleJSonObjectTest, EscapesQuotesBackslashesAndControlCharacters) {
  SimpleJSonObject json;
  // The value holds a quote, a backslash, a newline, byte 0x01 and non-ASCII text.
  json.addKey("appName", "My \"Game\"\\\n\x01 Hà");
  const std::string text = json.getJSonString();
  EXPECT_EQ(text, "{\"appName\":\"My \\\"Game\\\"\\\\\\n\\u0001 Hà\"}");
  // Parsing the output back checks that the escaping loses nothing.
  const auto parsed = platform::JSON::parse(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)["appName"], platform::Value("My \"Game\"\\\n\x01 Hà"));
}

}  // namespace
}  // namespace orvek
