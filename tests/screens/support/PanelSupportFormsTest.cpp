/*
 * Tests the panel's support tab, where a segmented control swaps the panel's content between a
 * game-error form and a money-error form. The helpers open the panel on the support tab, look up
 * the form showing in its content, pick a segment through the driver, and tap a send button, then
 * wait on the fake server's running count of "feedback" requests. The tests cover how a new form
 * looks, that each form keeps and sends only its own values across segment and tab switches, that
 * replies are toasted after the panel is gone, that reused cells keep one fitted underline per
 * field, and that closing releases both panel and forms.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Utility/XUtility.h"
#include "View/Screen/GameErrorCollectionViewCell.h"
#include "View/Screen/MoneyErrorCollectionViewCell.h"
#include "platform/packs/PlaceholderTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/SegmentedControl.h"
#include "screens/support/SupportFixture.h"

namespace orvek::testing {
namespace {

using platform::ui::Color;
using platform::ui::DatePicker;

// Used only to leave the support tab and come back to it, so the panel rebuilds its support
// content.
constexpr int kMessagesTab = 4;

class PanelSupportFormsTest : public SupportFixture {
 protected:
  // Yields null when the panel fails to open, so callers assert on the result; the support tab is
  // picked only on a live panel.
  std::shared_ptr<MainViewController> openSupportTab() {
    auto panel = open();
    if (panel) {
      pickTab(panel, kSupportTab);
    }
    return panel;
  }
  std::shared_ptr<GameErrorCollectionViewCell> game(const std::shared_ptr<MainViewController>& p) {
    return content<GameErrorCollectionViewCell>(p);
  }
  std::shared_ptr<MoneyErrorCollectionViewCell> money(
      const std::shared_ptr<MainViewController>& p) {
    return content<MoneyErrorCollectionViewCell>(p);
  }
  // An ASSERT here ends only this helper, not the calling test. The streamed selection result
  // tells why a pick failed.
  void choose(const std::shared_ptr<platform::ui::SegmentedControl>& segment, int index) {
    ASSERT_TRUE(segment);
    const auto chosen = driver_->selectSegment(segment, index);
    ASSERT_TRUE(chosen) << chosen;
  }
  // `total` is the running count of feedback requests since the test began, not the count for this
  // call, so a test's second send passes 2.
  void send(const std::shared_ptr<platform::ui::Button>& button, std::size_t total) {
    tap(button);
    waitForReplies("feedback", total);
  }
  // Builds expected colours with the same hex parser the forms use, so both sides compare values
  // produced the same way.
  static Color hex(const char* text) { return XUtility::getInstance()->colorWithHexString(text); }
};

TEST_F(PanelSupportFormsTest, NewPanelShowsTheGameFormEmptyWithTodayAndTheSupportLook) {
  auto panel = openSupportTab();
  ASSERT_TRUE(panel);
  auto cell = game(panel);
  ASSERT_TRUE(cell) << driver_->dump();
  // Segment 0 is the game form.
  EXPECT_EQ(cell->segment()->selectedSegmentIndex(), 0);
  for (const auto& field :
       {cell->tfServer(), cell->tfUsername(), cell->tfTimeError(), cell->tfEmailOrPhone()}) {
    // Only the time field starts filled, with the fixture's fixed day. Each field also needs at
    // least one sublayer, which carries its underline.
    EXPECT_EQ(field->text(), field == cell->tfTimeError() ? kToday : "") << field->name();
    EXPECT_FALSE(field->layer().sublayers.empty()) << field->name() << " is underlined";
  }
  auto picker = std::dynamic_pointer_cast<DatePicker>(cell->tfTimeError()->inputView());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->datePickerMode(), platform::ui::DatePickerMode::DateAndTime);
  // The maximum date is the fixture's fixed now, so no later moment can be picked.
  EXPECT_EQ(picker->maximumDate(), platform::Date(kNow));
  auto description = cell->tvGameError();
  EXPECT_EQ(description->text(), "");
  EXPECT_EQ(description->placeholderColor(), hex("AAAAAA"));
  EXPECT_EQ(description->textColor(), hex("333333")) << "dark on the panel's white form";
  EXPECT_EQ(description->layer().cornerRadius, 5);
  EXPECT_EQ(description->layer().borderWidth, 1);
  EXPECT_EQ(description->layer().borderColor, hex("F7E920"));
  auto ok = cell->buttonOk();
  EXPECT_EQ(ok->layer().cornerRadius, 10);
  EXPECT_EQ(ok->layer().borderWidth, 1);
  EXPECT_EQ(ok->layer().borderColor, hex("FFFF00"));

  // A picked day and time shows as the day alone.
  ASSERT_TRUE(driver_->focus(cell->tfTimeError()));
  // kNow minus a day and an hour is 13 November 2023, 21:13:20 GMT. The field shows 13/11/2023 and
  // drops the time, even though the picker is in date-and-time mode.
  ASSERT_TRUE(driver_->pickDate(picker, platform::Date(kNow - 86400 - 3600)));
  EXPECT_EQ(cell->tfTimeError()->text(), "13/11/2023");
}

TEST_F(PanelSupportFormsTest, SegmentsSwitchFormsAndEachFormSendsOnlyItsOwnValues) {
  // Every feedback request is answered with status 1, so both sends below get a reply.
  answerFeedback({{"status", 1}, {"msg", "Đã nhận"}});
  auto panel = openSupportTab();
  ASSERT_TRUE(panel);
  auto gameForm = game(panel);
  typeAndEnd(gameForm->tfServer(), "S1");
  typeAndEnd(gameForm->tfUsername(), "Kiếm Khách");
  // Still being edited when the segment changes: written back first.
  ASSERT_TRUE(driver_->type(gameForm->tfEmailOrPhone(), "an@example.vn"));
  // Segment 1 moves the panel's indexHelp, and with it the content, to the money form.
  choose(gameForm->segment(), 1);
  EXPECT_EQ(panel->indexHelp(), 1);

  auto moneyForm = money(panel);
  ASSERT_TRUE(moneyForm) << driver_->dump();
  EXPECT_EQ(moneyForm->segment()->selectedSegmentIndex(), 1);
  // The money form starts from its own values: its server field is empty though the game form
  // holds S1.
  EXPECT_EQ(moneyForm->tfServer()->text(), "");
  EXPECT_EQ(moneyForm->tfTimeCharge()->text(), kToday);
  EXPECT_EQ(moneyForm->backgroundColor(), Color::clear());
  typeAndEnd(moneyForm->tfTypeCharge(), "thẻ cào");
  typeAndEnd(moneyForm->tfCodeTrade(), "TX-77");
  send(moneyForm->buttonOk(), 1);
  // Only the money form's values go out under type PURCHASE. The game form's name, server and
  // contact stay empty in this request.
  EXPECT_EQ(lastFeedback(), feedback("PURCHASE", "", "", kToday, "", "", "thẻ cào", "TX-77"));

  choose(money(panel)->segment(), 0);
  EXPECT_EQ(panel->indexHelp(), 0);
  // The switch back replaces the content, so the game form is looked up again.
  gameForm = game(panel);
  ASSERT_TRUE(gameForm);
  EXPECT_EQ(gameForm->tfServer()->text(), "S1") << "the game form goes on from its own values";
  EXPECT_EQ(gameForm->tfEmailOrPhone()->text(), "an@example.vn");
  // This is the second feedback of the test, so the total is 2.
  send(gameForm->buttonOk(), 2);
  // The game form's values go out under type GAME, with nothing from the money form's charge type
  // or trade code.
  EXPECT_EQ(lastFeedback(),
            feedback("GAME", "Kiếm Khách", "S1", kToday, "an@example.vn", "", "", ""));

  // Its own segment changes nothing.
  choose(game(panel)->segment(), 0);
  EXPECT_EQ(panel->indexHelp(), 0);
}

TEST_F(PanelSupportFormsTest, FormLastChosenComesBackAfterAnotherTab) {
  auto panel = openSupportTab();
  ASSERT_TRUE(panel);
  typeAndEnd(game(panel)->tfServer(), "S5");
  choose(game(panel)->segment(), 1);
  // Typed and ended on the money form after the switch. No later switch or send happens before the
  // tab change.
  typeAndEnd(money(panel)->tfCodeTrade(), "TX-1");
  // Only a switch or a send hands a form over: typed after the switch, the code is not kept.
  pickTab(panel, kMessagesTab);
  pickTab(panel, kSupportTab);
  auto back = money(panel);
  ASSERT_TRUE(back) << driver_->dump();
  // Empty: leaving the tab does not hand the money form over. The game form's S5, handed over by
  // the earlier switch, still comes back.
  EXPECT_EQ(back->tfCodeTrade()->text(), "");
  choose(back->segment(), 0);
  EXPECT_EQ(game(panel)->tfServer()->text(), "S5");
}

TEST_F(PanelSupportFormsTest, TwoQuickSendsSendTwiceAndToastTwice) {
  answerFeedback({{"status", 1}, {"msg", "Đã nhận"}});
  auto panel = openSupportTab();
  ASSERT_TRUE(panel);
  // Counted from the toasts already shown once the panel is open, so only the two replies below
  // are measured.
  const std::size_t before = driver_->recentToasts().size();
  tap(game(panel)->buttonOk());
  // Both taps land before any reply is handled. Neither is dropped as a repeat, so the server
  // counts two and two toasts follow.
  tap(game(panel)->buttonOk());
  waitForReplies("feedback", 2);
  EXPECT_EQ(server().count("feedback"), 2u);
  EXPECT_EQ(driver_->recentToasts().size(), before + 2);
}

TEST_F(PanelSupportFormsTest, AReplyAfterThePanelClosedIsStillToasted) {
  // Runs across both rounds, because the server's feedback count is not reset between them.
  std::size_t sent = 0;
  for (bool purchase : {false, true}) {
    SCOPED_TRACE(purchase ? "purchase form" : "game form");
    // Status 0 is a refusal, yet its message must still be toasted.
    answerFeedback({{"status", 0}, {"msg", purchase ? "Sai mã giao dịch" : "Thiếu mô tả"}});
    std::weak_ptr<MainViewController> weak;
    std::size_t before = 0;
    {
      auto panel = openSupportTab();
      ASSERT_TRUE(panel);
      weak = panel;
      if (purchase) {
        choose(game(panel)->segment(), 1);
      }
      before = driver_->recentToasts().size();
      tap(purchase ? money(panel)->buttonOk() : game(panel)->buttonOk());
      ++sent;
      // Closed in the same turn as the send, with no pump between: the reply is handled only
      // once the panel has gone.
      tap(driver_->find("buttonClose", panel->view()));
    }
    // Pumping first lets the close finish and drops the panel. Only then is the reply awaited, so
    // the toast is raised with no panel alive.
    driver_->runUntilIdle();
    ASSERT_TRUE(weak.expired());
    waitForReplies("feedback", sent);

    // The toasts are sliced from `before` to ignore earlier rounds: the only new toast must be
    // this reply's message.
    const auto toasts = driver_->recentToasts();
    EXPECT_EQ(std::vector<std::string>(toasts.begin() + static_cast<std::ptrdiff_t>(before),
                                       toasts.end()),
              std::vector<std::string>{purchase ? "Sai mã giao dịch" : "Thiếu mô tả"})
        << "a toast needs no panel";
  }
}

TEST_F(PanelSupportFormsTest, AReusedFormKeepsOneUnderlinePerFieldFittedToIt) {
  auto panel = openSupportTab();
  ASSERT_TRUE(panel);
  // Each pick fills the reused cells again.
  for (int round = 0; round < 3; ++round) {
    choose(game(panel)->segment(), 1);
    choose(money(panel)->segment(), 0);
  }
  pickTab(panel, kMessagesTab);
  pickTab(panel, kSupportTab);
  auto gameForm = game(panel);
  ASSERT_TRUE(gameForm);
  // A field that changed size since: its underline follows at the next fill.
  auto narrower = gameForm->tfServer()->frame();
  narrower.size.width -= 40;
  gameForm->tfServer()->setFrame(narrower);
  choose(gameForm->segment(), 1);
  choose(money(panel)->segment(), 0);
  gameForm = game(panel);
  // gameForm keeps the cell of the last game fill. The lambda then switches to the money form and
  // returns that form, so fields of both are checked.
  auto moneyForm = [&] {
    choose(gameForm->segment(), 1);
    return money(panel);
  }();
  ASSERT_TRUE(moneyForm);
  for (const auto& field :
       {gameForm->tfServer(), gameForm->tfUsername(), gameForm->tfTimeError(),
        gameForm->tfEmailOrPhone(), moneyForm->tfServer(), moneyForm->tfUserName(),
        moneyForm->tfTimeCharge(), moneyForm->tfTypeCharge(), moneyForm->tfCodeTrade(),
        moneyForm->tfPhoneNumber()}) {
    ASSERT_TRUE(field);
    SCOPED_TRACE(field->name());
    // Exactly one sublayer per field: refills must replace the underline, not add another.
    ASSERT_EQ(field->layer().sublayers.size(), 1u);
    const auto size = field->bounds().size;
    // The underline starts one point above the field's bottom edge and spans its current width.
    // For a field 40 points high its origin y is 39.
    EXPECT_EQ(field->layer().sublayers[0].frame,
              platform::ui::Rect(0, size.height - 1, size.width, size.height));
  }
  EXPECT_EQ(gameForm->tfServer()->frame(), narrower) << "the resize is the one tried";
}

TEST_F(PanelSupportFormsTest, ClosedPanelReleasesItsSupportForms) {
  std::weak_ptr<MainViewController> weakPanel;
  std::weak_ptr<platform::ui::CollectionViewCell> weakForm;
  {
    auto panel = openSupportTab();
    ASSERT_TRUE(panel);
    weakPanel = panel;
    // weakForm is pointed at the money form below, the form showing when the panel closes.
    weakForm = game(panel);
    choose(game(panel)->segment(), 1);
    weakForm = money(panel);
    ASSERT_FALSE(weakForm.expired());
    close(panel);
  }
  // Release may wait for the pump, so expiry is checked only after it runs.
  driver_->runUntilIdle();
  EXPECT_TRUE(weakPanel.expired());
  EXPECT_TRUE(weakForm.expired());
}

}  // namespace
}  // namespace orvek::testing
