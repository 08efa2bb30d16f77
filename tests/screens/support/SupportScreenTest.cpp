/*
 * Tests the support screen, a table view whose single row holds either the game-error form or the
 * purchase form. Tab buttons inside each form rebuild that row as the other form. The helpers
 * fetch the row-0 cell as the wanted form type and tap its send button, then wait on the fake
 * server's running count of "feedback" requests. The tests cover the prototype and background
 * chosen by orientation and form, the date picker's limits, what each form sends, text kept across
 * tab taps, rotation and reappearance, reply toasts, the row's minimum height, and closing and
 * back navigation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Utility/XUtility.h"

#include "View/Screen/CellAssistanceGoldError.h"
#include "View/Screen/CellAssistanceHorizotal.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/packs/PlaceholderTextView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/testing/BusRecorder.h"
#include "screens/support/SupportFixture.h"

namespace orvek::testing {
namespace {

using platform::ui::Color;
using platform::ui::DatePicker;
using platform::ui::IndexPath;
using platform::ui::InterfaceOrientation;
using Recorder = platform::ui::testing::BusRecorder;

class SupportScreenTest : public SupportFixture {
 protected:
  template <class Form>
  std::shared_ptr<Form> form(const std::shared_ptr<VCAssistance>& screen) {
    // Section 0, row 0 holds whichever form is showing; the driver returns it as the requested
    // cell type.
    return driver_->cellAt<Form>(screen->tableView(), IndexPath::forRow(0, 0));
  }
  std::shared_ptr<CellAssistanceHorizotal> game(const std::shared_ptr<VCAssistance>& screen) {
    return form<CellAssistanceHorizotal>(screen);
  }
  std::shared_ptr<CellAssistanceGoldError> gold(const std::shared_ptr<VCAssistance>& screen) {
    return form<CellAssistanceGoldError>(screen);
  }
  // `total` is the running feedback count of the test, not the count for this send.
  void send(const std::shared_ptr<platform::ui::TableViewCell>& cell, std::size_t total) {
    tap(driver_->find("sendBtnClicked", cell));
    waitForReplies("feedback", total);
  }
};

TEST_F(SupportScreenTest, PrototypeAndBackgroundFollowTheFormAndTheOrientation) {
  struct Case {
    InterfaceOrientation device;
    bool purchase;
    const char* identifier;
    const char* background;
  };
  // Portrait uses the Horizotal prototype with the backgroundLogin image. Either landscape side
  // uses the Vertical prototype with backgroundLoginVertical. The purchase form has prototypes of
  // its own.
  const Case cases[] = {
      {InterfaceOrientation::Portrait, false, "assistanceCellHorizotal", "backgroundLogin"},
      {InterfaceOrientation::LandscapeLeft, false, "assistanceCellVertical",
       "backgroundLoginVertical"},
      {InterfaceOrientation::Portrait, true, "assistanceGoldCellHorizotal", "backgroundLogin"},
      {InterfaceOrientation::LandscapeRight, true, "assistanceGoldCellVertical",
       "backgroundLoginVertical"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    // Rotated before opening, so the screen starts in that orientation rather than turning later.
    driver_->rotate(c.device);
    auto screen = openSupport();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->orientation(), c.device);
    if (c.purchase) {
      // The purchase form is reached only through the game form's btnErrorGold tab.
      tap(game(screen)->btnErrorGold());
    }
    auto cell = form<platform::ui::TableViewCell>(screen);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
    // Checks the form's class as well as its identifier: the purchase prototypes must give the
    // purchase cell type.
    EXPECT_EQ(c.purchase, std::dynamic_pointer_cast<CellAssistanceGoldError>(cell) != nullptr);
    auto image = screen->backgroundImage()->image();
    ASSERT_TRUE(image) << "the kit's bundle has " << c.background;
    EXPECT_EQ(image->name(), c.background);
    EXPECT_TRUE(screen->navigationController()->navigationBarHidden());
    // Each case closes its screen so the next openSupport presents a fresh one.
    tap(driver_->find("buttonCloseClicked", cell));
    settle();
  }
}

TEST_F(SupportScreenTest, GameFormIsSetUpWithTodayAPickerAndItsColours) {
  auto screen = openSupport();
  ASSERT_TRUE(screen);
  auto cell = game(screen);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->tfTimeError()->text(), kToday);
  auto picker = std::dynamic_pointer_cast<DatePicker>(cell->tfTimeError()->inputView());
  ASSERT_TRUE(picker);
  // Date only here, unlike the panel's date-and-time picker.
  EXPECT_EQ(picker->datePickerMode(), platform::ui::DatePickerMode::Date);
  EXPECT_EQ(picker->maximumDate(), platform::Date(kNow));
  EXPECT_EQ(picker->backgroundColor(), Color::whiteColor());
  for (const auto& field :
       {cell->tfServer(), cell->tfUsername(), cell->tfTimeError(), cell->tfEmailOrPhone()}) {
    EXPECT_TRUE(field->isLeftViewShown()) << field->name();
    // Each field shows a left view 10 points wide and 40 high.
    EXPECT_EQ(field->leftView()->frame(), platform::ui::Rect(0, 0, 10, 40));
    EXPECT_EQ(field->text(), field == cell->tfTimeError() ? kToday : "");
  }
  auto description = cell->tvGameError();
  EXPECT_EQ(description->placeholder(),
            "Bạn vui lòng mô tả chi tiết và chính xác để được hỗ trợ tốt nhất");
  EXPECT_EQ(description->placeholderColor(), XUtility::getInstance()->colorWithHexString("AAAAAA"));
  EXPECT_EQ(description->textColor(), Color::whiteColor());

  // A picked day shows as the day only, and is the one that goes out.
  ASSERT_TRUE(driver_->focus(cell->tfTimeError()));
  // kNow minus 40 days is 5 October 2023, 22:13:20 GMT, shown as 05/10/2023.
  ASSERT_TRUE(driver_->pickDate(picker, platform::Date(kNow - 40 * 86400)));
  EXPECT_EQ(cell->tfTimeError()->text(), "05/10/2023");
  // No day after today.
  ASSERT_TRUE(driver_->pickDate(picker, platform::Date(kNow + 5 * 86400)));
  EXPECT_EQ(cell->tfTimeError()->text(), kToday);
}

TEST_F(SupportScreenTest, EmptyFormsSendTheirTypeAndTheDateTheyShow) {
  answerFeedback({{"status", 1}, {"msg", "Đã gửi yêu cầu"}});
  auto screen = openSupport();
  ASSERT_TRUE(screen);
  send(game(screen), 1);
  // An empty game form still sends its type and the date its time field shows; every other field
  // goes out empty.
  EXPECT_EQ(lastFeedback(), feedback("GAME", "", "", kToday, "", "", "", ""));
  EXPECT_EQ(driver_->recentToasts(), std::vector<std::string>{"Đã gửi yêu cầu"});

  // The tab rebuilds the row as the purchase form, which is sent empty in the same way under
  // PURCHASE.
  tap(game(screen)->btnErrorGold());
  send(gold(screen), 2);
  EXPECT_EQ(lastFeedback(), feedback("PURCHASE", "", "", kToday, "", "", "", ""));
  EXPECT_EQ(screen, driver_->topController()) << "the screen stays open";
}

TEST_F(SupportScreenTest, EachFormKeepsItsOwnTextAcrossTabSwitchesAndSendsOnlyIts) {
  answerFeedback({{"status", 1}, {"msg", "ok"}});
  auto screen = openSupport();
  ASSERT_TRUE(screen);
  auto gameForm = game(screen);
  typeAndEnd(gameForm->tfServer(), "S1");
  typeAndEnd(gameForm->tfUsername(), "Kiếm Khách");
  typeAndEnd(gameForm->tfEmailOrPhone(), "an@example.vn");
  // The description is still being edited when the tab is tapped.
  ASSERT_TRUE(driver_->type(gameForm->tvGameError(), "mất đồ"));
  // The tab tap must first write back the description still in edit, or the text would be lost
  // when the row is rebuilt.
  tap(gameForm->btnErrorGold());

  auto goldForm = gold(screen);
  ASSERT_TRUE(goldForm);
  EXPECT_EQ(goldForm->tfServer()->text(), "") << "the purchase form starts from its own";
  typeAndEnd(goldForm->tfServer(), "S9");
  typeAndEnd(goldForm->tfTypeCharge(), "thẻ cào");
  typeAndEnd(goldForm->tfCodeTrade(), "TX-77");
  // Left in edit; the next tab tap has to write it back.
  ASSERT_TRUE(driver_->type(goldForm->tfPhoneNumber(), "0909"));
  tap(goldForm->btnErrorGame());

  gameForm = game(screen);
  ASSERT_TRUE(gameForm);
  EXPECT_EQ(gameForm->tfServer()->text(), "S1");
  EXPECT_EQ(gameForm->tfUsername()->text(), "Kiếm Khách");
  EXPECT_EQ(gameForm->tvGameError()->text(), "mất đồ");
  send(gameForm, 1);
  EXPECT_EQ(lastFeedback(),
            feedback("GAME", "Kiếm Khách", "S1", kToday, "an@example.vn", "mất đồ", "", ""));

  tap(game(screen)->btnErrorGold());
  goldForm = gold(screen);
  EXPECT_EQ(goldForm->tfPhoneNumber()->text(), "0909") << "written back by the tab";
  send(goldForm, 2);
  // The purchase form's phone goes out as the contact, with its own server, charge type and trade
  // code.
  EXPECT_EQ(lastFeedback(), feedback("PURCHASE", "", "S9", kToday, "0909", "", "thẻ cào", "TX-77"));
}

TEST_F(SupportScreenTest, OwnTabOnlyEndsTheEditing) {
  auto screen = openSupport();
  ASSERT_TRUE(screen);
  auto cell = game(screen);
  ASSERT_TRUE(driver_->type(cell->tfServer(), "S2"));
  // Tapping the tab of the form already showing only ends editing. S2 is stored in dataGame under
  // name_sv, type stays 0 for the game form, and the cell is not rebuilt.
  tap(cell->btnErrorgame());
  EXPECT_FALSE(cell->tfServer()->isFirstResponder());
  EXPECT_EQ(screen->dataGame()->at("name_sv"), platform::Value("S2"));
  EXPECT_EQ(screen->type(), 0);
  EXPECT_EQ(game(screen), cell);
}

TEST_F(SupportScreenTest, TypedTextSurvivesRotationAndReappearance) {
  auto screen = openSupport();
  ASSERT_TRUE(screen);
  auto cell = game(screen);
  typeAndEnd(cell->tfUsername(), "Kiếm Khách");
  // Still editing at the moment of the rotation.
  ASSERT_TRUE(driver_->type(cell->tfServer(), "S3"));

  // Rotation reloads the row with the Vertical prototype. Text from the ended field and from the
  // one still in edit both carry over.
  driver_->rotate(InterfaceOrientation::LandscapeLeft);
  auto turned = game(screen);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->reuseIdentifier(), "assistanceCellVertical");
  EXPECT_EQ(turned->tfUsername()->text(), "Kiếm Khách");
  EXPECT_EQ(turned->tfServer()->text(), "S3");
  EXPECT_EQ(screen->backgroundImage()->image()->name(), "backgroundLoginVertical");

  typeAndEnd(turned->tfEmailOrPhone(), "0912");
  // Called directly as a reappearance; the row is filled again from the stored values.
  screen->viewWillAppear(false);
  auto again = game(screen);
  EXPECT_EQ(again->tfEmailOrPhone()->text(), "0912");
  EXPECT_EQ(again->tfServer()->text(), "S3");
}

TEST_F(SupportScreenTest, ReplyMessageIsToastedWhateverTheStatusAndNothingWithoutOne) {
  struct Case {
    const char* name;
    platform::Dictionary reply;
    std::vector<std::string> toasts;
  };
  const Case cases[] = {
      {"refused", {{"status", 0}, {"msg", "Thiếu thông tin"}}, {"Thiếu thông tin"}},
      {"no msg", {{"status", 1}}, {}},
      {"msg not a text", {{"status", 1}, {"msg", 5}}, {}},
  };
  std::size_t sent = 0;
  auto screen = openSupport();
  ASSERT_TRUE(screen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = driver_->recentToasts().size();
    answerFeedback(c.reply);
    // Incremented before the call, so the totals run 1, 2, 3 across the cases on the same screen.
    send(game(screen), ++sent);
    settle();
    const auto toasts = driver_->recentToasts();
    EXPECT_EQ(std::vector<std::string>(toasts.begin() + static_cast<std::ptrdiff_t>(before),
                                       toasts.end()),
              c.toasts);
  }
}

TEST_F(SupportScreenTest, AReplyAfterTheScreenClosedIsStillToasted) {
  std::size_t sent = 0;
  for (bool purchase : {false, true}) {
    SCOPED_TRACE(purchase ? "purchase form" : "game form");
    answerFeedback({{"status", 1}, {"msg", purchase ? "Đã nhận giao dịch" : "Đã nhận lỗi"}});
    std::weak_ptr<VCAssistance> weak;
    {
      auto screen = openSupport();
      ASSERT_TRUE(screen);
      weak = screen;
      if (purchase) {
        tap(game(screen)->btnErrorGold());
      }
      tap(driver_->find("sendBtnClicked", form<platform::ui::TableViewCell>(screen)));
      ++sent;
    }
    const std::size_t before = driver_->recentToasts().size();
    // Closed with the request in flight.
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    root_vc_->dismissViewController(false);
    settle();
    // The screen must be gone before the reply is awaited, so the toast is shown with no screen
    // alive.
    ASSERT_TRUE(weak.expired());
    waitForReplies("feedback", sent);

    const auto toasts = driver_->recentToasts();
    EXPECT_EQ(std::vector<std::string>(toasts.begin() + static_cast<std::ptrdiff_t>(before),
                                       toasts.end()),
              std::vector<std::string>{purchase ? "Đã nhận giao dịch" : "Đã nhận lỗi"})
        << "a toast needs no screen";
  }
}

TEST_F(SupportScreenTest, RowIsAtLeastFiveHundredPointsHigh) {
  struct Case {
    double screenHeight;
    double row;
  };
  auto screen = openSupport();
  ASSERT_TRUE(screen);
  const auto saved = platform::ui::Screen::main().bounds();
  // The row height is the screen height with a floor of 500: 400 gives 500, 500 stays 500, and 812
  // gives 812.
  for (const Case& c : {Case{400, 500}, Case{500, 500}, Case{812, 812}}) {
    platform::ui::Screen::main().setBounds({0, 0, 375, c.screenHeight});
    EXPECT_EQ(screen->heightForRow(*screen->tableView(), IndexPath::forRow(0, 0)), c.row);
  }
  // The main screen's bounds are shared, so they are restored for later tests.
  platform::ui::Screen::main().setBounds(saved);
}

TEST_F(SupportScreenTest, CloseFromEitherFormPostsDismissesAndReleasesTheScreen) {
  for (bool purchase : {false, true}) {
    SCOPED_TRACE(purchase ? "purchase form" : "game form");
    std::weak_ptr<VCAssistance> weak;
    std::weak_ptr<platform::ui::TableViewCell> weakCell;
    {
      auto screen = openSupport();
      ASSERT_TRUE(screen);
      if (purchase) {
        tap(game(screen)->btnErrorGold());
      }
      auto cell = form<platform::ui::TableViewCell>(screen);
      weak = screen;
      weakCell = cell;
      // Records only the close event from here on; one tap on close must post it exactly once.
      Recorder bus({"evt_ATCloseVC"});
      tap(driver_->find("buttonCloseClicked", cell));
      settle();
      EXPECT_EQ(bus.count("evt_ATCloseVC"), 1u);
    }
    // Release may wait for the pump, so the checks below run only after it.
    driver_->runUntilIdle();
    EXPECT_EQ(root_vc_->presentedViewController(), nullptr) << driver_->dump();
    EXPECT_TRUE(weak.expired()) << "nothing keeps a closed screen alive";
    EXPECT_TRUE(weakCell.expired()) << "nor its form";
  }
}

TEST_F(SupportScreenTest, BackPopsTheStack) {
  auto screen = openSupport();
  ASSERT_TRUE(screen);
  auto navigation = screen->navigationController();
  // A second instance from the storyboard, pushed onto the same navigation stack.
  auto second = std::dynamic_pointer_cast<VCAssistance>(
      XUtility::getInstance()->getViewController(VCAssistance::kStoryboardIdentifier));
  ASSERT_TRUE(second);
  navigation->pushViewController(second, false);
  settle();
  // Invokes the back action as the button would, with no sender.
  second->actionNamed("onBtnBack:")(nullptr);
  settle();
  // Back pops just the top controller, so the first screen is on top again.
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(navigation->topViewController(), screen);
}

}  // namespace
}  // namespace orvek::testing
