#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/SegmentedControl.h"
#include "screens/HostHands.h"
#include "screens/support/SupportFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;

// The support forms filled and sent as a game's player does it: touches on the window, the
// keyboard's text to the field that took the touch, and the pump; nothing else.
class SupportByTouchTest : public SupportFixture {
 protected:
  void SetUp() override {
    SupportFixture::SetUp();
    hands_ = std::make_unique<HostHands>(window_);
    answerFeedback(Dictionary{{"status", 1}, {"msg", "Đã nhận"}});
  }

  void TearDown() override {
    hands_.reset();
    SupportFixture::TearDown();
  }

  // Types each text into the field of that name showing in `area`.
  void fill(std::string_view area, const std::vector<std::pair<std::string, std::string>>& texts) {
    for (const auto& [field, text] : texts) {
      SCOPED_TRACE(field);
      ASSERT_TRUE(hands_->type(hands_->shownNamedIn(area, field), text)) << hands_->dump();
    }
  }

  // Taps the send button of that name and waits for the server to hear the form.
  void send(std::string_view area, std::string_view button, std::size_t sent) {
    ASSERT_TRUE(hands_->tap(hands_->shownNamedIn(area, button))) << hands_->dump();
    ASSERT_TRUE(hands_->pumpUntil([&] { return server().count("feedback") >= sent; }))
        << hands_->dump();
  }

  bool lastFeedbackHas(const std::string& value) const {
    const auto fields = lastFeedback();
    return std::any_of(fields.begin(), fields.end(),
                       [&](const auto& field) { return field.second == value; });
  }

  std::unique_ptr<HostHands> hands_;
};

TEST_F(SupportByTouchTest, ThePanelsFormsAreFilledSwitchedAndSentByTouch) {
  Orvek::getInstance()->showPaymentScreen();
  hands_->frames();
  ASSERT_TRUE(hands_->tap(hands_->shownText("HỖ TRỢ"))) << hands_->dump();
  hands_->frames();
  fill("contentCollectionView", {{"tfServer", "S1"},
                                 {"tfUsername", "Rồng Lửa"},
                                 {"tfEmailOrPhone", "0900000001"},
                                 {"tvGameError", "Mất vật phẩm"}});
  send("contentCollectionView", "buttonOk", 1);
  EXPECT_TRUE(lastFeedbackHas("Mất vật phẩm"));

  // The second segment, under the finger, brings the payment-problem form.
  const auto segment = std::dynamic_pointer_cast<platform::ui::SegmentedControl>(
      hands_->shownNamedIn("contentCollectionView", "segment"));
  ASSERT_TRUE(segment) << hands_->dump();
  const auto bounds = segment->bounds();
  window_->tap(segment->convertPointTo({bounds.width() * 0.75, bounds.height() / 2}, nullptr));
  hands_->frames();
  fill("contentCollectionView", {{"tfServer", "S2"}, {"tfCodeTrade", "GD-0001"}});
  send("contentCollectionView", "buttonOk", 2);
  EXPECT_TRUE(lastFeedbackHas("GD-0001"));
  EXPECT_TRUE(lastFeedbackHas("S2"));
}

TEST_F(SupportByTouchTest, TheSupportScreensFormsAreFilledSwitchedAndSentByTouch) {
  Orvek::getInstance()->showAssisstantScreen();
  hands_->frames();
  fill("tableView", {{"tfServer", "S1"},
                     {"tfUsername", "Rồng Lửa"},
                     {"tfEmailOrPhone", "0900000001"},
                     {"tvGameError", "Không vào được bản đồ"}});
  send("tableView", "sendBtnClicked", 1);
  EXPECT_TRUE(lastFeedbackHas("Không vào được bản đồ"));
  EXPECT_TRUE(lastFeedbackHas("S1"));

  // Its second button rebuilds the row as the payment-problem form.
  ASSERT_TRUE(hands_->tap(hands_->shownNamedIn("tableView", "btnErrorGold"))) << hands_->dump();
  hands_->frames();
  fill("tableView", {{"tfServer", "S2"}, {"tfCodeTrade", "GD-0002"}});
  send("tableView", "sendBtnClicked", 2);
  EXPECT_TRUE(lastFeedbackHas("GD-0002"));
}

}  // namespace
}  // namespace orvek::testing
