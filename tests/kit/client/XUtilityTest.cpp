/*
 * Checks the kit's utility singleton through the shared kit fixture. It covers hex-colour parsing,
 * toast requests that land on the fixture's event bus, device and app facts read from the
 * fixture's platform stubs and Info.plist, and text defaults for missing values. Each test takes
 * the instance from getInstance and checks only what a call returns or posts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Utility/XUtility.h"
#include "kit/client/KitFixture.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::Color;
using testing::KitFixture;

class XUtilityTest : public KitFixture {};

TEST_F(XUtilityTest, HexColours) {
  struct Case {
    const char* text;
    Color expected;
  };
  // Turns 0–255 channel bytes into the opaque 0–1 floats Color::rgba takes; for example 0xE5 = 229
  // gives 229 / 255 ≈ 0.898.
  const auto rgb = [](int r, int g, int b) {
    return Color::rgba(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                       static_cast<float>(b) / 255.0f, 1.0);
  };
  // Exactly six hex digits parse, with or without a 0x or 0X prefix, in either case and with
  // surrounding whitespace trimmed. A '#' prefix or any other digit count falls back to gray:
  // "0X12345" has five digits after its prefix and "1234567" has seven.
  const std::vector<Case> cases = {
      {"E5C708", rgb(0xE5, 0xC7, 0x08)},
      {"e5c708", rgb(0xE5, 0xC7, 0x08)},
      {"0XE5C708", rgb(0xE5, 0xC7, 0x08)},
      {"0x008100", rgb(0x00, 0x81, 0x00)},
      {"  999999\n", rgb(0x99, 0x99, 0x99)},
      {"000000", Color::black()},
      {"FFFFFF", Color::whiteColor()},
      {"#E5C708", Color::gray()},
      {"ABC", Color::gray()},
      {"0X12345", Color::gray()},
      {"1234567", Color::gray()},
      {"", Color::gray()},
  };
  const auto utility = XUtility::getInstance();
  for (const Case& c : cases) {
    EXPECT_EQ(utility->colorWithHexString(c.text), c.expected) << c.text;
  }
}

TEST_F(XUtilityTest, ToastRequests) {
  const auto utility = XUtility::getInstance();
  XUtility::showBoxInfo(std::nullopt);
  XUtility::showBoxInfo(std::string());
  XUtility::showBoxInfo(std::string("a"));
  utility->showAlertBoxInView(nullptr, std::nullopt);
  utility->showAlertBoxInView(nullptr, std::string());
  // Five calls give only two posts. showBoxInfo posts only non-empty text, while
  // showAlertBoxInView skips only a missing message and still posts an empty one as msg "".
  ASSERT_EQ(bus().names(), (std::vector<std::string>{Event_ShowToast, Event_ShowToast}));
  EXPECT_EQ(bus().posts()[0].payload, Value(Dictionary{{"msg", "a"}}));
  EXPECT_EQ(bus().posts()[1].payload, Value(Dictionary{{"msg", ""}}));
}

TEST_F(XUtilityTest, DeviceAndAppFacts) {
  const auto utility = XUtility::getInstance();
  platform::Device::current().setSystemVersion("12.4");
  EXPECT_EQ(utility->getOSName(), "IOS");
  EXPECT_EQ(utility->getOSVersion(), "12.4");
  EXPECT_EQ(utility->getMacAddress(), testing::kAdsId);
  EXPECT_EQ(utility->getAppName(), "Demo Game");
  EXPECT_EQ(utility->getAppVersion(), testing::kAppVersion);

  // The rewritten plist replaces the fixture's one: its display name is returned, and with no
  // version key getAppVersion gives nullopt. An empty plist then leaves no name at all.
  writeInfoPlist(Dictionary{{"CFBundleDisplayName", "Shown Name"}});
  EXPECT_EQ(utility->getAppName(), "Shown Name");
  EXPECT_EQ(utility->getAppVersion(), std::nullopt);

  writeInfoPlist(Dictionary{});
  EXPECT_EQ(utility->getAppName(), std::nullopt);
}

TEST_F(XUtilityTest, TextDefaults) {
  // Missing, null and empty text all come back as "", and checkNULLString is true for the missing
  // and empty cases.
  EXPECT_EQ(XUtility::setDefaultIfNull(Value()), "");
  EXPECT_EQ(XUtility::setDefaultIfNull(Value(platform::Null{})), "");
  EXPECT_EQ(XUtility::setDefaultIfNull(Value("")), "");
  EXPECT_EQ(XUtility::setDefaultIfNull(Value("x")), "x");
  EXPECT_TRUE(XUtility::checkNULLString(Value()));
  EXPECT_TRUE(XUtility::checkNULLString(Value("")));
  EXPECT_FALSE(XUtility::checkNULLString(Value("x")));
}

}  // namespace
}  // namespace orvek
