#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "screens/HostHands.h"
#include "screens/panel/PanelFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::List;

// The main panel driven as a game drives it: the facade opens it, then only touches on the
// window and the pump. Nobody lays a view out or asks a list for a cell.
class PanelByTouchTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    hands_ = std::make_unique<HostHands>(window_);
  }

  void TearDown() override {
    hands_.reset();
    PanelFixture::TearDown();
  }

  void openPanel() {
    Orvek::getInstance()->showPaymentScreen();
    hands_->frames();
  }

  void touchTab(std::string_view title) {
    const auto tab = hands_->shownText(title);
    ASSERT_TRUE(tab) << "no tab \"" << title << "\" shows\n" << hands_->dump();
    ASSERT_TRUE(hands_->tap(tab));
    hands_->frames();
  }

  // The panel's page (its content) as the player sees it: its class, or "" when none shows.
  std::string page() const {
    const auto content = hands_->shownNamed("contentCollectionView");
    if (!content) {
      return "";
    }
    const auto shown = window_->frontMostShown(
        [&](const platform::ui::View& view) { return view.superview() == content; }, content);
    return shown ? shown->className() : "";
  }

  std::unique_ptr<HostHands> hands_;
};

TEST_F(PanelByTouchTest, EachTabTouchedShowsItsPage) {
  const struct {
    const char* tab;
    const char* page;
  } cases[] = {
      {"TÀI KHOẢN", "InfoCollectionViewCell"},   {"GIAO DỊCH", "TradeHistoryCollectionViewCell"},
      {"HỖ TRỢ", "GameErrorCollectionViewCell"}, {"THÔNG BÁO", "NotificationCollectionViewCell"},
      {"NẠP XU", "IAPCollectionViewCell"},
  };
  openPanel();
  EXPECT_EQ(page(), "IAPCollectionViewCell") << "the first tab's page, as the panel opens";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    touchTab(c.tab);
    EXPECT_EQ(page(), c.page) << hands_->dump();
  }
}

TEST_F(PanelByTouchTest, TheAccountTabsButtonsOpenTheEditFormAndSignOut) {
  openPanel();
  touchTab("TÀI KHOẢN");
  ASSERT_TRUE(hands_->tap(hands_->shownNamedIn("contentCollectionView", "buttonEdit")))
      << hands_->dump();
  hands_->frames();
  EXPECT_EQ(page(), "UpdateInfoCollectionViewCell") << hands_->dump();
  EXPECT_TRUE(hands_->shownNamedIn("contentCollectionView", "tfUsername")) << hands_->dump();

  // Back to the record, whose sign-out button asks the server to end the session.
  touchTab("TÀI KHOẢN");
  ASSERT_TRUE(hands_->tap(hands_->shownNamedIn("contentCollectionView", "buttonSignout")))
      << hands_->dump();
  EXPECT_TRUE(hands_->pumpUntil([&] { return server().count("logout") > 0; })) << hands_->dump();
}

TEST_F(PanelByTouchTest, AMessageTitleTouchedOpensItsBodyBeneathIt) {
  server().answer(
      "inbox", Answer::json(Dictionary{{"status", 1},
                                       {"mails", List{Dictionary{{"title", "Quà tặng tuần này"},
                                                                 {"content", "<p>Nhận 100 xu</p>"},
                                                                 {"id", 7}}}}}));
  openPanel();
  waitForReplies("inbox", 1);
  touchTab("THÔNG BÁO");
  // The accordion lies over the title list: a title touched opens its body beneath it.
  EXPECT_FALSE(hands_->shownOfClass("WebView")) << "every message starts closed";
  const auto title = hands_->shownNamedIn("contentCollectionView", "labelHeaderTitle");
  ASSERT_TRUE(title) << hands_->dump();
  ASSERT_TRUE(hands_->tap(title));
  hands_->frames();
  EXPECT_EQ(page(), "NotificationCollectionViewCell") << hands_->dump();
  EXPECT_TRUE(hands_->shownOfClass("WebView")) << hands_->dump();
}

}  // namespace
}  // namespace orvek::testing
