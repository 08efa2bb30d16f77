#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Utility/EventNames.h"
#include "Utility/GoogleAnalytics/DictionaryHelper.h"
#include "Utility/StringHelper.h"
#include "platform/foundation/Crypto.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::Null;
using platform::Value;

bool isLowercaseLetters(std::string_view text) {
  for (const char c : text) {
    if (c < 'a' || c > 'z') {
      return false;
    }
  }
  return true;
}

TEST(StringHelperTest, UrlEncodeFollowsTheFormRule) {
  const struct {
    std::string_view text;
    const char* encoded;
  } cases[] = {
      {"", ""},
      {"AZaz09.-_~", "AZaz09.-_~"},
      {"a b", "a+b"},
      {"a&b=c", "a%26b%3Dc"},
      {"/+=", "%2F%2B%3D"},
      {"a*b\n", "a%2Ab%0A"},
      {"%", "%25"},
      {"Tiếng Việt", "Ti%E1%BA%BFng+Vi%E1%BB%87t"},
      {std::string_view("a\0b", 3), "a%00b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(StringHelper::urlEncode(c.text), c.encoded);
  }
}

TEST(StringHelperTest, Base64EncodeIsFiveRandomLettersThenTheBase64OfTheText) {
  for (const std::string text : {"", "abc", "mật khẩu 1!", "a password long enough to wrap"}) {
    SCOPED_TRACE(text);
    const std::string encoded = StringHelper::base64Encode(text);
    ASSERT_GE(encoded.size(), 5u);
    EXPECT_TRUE(isLowercaseLetters(encoded.substr(0, 5)));
    std::string decoded;
    ASSERT_TRUE(platform::Crypto::base64Decode(encoded.substr(5), decoded));
    EXPECT_EQ(decoded, text);
  }
  EXPECT_EQ(StringHelper::base64Encode("abc").substr(5), "YWJj");

  const std::string prefix = StringHelper::getRandomCharAsNString();
  EXPECT_EQ(prefix.size(), 5u);
  EXPECT_TRUE(isLowercaseLetters(prefix));
}

TEST(StringHelperTest, Md5IsLowerHexAndStopsAtTheFirstZeroByte) {
  EXPECT_EQ(StringHelper::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(StringHelper::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(StringHelper::md5(std::string_view("abc\0def", 7)), StringHelper::md5("abc"));
}

TEST(StringHelperTest, DefaultIfNullGivesTextForEveryValue) {
  const struct {
    const char* name;
    Value value;
    const char* text;
    bool isNullString;
  } cases[] = {
      {"missing", Value(), "", true},      {"null", Value(Null{}), "", true},
      {"empty", Value(""), "", true},      {"text", Value("Hà Nội"), "Hà Nội", false},
      {"integer", Value(90), "90", false}, {"zero", Value(0), "0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StringHelper::setDefaultIfNull(c.value), c.text);
    EXPECT_EQ(StringHelper::checkNULLString(c.value), c.isNullString);
  }
}

TEST(DictionaryHelperTest, MissingValueIsStoredAsEmptyTextAndOthersUnchanged) {
  Dictionary dict{{"server", "old"}};
  DictionaryHelper::setCustomObject(dict, Value(), "payment");
  DictionaryHelper::setCustomObject(dict, Value(Null{}), "placeholder");
  DictionaryHelper::setCustomObject(dict, 5, "count");
  DictionaryHelper::setCustomObject(dict, "new", "server");
  EXPECT_EQ(dict, (Dictionary{
                      {"payment", ""}, {"placeholder", Null{}}, {"count", 5}, {"server", "new"}}));
  EXPECT_EQ(DictionaryHelper::checkNULL(Value()), Value(""));
  EXPECT_EQ(DictionaryHelper::checkNULL(Value(Null{})), Value(Null{}));
}

TEST(EventNamesTest, ConstantsHoldTheBusNames) {
  const struct {
    std::string_view constant;
    const char* name;
  } cases[] = {
      {Request_Login, "req_Login"},
      {Request_FinishTransactionIAP, "req_FinishTransactionIAP"},
      {Response_Login_Success, "res_Login_success"},
      {Response_PaymentConfig_Success, "res_PaymentConfig_success"},
      {Event_handleHideSDK, "evt_handleHideSDK"},
      {Event_CallbackToGamePayment, "evt_CallbackToGamePayment"},
      {Event_AppOpenUrlEx, "evt_AppOpenUrlEx"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.constant, c.name);
  }
}

}  // namespace
}  // namespace orvek
