/*
 * Exercises the registration screen reached from the launcher's login screen, with the account
 * server unreachable. Tests cover the form as it opens and how it is styled per idiom and per
 * trade switch. They check how field text reaches the screen's `tempData` only at the end of
 * editing, the date pickers, and the registration request built on accept. They also cover
 * rotation refills, row height, leaving by back, quit or close, update mode and the terms page.
 * Tests that open the screen more than once post "evt_ATCloseVC" and settle at the end of each
 * pass, so every pass starts again from the launcher.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/XUtility.h"
#include "View/Screen/CellRegisterHorizotal.h"
#include "View/Screen/RuleViewController.h"
#include "View/Screen/VCLogin.h"
#include "View/Screen/VCRegisterNew.h"
#include "platform/foundation/Date.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "platform/ui/testing/BusRecorder.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::DatePicker;
using platform::ui::IndexPath;
using platform::ui::InterfaceOrientation;
using platform::ui::Label;
using platform::ui::TextField;
using platform::ui::View;
using platform::ui::testing::Driver;
using Recorder = platform::ui::testing::BusRecorder;
using Cell = CellRegisterHorizotal;

// The toast text the screen shows when the password and its confirmation differ, including a fresh
// form where neither was ever typed.
constexpr const char* kMismatch = "Mật khẩu và xác nhận mật khẩu không khớp";

// The dictionary a fresh register form hands over after one end of editing.
Dictionary emptyForm(bool checkbox) {
  // Eleven keys: the ten fields plus the check box state; the request on accept drops
  // "confirmPass" and "checkbox" and adds "loginType".
  return Dictionary{{"loginName", ""},     {"password", ""},  {"confirmPass", ""},   {"email", ""},
                    {"phone", ""},         {"address", ""},   {"birthday", ""},      {"cmnd", ""},
                    {"location_cmnd", ""}, {"time_cmnd", ""}, {"checkbox", checkbox}};
}

// The registration screen reached as a player reaches it: the launcher's login screen, then its
// register button, over a game whose account server is a closed loopback port.
class RegisterScreenTest : public ScreenFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    // Passes false where the end-to-end registration tests pass true.
    setUpScreens(false);
  }

  // `tapRegister` false presses the login screen's register button from code: in landscape the
  // button lies below the bottom of the screen until the player scrolls to it.
  std::shared_ptr<VCRegisterNew> open(bool tapRegister = true) {
    // Kept so `navigation()` can reach the stack and tests can compare the top controller against
    // it.
    login_ = openLogin();
    if (!login_) {
      return nullptr;
    }
    if (tapRegister) {
      const auto tapped = driver_->tap(login_->buttonRegister());
      EXPECT_TRUE(tapped) << tapped;
    } else {
      // Calls the button's action directly with no sender.
      login_->onBtnRegister(nullptr);
    }
    settle();
    auto screen = std::dynamic_pointer_cast<VCRegisterNew>(driver_->topController());
    EXPECT_TRUE(screen) << driver_->dump();
    return screen;
  }

  std::shared_ptr<Cell> form(const std::shared_ptr<VCRegisterNew>& screen) {
    // The whole form is the single row 0 of section 0.
    auto cell = driver_->cellAt<Cell>(screen->tableView(), IndexPath::forRow(0, 0));
    EXPECT_TRUE(cell) << driver_->dump();
    return cell;
  }

  void typeAndEnd(const std::shared_ptr<TextField>& field, const std::string& text) {
    // A fatal assertion here ends only this helper, not the calling test; later checks in the test
    // still run.
    ASSERT_TRUE(field);
    const auto typed = driver_->type(field, text);
    ASSERT_TRUE(typed) << typed;
    // Ending editing is what hands the field's text to the screen.
    driver_->endEditing(field);
  }

  std::shared_ptr<platform::ui::NavigationController> navigation() const {
    // Null until `open` has run.
    return login_ ? login_->navigationController() : nullptr;
  }

  std::shared_ptr<VCLogin> login_;
};

// --- The form as it opens ------------------------------------------------------------------------

TEST_F(RegisterScreenTest, OpensAsAnEmptyTickedRegisterFormWithItsPrompts) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);

  EXPECT_TRUE(cell->isRegister());
  EXPECT_TRUE(cell->isCheck());
  // Before any editing the screen holds only the starting tick, not the empty field keys.
  EXPECT_EQ(screen->tempData(), (Dictionary{{"checkbox", 1}}));
  EXPECT_EQ(cell->labelHeader()->text(), "ĐĂNG KÍ TÀI KHOẢN");
  EXPECT_TRUE(cell->buttonAccept()->isEnabled());
  EXPECT_EQ(
      cell->buttonCheck()->backgroundImageForState(platform::ui::ControlState::Normal)->name(),
      "nutcheckxanh");
  // Only update mode writes the password caption.
  EXPECT_EQ(cell->labelPassword()->text(), "Mật khẩu");
  // Register mode leaves the caption as plain text.
  EXPECT_FALSE(cell->labelPassword()->attributedText());
  for (const auto& label : {cell->labelEmail(), cell->labelUsername(), cell->labelPhoneNumber(),
                            cell->labelAlertUserName()}) {
    EXPECT_TRUE(label->isHidden()) << label->name();
  }

  struct Field {
    std::shared_ptr<TextField> field;
    const char* placeholder;
  };
  const Field fields[] = {
      {cell->tfUsername(), "Từ 5-15 ký tự"},
      {cell->tfPassword(), "Mật khẩu từ 5-15 ký tự"},
      {cell->tfConfirmPass(), "Vui lòng nhập lại mật khẩu"},
      {cell->tfEmail(), "Nhập email của bạn"},
      {cell->tfPhoneNumber(), "Nhập số điện thoại của bạn"},
      {cell->tfAddress(), "Vui lòng nhập địa chỉ"},
      {cell->tfDateOfBirth(), "Nhập ngày sinh của bạn"},
      {cell->tfCMND(), "Nhập số chứng minh thư"},
      {cell->tfPlaceCMND(), "Nhập nơi cấp"},
      {cell->tfDateCMND(), "DD/MM/YYYY"},
  };
  // Only the password and confirmation fields hide their text.
  for (const Field& f : fields) {
    SCOPED_TRACE(f.field->name());
    EXPECT_EQ(f.field->text(), "");
    EXPECT_EQ(f.field->placeholder(), f.placeholder);
    EXPECT_EQ(f.field->placeholderColor(), Color::lightGray());
    EXPECT_EQ(f.field->delegate(), cell);
    ASSERT_TRUE(f.field->leftView());
    EXPECT_EQ(f.field->leftView()->frame().size, (platform::ui::Size{15, 10}));
    EXPECT_EQ(f.field->leftViewMode(), platform::ui::TextFieldViewMode::Always);
    EXPECT_EQ(f.field->isSecureTextEntry(),
              f.field == cell->tfPassword() || f.field == cell->tfConfirmPass());
  }
  // The stack is the login screen with the form pushed on top.
  ASSERT_EQ(navigation()->viewControllers().size(), 2u);
  EXPECT_EQ(navigation()->viewControllers().front(), login_);
}

TEST_F(RegisterScreenTest, FormStylingFollowsPhoneOrPad) {
  struct Case {
    platform::UserInterfaceIdiom idiom;
    double buttonRadius;
    double fieldRadius;
    double fieldBorder;
  };
  // On a phone the fields keep the layout's own corners and border.
  const Case cases[] = {{platform::UserInterfaceIdiom::Phone, 5, 5, 1},
                        {platform::UserInterfaceIdiom::Pad, 15, 20, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idiom == platform::UserInterfaceIdiom::Pad ? "pad" : "phone");
    // Set before opening so the cell is styled for this idiom when it is built.
    driver_->setIdiom(c.idiom);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = form(screen);
    ASSERT_TRUE(cell);
    for (const auto& button : {cell->buttonAccept(), cell->buttonQuit()}) {
      EXPECT_EQ(button->layer().cornerRadius, c.buttonRadius);
      EXPECT_TRUE(button->clipsToBounds());
    }
    const auto& quit = cell->buttonQuit()->layer();
    EXPECT_EQ(quit.borderWidth, 1);
    EXPECT_EQ(quit.borderColor, Color::gray());
    EXPECT_EQ(quit.shadowColor, Color::gray());
    EXPECT_EQ(quit.shadowRadius, 3);
    for (const auto& field : {cell->tfUsername(), cell->tfDateCMND()}) {
      EXPECT_EQ(field->layer().cornerRadius, c.fieldRadius);
      EXPECT_EQ(field->layer().borderWidth, c.fieldBorder);
    }
    EXPECT_EQ(screen->tableView()->layer().cornerRadius, 20) << "the kit's card look";
    // Closes the screens so the next idiom gets a freshly built form.
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    settle();
  }
}

TEST_F(RegisterScreenTest, TradeSwitchShowsOrHidesTermsAndFooterButAcceptFollowsTheBox) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "switch on" : "switch off");
    SDKConfig::getInstance()->setIsHiddenTradeButton(shown);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = form(screen);
    ASSERT_TRUE(cell);
    for (const std::shared_ptr<View>& view :
         {cell->viewFooter(), std::shared_ptr<View>(cell->labelCopyright()),
          std::shared_ptr<View>(cell->labelHotline()), std::shared_ptr<View>(cell->buttonCheck()),
          std::shared_ptr<View>(cell->labelTermAndCondition())}) {
      EXPECT_EQ(view->isHidden(), !shown) << view->name();
    }
    // With the box out of reach, the screen's starting tick is what keeps accept usable.
    EXPECT_TRUE(cell->buttonAccept()->isEnabled());
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    settle();
  }
}

// --- Hand-over and the check box -----------------------------------------------------------------

TEST_F(RegisterScreenTest, EndOfEditingHandsOverEveryKeyAndTheBoxOnlyThen) {
  SDKConfig::getInstance()->setIsHiddenTradeButton(true);
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);

  // The first end of editing hands over every key, empty ones as "", with the box ticked.
  typeAndEnd(cell->tfUsername(), "ab");
  Dictionary expected = emptyForm(true);
  expected["loginName"] = "ab";
  EXPECT_EQ(screen->tempData(), expected);

  // Unticking greys and disables accept at once; the dictionary hears of it at the next end of
  // editing only.
  tap(cell->buttonCheck());
  EXPECT_FALSE(cell->isCheck());
  EXPECT_FALSE(cell->buttonAccept()->isEnabled());
  EXPECT_EQ(cell->buttonAccept()->titleColorForState(platform::ui::ControlState::Normal),
            Color::gray());
  EXPECT_EQ(
      cell->buttonCheck()->backgroundImageForState(platform::ui::ControlState::Normal)->name(),
      "nutkhongcheck");
  EXPECT_EQ(screen->tempData(), expected);
  // Tapping a disabled button reports failure.
  EXPECT_FALSE(driver_->tap(cell->buttonAccept())) << "a disabled accept does nothing";

  typeAndEnd(cell->tfAddress(), "  12 Hàng Bài ");
  expected["address"] = "  12 Hàng Bài ";
  // Only this later end of editing carries the unticked box into the dictionary.
  expected["checkbox"] = false;
  EXPECT_EQ(screen->tempData(), expected) << "texts go as typed, untrimmed";

  // Re-ticking enables accept at once, while the dictionary still says false until the next end of
  // editing.
  tap(cell->buttonCheck());
  EXPECT_TRUE(cell->buttonAccept()->isEnabled());
  EXPECT_EQ(screen->tempData().at("checkbox"), Value(false));
}

TEST_F(RegisterScreenTest, DatePickersWriteDayMonthYearInTheDeviceZoneIntoTheirOwnField) {
  // 4 March 2001 20:00 GMT is already the 5th in a zone seven hours ahead.
  const platform::Date picked(983736000);
  // 1700000000 is 14 November 2023 22:13:20 GMT; it becomes both pickers' maximum date.
  const platform::Date now(1700000000);
  driver_->setNow(now);
  // Seven hours ahead of GMT, so both dates land a day later than in GMT.
  driver_->setTimeZone(platform::TimeZone::forSecondsFromGMT(7 * 3600));
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  auto birthday = std::dynamic_pointer_cast<DatePicker>(cell->tfDateOfBirth()->inputView());
  auto issued = std::dynamic_pointer_cast<DatePicker>(cell->tfDateCMND()->inputView());
  ASSERT_TRUE(birthday && issued);
  // Each date field has its own picker, so one pick cannot write the other field.
  ASSERT_NE(birthday, issued);
  for (const auto& picker : {birthday, issued}) {
    EXPECT_EQ(picker->datePickerMode(), platform::ui::DatePickerMode::Date);
    EXPECT_EQ(picker->maximumDate(), now);
    EXPECT_EQ(picker->backgroundColor(), Color::whiteColor());
  }

  ASSERT_TRUE(driver_->focus(cell->tfDateOfBirth()));
  ASSERT_TRUE(driver_->pickDate(birthday, picked));
  EXPECT_EQ(cell->tfDateOfBirth()->text(), "05/03/2001");
  EXPECT_EQ(cell->tfDateCMND()->text(), "");
  // Picking writes the field's text but does not hand it to the screen.
  EXPECT_FALSE(screen->tempData().contains("birthday")) << "taken at the end of editing";
  driver_->endEditing(cell->tfDateOfBirth());
  EXPECT_EQ(screen->tempData().at("birthday"), Value("05/03/2001"));

  // The wheel stops at today.
  ASSERT_TRUE(driver_->focus(cell->tfDateCMND()));
  // 400 days past now is clamped to now, which is 15/11/2023 in the +7 zone.
  ASSERT_TRUE(driver_->pickDate(issued, now.addingTimeInterval(400 * 86400)));
  EXPECT_EQ(cell->tfDateCMND()->text(), "15/11/2023");
}

// --- The registration request --------------------------------------------------------------------

TEST_F(RegisterScreenTest, PasswordsThatDoNotAgreeToastAndSendNothing) {
  struct Case {
    const char* name;
    const char* password;
    const char* confirmation;
  };
  // Null texts mean the field is never edited: on a fresh form there is no password at all.
  const Case cases[] = {
      {"fresh form", nullptr, nullptr},
      {"last character differs", "secret1", "secret2"},
      {"confirmation left empty", "secret1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = form(screen);
    ASSERT_TRUE(cell);
    // The fresh-form case types nothing, so the screen has no password key at all.
    if (c.password) {
      typeAndEnd(cell->tfUsername(), "player");
      typeAndEnd(cell->tfPassword(), c.password);
      typeAndEnd(cell->tfConfirmPass(), c.confirmation);
    }
    Recorder bus;

    tap(cell->buttonAccept());

    // The toast is the only event: no loading view and no request follow a mismatch.
    EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ShowToast"}));
    EXPECT_EQ(bus.payloadOf("evt_ShowToast"), Value(Dictionary{{"msg", kMismatch}}));
    EXPECT_FALSE(driver_->isActivityShownOn(root_vc_->view()));
    EXPECT_EQ(driver_->topController(), screen) << "the form stays";
    if (c.password) {
      EXPECT_EQ(cell->tfUsername()->text(), "player");
      EXPECT_EQ(cell->tfPassword()->text(), c.password);
    }
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    settle();
  }
}

TEST_F(RegisterScreenTest, AcceptPostsBusyThenTheRegistrationWithExactlyTenEntries) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  // A two-letter name: the 5-15 hints are not enforced.
  typeAndEnd(cell->tfUsername(), "ab");
  typeAndEnd(cell->tfPassword(), "pässword 1");
  typeAndEnd(cell->tfConfirmPass(), "pässword 1");
  typeAndEnd(cell->tfEmail(), "an@example.vn");
  typeAndEnd(cell->tfPhoneNumber(), "0912345678");
  typeAndEnd(cell->tfAddress(), "Hà Nội");
  typeAndEnd(cell->tfDateOfBirth(), "05/03/2001");
  typeAndEnd(cell->tfCMND(), "012345678");
  typeAndEnd(cell->tfPlaceCMND(), "Hà Nội");
  // The issue date stays empty and goes as the empty string.
  Recorder bus;

  // The field still editing is handed over before the request is built.
  ASSERT_TRUE(driver_->type(cell->tfPlaceCMND(), " 2"));
  tap(cell->buttonAccept());

  // Busy goes out before the request, in this order.
  EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ShowLoadingView", "req_Register"}));
  EXPECT_EQ(bus.payloadOf("evt_ShowLoadingView"), Value()) << "no payload";
  // Ten entries: "loginType" 0 plus nine fields; "confirmPass" and "checkbox" are not sent.
  EXPECT_EQ(bus.payloadOf("req_Register"), Value(Dictionary{{"loginType", 0},
                                                            {"loginName", "ab"},
                                                            {"password", "pässword 1"},
                                                            {"time_cmnd", ""},
                                                            {"location_cmnd", "Hà Nội 2"},
                                                            {"cmnd", "012345678"},
                                                            {"birthday", "05/03/2001"},
                                                            {"address", "Hà Nội"},
                                                            {"email", "an@example.vn"},
                                                            {"phone", "0912345678"}}));
  // The activity indicator is put on the root controller's view, not on the form.
  EXPECT_TRUE(driver_->isActivityShownOn(root_vc_->view()));
}

TEST_F(RegisterScreenTest, BothPasswordsEmptyAgreeAndGoOutAsEmptyStrings) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  // One end of editing fills every key with "", so both passwords are equal empty strings and pass
  // the check.
  typeAndEnd(cell->tfAddress(), "x");
  // Made with "req_Register" named, so the check reads that one event's payload.
  Recorder bus({"req_Register"});

  tap(cell->buttonAccept());

  // Expected payload: "loginType" 0, eight empty fields, and the one typed address.
  Dictionary expected{{"loginType", 0}};
  for (const char* key : {"loginName", "password", "time_cmnd", "location_cmnd", "cmnd", "birthday",
                          "email", "phone"}) {
    expected[key] = "";
  }
  expected["address"] = "x";
  EXPECT_EQ(bus.payloadOf("req_Register"), Value(expected));
}

// --- Rotation and row height ---------------------------------------------------------------------

TEST_F(RegisterScreenTest, RotationRefillsTheFormFromWhatItHandedOver) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  typeAndEnd(cell->tfUsername(), "player");
  typeAndEnd(cell->tfPhoneNumber(), "0912");
  typeAndEnd(cell->tfEmail(), "a@b.vn");
  // Text set without an end of editing never reached the screen: the reload shows the handed-over
  // value instead.
  cell->tfUsername()->setText("not handed over");
  cell->tfAddress()->setText("neither");

  // Rotating reloads the row from the screen's `tempData`, not from the old cell's texts.
  driver_->rotate(InterfaceOrientation::LandscapeLeft);

  EXPECT_EQ(screen->currentRotation(), InterfaceOrientation::LandscapeLeft);
  auto again = form(screen);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->tfUsername()->text(), "player");
  EXPECT_EQ(again->tfPhoneNumber()->text(), "0912");
  EXPECT_EQ(again->tfEmail()->text(), "a@b.vn");
  // "neither" never reached the screen, so the reloaded address is empty.
  EXPECT_EQ(again->tfAddress()->text(), "");
  EXPECT_TRUE(again->isRegister());

  // Picking the row leaves nothing selected.
  ASSERT_TRUE(driver_->select(screen->tableView(), IndexPath::forRow(0, 0)));
  EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow());
}

TEST_F(RegisterScreenTest, RowHeightAndCardFollowTheGamesPortraitFlag) {
  struct Case {
    bool portrait;
    InterfaceOrientation device;
    double width;
    double height;
    bool scrolls;
  };
  // The row: 504 for a portrait game, else the screen view's height. Scrolling is switched on
  // only when the screen opens with the device in landscape.
  const Case cases[] = {
      {true, InterfaceOrientation::Portrait, 300, 504, false},
      {false, InterfaceOrientation::Portrait, 504, 300, false},
      {false, InterfaceOrientation::LandscapeRight, 504, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "portrait game " << c.portrait << ", device " << static_cast<int>(c.device));
    // The game's portrait flag, not the device, sets the row height and the width and height of
    // the card.
    Orvek::getInstance()->setIsPotrait(c.portrait);
    driver_->rotate(c.device);
    // In landscape the register button is pressed from code, as `open` explains.
    auto screen = open(platform::ui::isPortrait(c.device));
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    const auto row = table->rectForRow(IndexPath::forRow(0, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->height(), c.portrait ? 504 : screen->view()->bounds().height());
    // A landscape game swaps the portrait card's 300 by 504 to 504 by 300.
    EXPECT_EQ(screen->contraintWidth()->constant(), c.width);
    EXPECT_EQ(screen->contraintHeight()->constant(), c.height);
    EXPECT_EQ(table->isScrollEnabled(), c.scrolls);
    EXPECT_EQ(screen->currentRotation(), c.device);
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    settle();
  }
}

// --- Leaving -------------------------------------------------------------------------------------

TEST_F(RegisterScreenTest, BackAndQuitPopToTheLoginScreen) {
  for (const char* button : {"buttonBack", "buttonQuit"}) {
    SCOPED_TRACE(button);
    std::weak_ptr<VCRegisterNew> weak = open();
    ASSERT_FALSE(weak.expired());
    auto cell = form(weak.lock());
    ASSERT_TRUE(cell);
    Recorder bus;
    // Both buttons are found by name inside the cell.
    tap(driver_->find(button, cell));
    settle();
    EXPECT_EQ(driver_->topController(), login_);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_TRUE(navigation()->lastChangeAnimated());
    // Going back pops the form and posts nothing on the bus.
    EXPECT_TRUE(bus.names().empty()) << ::testing::PrintToString(bus.names());
    // Once the test drops the cell, nothing else holds the popped form.
    cell.reset();
    EXPECT_TRUE(weak.expired()) << "nothing keeps a popped form alive";
    // Closes the login screen too, so the next pass opens from the launcher.
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    settle();
  }
}

TEST_F(RegisterScreenTest, CloseShutsTheKitsScreens) {
  std::weak_ptr<VCRegisterNew> weak = open();
  ASSERT_FALSE(weak.expired());
  auto cell = form(weak.lock());
  ASSERT_TRUE(cell);
  // Made with "evt_ATCloseVC" named, so the test can count how often the close is posted.
  Recorder bus({"evt_ATCloseVC"});
  tap(driver_->find("buttonClose", cell));
  cell.reset();
  // The test's own references are released so that the expiry check reflects only the kit's
  // ownership.
  login_.reset();
  settle();
  EXPECT_EQ(bus.count("evt_ATCloseVC"), 1u) << "no payload, once";
  EXPECT_EQ(bus.payloadOf("evt_ATCloseVC"), Value());
  // With every kit screen closed, the root controller is on top again.
  EXPECT_EQ(driver_->topController(), root_vc_);
  EXPECT_TRUE(weak.expired());
}

// --- Update mode ---------------------------------------------------------------------------------

TEST_F(RegisterScreenTest, UpdateModeShowsSettledValuesAsLabelsAndStillReadsEveryField) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  auto user = UserData::getInstance();
  // These settings mark the user name, e-mail and phone as settled, and give the user a CMND and a
  // stored password.
  user->setResetUserName(true);
  user->setActiveEmail(true);
  user->setActivePhone(true);
  user->setCMND("111222333");
  user->setPassword("from-server");
  // Empties the fields before refilling, so earlier text cannot show through.
  cell->clearTextField();
  const Dictionary data{{"loginName", "player"},
                        {"email", "a@b.vn"},
                        {"phone", "0912"},
                        {"cmnd", "999"},
                        {"address", "old"}};

  // False puts the cell in update mode, which `isRegister()` then reports.
  cell->setDataForCell(data, false);

  EXPECT_FALSE(cell->isRegister());
  EXPECT_EQ(cell->labelHeader()->text(), "CẬP NHẬT TÀI KHOẢN");
  EXPECT_TRUE(cell->tfUsername()->isHidden());
  EXPECT_TRUE(cell->labelAlertUserName()->isHidden());
  EXPECT_EQ(cell->labelUser()->text(), "Tài khoản");
  for (const auto& [label, field, text] :
       {std::tuple{cell->labelUsername(), cell->tfUsername(), "player"},
        std::tuple{cell->labelEmail(), cell->tfEmail(), "a@b.vn"},
        std::tuple{cell->labelPhoneNumber(), cell->tfPhoneNumber(), "0912"},
        std::tuple{cell->labelCmnd(), cell->tfCMND(), "111222333"}}) {
    SCOPED_TRACE(label->name());
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(field->isHidden());
    EXPECT_EQ(label->text(), text);
  }
  // The caption's asterisk is red and the rest the kit's yellow.
  const auto& caption = cell->labelPassword()->attributedText();
  ASSERT_TRUE(caption);
  // A non-empty stored password gives the "change password" caption.
  EXPECT_EQ(caption->string(), "*Đổi mật khẩu");
  EXPECT_EQ(caption->foregroundColorAt(0), Color::redColor());
  EXPECT_EQ(caption->foregroundColorAt(1), XUtility::getInstance()->colorWithHexString("E5C708"));
  EXPECT_EQ(caption->foregroundColorAt(caption->length() - 1),
            XUtility::getInstance()->colorWithHexString("E5C708"));
  EXPECT_FALSE(cell->buttonAccept()->isEnabled()) << "no \"checkbox\" counts as unticked";

  // The hidden fields were never filled with the user name or phone, so those go out empty; the
  // e-mail field was filled though hidden.
  ASSERT_TRUE(driver_->focus(cell->tfAddress()));
  // Ending editing on the content view hands every field over, hidden ones included.
  cell->contentView()->endEditing(true);
  EXPECT_EQ(screen->tempData().at("loginName"), Value(""));
  EXPECT_EQ(screen->tempData().at("phone"), Value(""));
  EXPECT_EQ(screen->tempData().at("email"), Value("a@b.vn"));
  // The hidden CMND field still holds the data's "999" and hands it over, while its label shows
  // the user's CMND.
  EXPECT_EQ(screen->tempData().at("cmnd"), Value("999"));

  // A player with nothing settled edits every field, and is asked to enter a password.
  user->setResetUserName(false);
  user->setActiveEmail(false);
  user->setActivePhone(false);
  // An empty stored password changes the caption to "*Nhập mật khẩu".
  user->setPassword("");
  cell->setDataForCell(data, false);
  EXPECT_FALSE(cell->tfUsername()->isHidden());
  EXPECT_EQ(cell->tfUsername()->text(), "player");
  EXPECT_EQ(cell->tfPhoneNumber()->text(), "0912");
  for (const auto& label : {cell->labelUsername(), cell->labelEmail(), cell->labelPhoneNumber()}) {
    EXPECT_TRUE(label->isHidden()) << label->name();
  }
  ASSERT_TRUE(cell->labelPassword()->attributedText());
  EXPECT_EQ(cell->labelPassword()->attributedText()->string(), "*Nhập mật khẩu");
}

TEST_F(RegisterScreenTest, OpenURLHandsTheTermsAddressToTheSystemOnlyWhenOneIsKnown) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  auto& application = platform::ui::Application::shared();
  // No terms address is configured yet, so nothing is handed to the system.
  cell->openURL();
  EXPECT_TRUE(application.openedURLs().empty());
  SDKConfig::getInstance()->setUrlTerms("https://example.vn/terms");
  cell->openURL();
  EXPECT_EQ(application.openedURLs(), (std::vector<std::string>{"https://example.vn/terms"}));
}

// --- Terms page ----------------------------------------------------------------------------------

TEST_F(RegisterScreenTest, TermsLabelPushesTheTermsPageWhichLoadsTheConfiguredAddress) {
  SDKConfig::getInstance()->setIsHiddenTradeButton(true);
  // Port 9 on loopback has nothing listening, so nothing is served there.
  SDKConfig::getInstance()->setUrlTerms("http://127.0.0.1:9/terms");
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  // Filling the row again (a reload) must not make one tap open the page twice.
  screen->tableView()->reloadData();
  cell = form(screen);
  ASSERT_TRUE(cell);
  // Exactly one recognizer after the reload means filling the row again did not add a second one.
  EXPECT_EQ(cell->labelTermAndCondition()->gestureRecognizers().size(), 1u);

  ASSERT_TRUE(driver_->tapGesture(cell->labelTermAndCondition()));
  settle();

  auto terms = std::dynamic_pointer_cast<RuleViewController>(driver_->topController());
  ASSERT_TRUE(terms) << driver_->dump();
  // The stack is login, form and terms page.
  ASSERT_EQ(navigation()->viewControllers().size(), 3u);
  EXPECT_TRUE(navigation()->lastChangeAnimated());
  // The terms page is given the same navigation controller that holds the form.
  EXPECT_EQ(terms->refNavController(), navigation());
  auto page = terms->webView();
  auto spinner = terms->indicator();
  ASSERT_TRUE(page->lastRequest());
  EXPECT_EQ(page->lastRequest()->absoluteString, "http://127.0.0.1:9/terms");
  EXPECT_TRUE(page->isLoading());
  EXPECT_FALSE(spinner->isHidden());
  EXPECT_TRUE(spinner->isAnimating());

  // Finishing the load hides and stops the spinner.
  page->finishLoad();
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());

  // A link inside the terms is followed in the same page.
  EXPECT_TRUE(page->simulateNavigation(platform::URL{"http://127.0.0.1:9/terms/privacy"}));
  EXPECT_EQ(page->currentURL(), platform::URL{"http://127.0.0.1:9/terms/privacy"});
  // Following a link inside the page leaves the spinner hidden.
  EXPECT_TRUE(spinner->isHidden());

  // A failure leaves a blank page, quietly.
  Recorder bus;
  ASSERT_TRUE(page->loadRequest(platform::URL{"http://127.0.0.1:9/other"}));
  EXPECT_FALSE(spinner->isHidden());
  page->failLoad("refused");
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());
  // A failed load posts nothing on the bus.
  EXPECT_TRUE(bus.names().empty()) << ::testing::PrintToString(bus.names());

  // Back to the form.
  tap(driver_->find("buttonBack", terms->view()));
  settle();
  EXPECT_EQ(driver_->topController(), screen);
}

TEST_F(RegisterScreenTest, TermsPageWithoutAnAddressLoadsNothingAndItsCloseShutsEverything) {
  SDKConfig::getInstance()->setIsHiddenTradeButton(true);
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  ASSERT_TRUE(driver_->tapGesture(cell->labelTermAndCondition()));
  settle();
  std::weak_ptr<RuleViewController> terms =
      std::dynamic_pointer_cast<RuleViewController>(driver_->topController());
  ASSERT_FALSE(terms.expired()) << driver_->dump();
  // With no terms address the page makes no request and keeps the spinner hidden.
  EXPECT_FALSE(terms.lock()->webView()->lastRequest());
  EXPECT_TRUE(terms.lock()->indicator()->isHidden());

  Recorder bus({"evt_ATCloseVC"});
  tap(driver_->find("buttonClose", terms.lock()->view()));
  cell.reset();
  // The test drops its references so the expiry check shows the close released the terms page.
  screen.reset();
  login_.reset();
  settle();
  // The terms page's close posts the same close event as the form's close button.
  EXPECT_EQ(bus.count("evt_ATCloseVC"), 1u);
  EXPECT_EQ(driver_->topController(), root_vc_);
  EXPECT_TRUE(terms.expired());
}

}  // namespace
}  // namespace orvek::testing
