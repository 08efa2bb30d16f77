/*
 * Checks how the launcher's ATMenu lays out its buttons and removes them by tag. tagsOf gives each
 * test the buttons' tags in arrButtons order, so order and duplicates both count. One test builds
 * a whole ATView per device idiom and reads the menu it owns. The others drive ATMenu directly:
 * they add buttons, hide them by tag and recalculate the size.
 */
#include <gtest/gtest.h>

#include "kit/launcher/LauncherFixture.h"
#include "platform/ui/Button.h"

namespace orvek::testing {
namespace {

class ATMenuTest : public LauncherFixture {};

// Keeps arrButtons order, so a test can tell {1, 3, 2} from {1, 2, 3} and see how many times a
// repeated tag occurs.
std::vector<int> tagsOf(const ATMenu& menu) {
  std::vector<int> tags;
  for (const auto& button : menu.arrButtons()) {
    tags.push_back(button->tag());
  }
  return tags;
}

TEST_F(ATMenuTest, OverlayBarLaysOutThreeHiddenButtonsPerDeviceClass) {
  struct Case {
    platform::UserInterfaceIdiom idiom;
    float width;
    double height;
    std::vector<double> xs;
  };
  // The pad values are the phone values times 1.5: 186 → 279, 48 → 72, and the x positions
  // 56/98/140 → 84/147/210. Each step between x positions is 42 on a phone and 63 on a pad.
  const Case cases[] = {
      {platform::UserInterfaceIdiom::Phone, 186, 48, {56, 98, 140}},
      {platform::UserInterfaceIdiom::Pad, 279, 72, {84, 147, 210}},
  };
  for (const Case& c : cases) {
    // The idiom is set before the overlay is built, so the menu is laid out for that device class.
    platform::Device::current().setUserInterfaceIdiom(c.idiom);
    auto overlay = ATView::initWithViewController(root_vc_);
    const auto& menu = *overlay->atMenu();
    EXPECT_EQ(tagsOf(menu), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(menu.menuWidth(), c.width);
    EXPECT_EQ(menu.frame().size.height, c.height);
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_EQ(menu.arrButtons()[i]->frame().origin.x, c.xs[i]);
      EXPECT_TRUE(menu.arrButtons()[i]->isHidden());
    }
    // Detached so that the next case's overlay is the only one left over the root view controller.
    overlay->detach();
  }
}

TEST_F(ATMenuTest, HidingATagRemovesOnlyItsFirstButton) {
  auto menu = ATMenu::create();
  for (int tag : {1, 3, 2, 2}) {
    menu->addButtonWithNormal("chargeButton", "chargedButton", {}, tag);
  }
  // Two buttons carry tag 2, and one hide removes only the first of them.
  menu->hideButtonWithTag(2);
  EXPECT_EQ(tagsOf(*menu), (std::vector<int>{1, 3, 2}));
  menu->hideButtonWithTag(2);
  menu->hideButtonWithTag(2);
  // Once tag 2 is gone, further hides of 2, and a hide of tag 9 that was never added, leave the
  // menu as it is.
  menu->hideButtonWithTag(9);
  EXPECT_EQ(tagsOf(*menu), (std::vector<int>{1, 3}));
  menu->recalculateSize();
  // 96 + 20 + 28 = 144 for two buttons. Like the x positions, the width grows by 42 per button, so
  // three buttons give 186.
  EXPECT_EQ(menu->menuWidth(), 32 * 3 + 2 * 10 + 28);
  // The button with tag 3 stays in the second slot, at the same x as in a three-button phone menu.
  EXPECT_EQ(menu->arrButtons()[1]->frame().origin.x, 98);
  EXPECT_EQ(menu->subviews().size(), 3u) << "background and two buttons";
}

TEST_F(ATMenuTest, ButtonImagesComeFromTheBundleAndTheHelpURLs) {
  SDKConfig::getInstance()->setHelpIconGray("https://cdn.example/gray.png");
  SDKConfig::getInstance()->setHelpIconYellowURL("https://cdn.example/yellow.png");
  auto overlay = ATView::initWithViewController(root_vc_);
  const auto& buttons = overlay->atMenu()->arrButtons();
  using platform::ui::ControlState;
  ASSERT_NE(buttons[0]->backgroundImageForState(ControlState::Normal), nullptr);
  EXPECT_EQ(buttons[0]->backgroundImageForState(ControlState::Normal)->name(),
            "ATMenuUserInfoNormal");
  // The gray URL is requested before the yellow one, and only these two are requested.
  EXPECT_EQ(images_->requestedURLs(), (std::vector<std::string>{"https://cdn.example/gray.png",
                                                                "https://cdn.example/yellow.png"}));
  overlay->detach();
}

}  // namespace
}  // namespace orvek::testing
