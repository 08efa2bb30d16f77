/*
 * Tests the kit's stateless helpers and its bundle and image lookup. StringHelper covers
 * form-style URL encoding, base64 with a five-letter random prefix, MD5 hex digests and text
 * defaults, and DictionaryHelper covers how a missing value is stored. The bundle and image tests
 * build a host bundle on disk under the fixture's root folder and point the bundle search path at
 * it. They check that the kit's folder is found by its path and that image files are read only
 * when they are small, regular image files inside that folder. The event-name test pins each bus
 * constant to its exact text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Utility/BundleHelper.h"
#include "Utility/EventNames.h"
#include "Utility/GoogleAnalytics/DictionaryHelper.h"
#include "Utility/ImageHelper.h"
#include "Utility/StringHelper.h"
#include "kit/client/KitFixture.h"
#include "platform/foundation/Crypto.h"
#include "platform/ui/Image.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::Null;
using platform::Value;

// Accepts only ASCII 'a' to 'z'. An empty view returns true, so callers check the length
// separately.
bool isLowercaseLetters(std::string_view text) {
  for (const char c : text) {
    if (c < 'a' || c > 'z') {
      return false;
    }
  }
  return true;
}

// Unreserved characters pass through unchanged and a space becomes '+'. Every other byte becomes
// %XX in upper-case hex, including each byte of a multi-byte UTF-8 character and an embedded zero
// byte.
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

// The prefix is random, so only its form is checked. The rest is decoded and compared with the
// input, and for "abc" it must also equal the fixed base64 text.
TEST(StringHelperTest, Base64EncodeIsFiveRandomLettersThenTheBase64OfTheText) {
  for (const std::string text : {"", "abc", "mật khẩu 1!", "a password long enough to wrap"}) {
    SCOPED_TRACE(text);
    const std::string encoded = StringHelper::base64Encode(text);
    // Even the empty input gets the five-letter prefix, so the result is always at least 5
    // characters.
    ASSERT_GE(encoded.size(), 5u);
    EXPECT_TRUE(isLowercaseLetters(encoded.substr(0, 5)));
    std::string decoded;
    ASSERT_TRUE(platform::Crypto::base64Decode(encoded.substr(5), decoded));
    EXPECT_EQ(decoded, text);
  }
  EXPECT_EQ(StringHelper::base64Encode("abc").substr(5), "YWJj");

  // Called on its own, this gives five lowercase letters, the same form as the prefix.
  const std::string prefix = StringHelper::getRandomCharAsNString();
  EXPECT_EQ(prefix.size(), 5u);
  EXPECT_TRUE(isLowercaseLetters(prefix));
}

TEST(StringHelperTest, Md5IsLowerHexAndStopsAtTheFirstZeroByte) {
  EXPECT_EQ(StringHelper::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(StringHelper::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The 7-byte view with a zero at index 3 must hash the same as "abc", so bytes after the first
  // zero never reach the digest.
  EXPECT_EQ(StringHelper::md5(std::string_view("abc\0def", 7)), StringHelper::md5("abc"));
}

// Numbers, zero included, become their decimal text, so only missing, null and empty values count
// as a null string.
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

// A missing Value is stored as "", an explicit Null is stored as Null, and an existing key is
// overwritten.
TEST(DictionaryHelperTest, MissingValueIsStoredAsEmptyTextAndOthersUnchanged) {
  Dictionary dict{{"server", "old"}};
  DictionaryHelper::setCustomObject(dict, Value(), "payment");
  DictionaryHelper::setCustomObject(dict, Value(Null{}), "placeholder");
  DictionaryHelper::setCustomObject(dict, 5, "count");
  DictionaryHelper::setCustomObject(dict, "new", "server");
  EXPECT_EQ(dict, (Dictionary{
                      {"payment", ""}, {"placeholder", Null{}}, {"count", 5}, {"server", "new"}}));
  // checkNULL maps only the missing Value to ""; Null passes through unchanged.
  EXPECT_EQ(DictionaryHelper::checkNULL(Value()), Value(""));
  EXPECT_EQ(DictionaryHelper::checkNULL(Value(Null{})), Value(Null{}));
}

// A host bundle that embeds the kit's resource folder, and a second copy of the kit's bundle
// elsewhere on the bundle search path.
class BundleAndImageHelperTest : public testing::KitFixture {
 protected:
  // Both folders get the same Info.plist with the kit's identifier, so only their location tells
  // them apart. Only root_/bundle is on the search path, and the cache is reset after the path
  // changes.
  void SetUp() override {
    KitFixture::SetUp();
    embedded_ = root_ / "bundle" / "com.kestova.orvek";
    elsewhere_ = root_ / "elsewhere" / "kit";
    for (const auto& folder : {embedded_, elsewhere_}) {
      std::filesystem::create_directories(folder);
      ASSERT_TRUE(platform::PropertyList::writeXML(
          Dictionary{{"CFBundleIdentifier", "com.kestova.orvek"}}, folder / "Info.plist"));
    }
    platform::Environment::setBundleSearchDirectories({root_ / "bundle"});
    platform::Bundle::resetCache();
  }
  void TearDown() override {
    // Clearing the search path before the base teardown keeps later tests from finding these
    // temporary folders.
    platform::Environment::setBundleSearchDirectories({});
    KitFixture::TearDown();
  }

  // The smallest PNG header that names a size.
  static void writePNG(const std::filesystem::path& path, std::uint8_t width, std::uint8_t height) {
    const unsigned char bytes[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,  0, 0, 0, 13,
                                   'I',  'H', 'D', 'R', 0,    0,    0,    width, 0, 0, 0, height};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }

  std::filesystem::path embedded_;
  std::filesystem::path elsewhere_;
};

// Found by path inside the host's bundle, never by identifier: the copy elsewhere does not count.
TEST_F(BundleAndImageHelperTest, FrameworkBundleIsTheFolderEmbeddedInTheMainBundle) {
  // frameworkBundle must resolve to the embedded folder under the main bundle, not to the copy
  // elsewhere.
  const auto bundle = BundleHelper::frameworkBundle();
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->bundlePath(), embedded_);
  EXPECT_EQ(bundle->bundleIdentifier(), "com.kestova.orvek");

  // The kit is reset and the embedded folder removed, while a bundle with the same identifier
  // stays findable elsewhere. frameworkBundle still returns null, so it never falls back to a
  // lookup by identifier.
  testing::resetKit();
  std::filesystem::remove_all(embedded_);
  platform::Environment::setBundleSearchDirectories({root_ / "elsewhere"});
  ASSERT_TRUE(platform::Bundle::withIdentifier("com.kestova.orvek"));
  EXPECT_EQ(BundleHelper::frameworkBundle(), nullptr);
}

TEST_F(BundleAndImageHelperTest, ImagesOfTheKitsBundle) {
  // getImageNamed prefers the @2x file and reports its size at half its pixels, so the 80 by 40
  // file reads as 40 by 20. A missing name gives null.
  writePNG(embedded_ / "icon.png", 40, 20);
  writePNG(embedded_ / "icon@2x.png", 80, 40);
  writePNG(elsewhere_ / "other.png", 8, 8);

  // By name: the double-resolution file first.
  const auto named = ImageHelper::getImageNamed("icon");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->path(), embedded_ / "icon@2x.png");
  EXPECT_EQ(named->size(), (platform::ui::Size{40, 20}));
  EXPECT_EQ(ImageHelper::getImageNamed("missing"), nullptr);

  // From a bundle by identifier: exactly "<name>.png", read again at every call.
  const auto file = ImageHelper::getImageFromFrameWorkClass("com.kestova.orvek", "icon");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->path(), embedded_ / "icon.png");
  EXPECT_EQ(file->name(), "icon");
  EXPECT_EQ(file->size(), (platform::ui::Size{40, 20}));
  // Rewriting icon.png as 60 by 30 changes the next result, so this lookup keeps no copy of an
  // earlier read.
  writePNG(embedded_ / "icon.png", 60, 30);
  EXPECT_EQ(ImageHelper::getImageFromFrameWorkClass("com.kestova.orvek", "icon")->size(),
            (platform::ui::Size{60, 30}));
}

// Whatever lies in the bundle folder, the lookup answers nothing rather than blocking the game,
// reading without bound or leaving the folder.
TEST_F(BundleAndImageHelperTest, ImageFileLookupRefusesWhatIsNoImageOfTheBundle) {
  // Each case must give nullptr: an unknown identifier, a missing file, a name that climbs out of
  // the bundle, a folder, a FIFO, text that is no image, and a file one byte over kMaxFileBytes.
  writePNG(elsewhere_ / "outside.png", 8, 8);
  std::filesystem::create_directories(embedded_ / "folder.png");
  // A FIFO named like an image would leave a plain read waiting for a writer, so the lookup must
  // answer without blocking on it.
  ASSERT_EQ(::mkfifo((embedded_ / "pipe.png").c_str(), 0600), 0);
  std::ofstream(embedded_ / "text.png") << "not an image";
  writePNG(embedded_ / "huge.png", 8, 8);
  // resize_file pads a valid header with zeros to one byte past the limit, so only the size rule
  // can reject this file.
  std::filesystem::resize_file(embedded_ / "huge.png", ImageHelper::kMaxFileBytes + 1);

  const struct {
    const char* identifier;
    const char* name;
  } cases[] = {
      {"com.example.unknown", "icon"},
      {"com.kestova.orvek", "missing"},
      {"com.kestova.orvek", "../../elsewhere/kit/outside"},
      {"com.kestova.orvek", "folder"},
      {"com.kestova.orvek", "pipe"},
      {"com.kestova.orvek", "text"},
      {"com.kestova.orvek", "huge"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ImageHelper::getImageFromFrameWorkClass(c.identifier, c.name), nullptr) << c.name;
  }
}

// Every constant against the text other parties post by name: the host application posts its
// four lifecycle events by their text, and a renamed constant would silently stop hearing them.
TEST(EventNamesTest, ConstantsHoldTheBusNames) {
  const struct {
    std::string_view constant;
    const char* name;
  } cases[] = {
      {Request_Login, "req_Login"},
      {Request_QuickLogin, "req_QuickLogin"},
      {Request_Register, "req_Register"},
      {Request_FakeRegister, "req_FakeRegister"},
      {Request_SocialLogin, "req_SocialLogin"},
      {Request_UserInfo, "req_UserInfo"},
      {Request_Logout, "req_Logout"},
      {Request_ForgotPassword, "req_ForgotPassword"},
      {Request_UpdateInfo, "req_UpdateInfo"},
      {Request_ActiveEmail, "req_ActiveEmail"},
      {Request_Captcha, "req_Captcha"},
      {Request_PaymentConfig, "req_PaymentConfig"},
      {Request_PaymentIAP, "req_PaymentIAP"},
      {Request_PaymentLog, "req_PaymentLog"},
      {Request_SDKConfig, "req_SDKConfig"},
      {Request_FacebookLogin, "req_FacebookLogin"},
      {Request_GooglePlusLogin, "req_GooglePlusLogin"},
      {Request_BuyIAP, "req_BuyIAP"},
      {Request_FinishTransactionIAP, "req_FinishTransactionIAP"},
      {Response_Login_Success, "res_Login_success"},
      {Response_Login_Fail, "res_Login_fail"},
      {Response_Logout_Success, "res_Logout_success"},
      {Response_Logout_Fail, "res_Logout_fail"},
      {Response_UpdateInfo_Success, "res_UpdateInfo_success"},
      {Response_UpdateInfo_Fail, "res_UpdateInfo_fail"},
      {Response_PaymentConfig_Success, "res_PaymentConfig_success"},
      {Event_ShowLoadingView, "evt_ShowLoadingView"},
      {Event_HideLoadingView, "evt_HideLoadingView"},
      {Event_ShowToast, "evt_ShowToast"},
      {Event_ShowAlertView, "evt_ShowAlertView"},
      {Event_TokenExpired, "evt_TokenExpired"},
      {Event_HideTradeButton, "evt_HideTradeButton"},
      {Event_ATButtonExpand, "evt_ATButtonExpand"},
      {Event_ATCloseVC, "evt_ATCloseVC"},
      {Event_handleShowSDK, "evt_handleShowSDK"},
      {Event_handleHideSDK, "evt_handleHideSDK"},
      {Event_CallbackToGameLogin, "evt_CallbackToGameLogin"},
      {Event_CallbackToGameLogout, "evt_CallbackToGameLogout"},
      {Event_CallbackToGamePayment, "evt_CallbackToGamePayment"},
      {Event_AppDidFinishLaunching, "evt_AppDidFinishLaunching"},
      {Event_AppDidBecomeActive, "evt_AppDidBecomeActive"},
      {Event_AppOpenUrl, "evt_AppOpenUrl"},
      {Event_AppOpenUrlEx, "evt_AppOpenUrlEx"},
  };
  // The comparison is by content, so spelling and case must match exactly; for example,
  // "res_Login_success" keeps a lower-case s.
  for (const auto& c : cases) {
    EXPECT_EQ(c.constant, c.name);
  }
}

}  // namespace
}  // namespace orvek
