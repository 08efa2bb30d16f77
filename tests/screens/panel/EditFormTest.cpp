/*
 * Drives the panel's edit form the way a player does and checks what it shows, what it sends to
 * "update_info" and what the records hold afterwards. The fixture opens the panel, taps the
 * summary cell's edit button and reads the form back from the panel's content. Tests script the
 * fake server's reply with answer() before the tap that sends, type through the driver, and find
 * the password popup and its blur by tag on the panel's main view. UserData, APIHandler and the
 * server's request count persist across loop iterations, so each case resets what it checks,
 * closes the panel, and keeps a running `sent` total.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AccountModel.h"
#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "Utility/XUtility.h"
#include "View/PopUpPasswordViewController.h"
#include "View/Screen/InfoCollectionViewCell.h"
#include "View/Screen/UpdateInfoCollectionViewCell.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/VisualEffectView.h"
#include "screens/panel/PanelFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::ui::Color;
using platform::ui::TextField;

// The reply of a profile update that went through.
Dictionary updated(std::string userName = "an.nguyen") {
  // Success is status 1, and msg is the toast expected after a success. The phone and password
  // differ from what the form sends, so a test can see that the record takes the reply's values:
  // the phone becomes this number and UserData's password becomes "server-side".
  return Dictionary{{"status", 1},
                    {"msg", "Cập nhật thành công"},
                    {"username", std::move(userName)},
                    {"phone", "0912000111"},
                    {"email", "moi@example.vn"},
                    {"password", "server-side"},
                    {"address", "5 Hàng Bài"},
                    {"birthday", "02/09/1990"},
                    {"cmnd", "012345678"},
                    {"time_cmnd", "01/01/2015"},
                    {"location_cmnd", "Hà Nội"},
                    {"levelUpdate", 1}};
}

// Chooses what answer() scripts: a success dictionary, a status-0 refusal with its message, or an
// empty 502 text body that carries no usable reply.
enum class Reply { Success, Refused, None };

// Gives a readable name for SCOPED_TRACE messages. The trailing "?" is reached only for a value
// outside the three enumerators.
const char* nameOf(Reply reply) {
  switch (reply) {
    case Reply::Success:
      return "success";
    case Reply::Refused:
      return "refused";
    case Reply::None:
      return "no reply";
  }
  return "?";
}

// The panel's edit form, reached from the account tab as a player reaches it.
class EditFormTest : public PanelFixture {
 protected:
  // The colour that settled labels and every character of the password title are expected to use.
  const Color kGreen = XUtility::getInstance()->colorWithHexString("07762C");

  // The account tab must come first, at index 0, because the form is reached from it and one test
  // switches to tab 1 and back to 0.
  void SetUp() override {
    PanelFixture::SetUp();
    setTabs({{"TÀI KHOẢN", "ACCOUNT"}, {"NẠP XU", "PAY"}});
  }

  // Stores the panel in panel_ so the other helpers can reach it. It returns null when the panel
  // or summary cell is missing, so callers ASSERT on the result, and the EXPECT logs the driver's
  // view dump to help diagnose a failure.
  std::shared_ptr<UpdateInfoCollectionViewCell> openForm() {
    panel_ = open();
    if (!panel_) {
      return nullptr;
    }
    auto summary = content<InfoCollectionViewCell>(panel_);
    EXPECT_TRUE(summary) << driver_->dump();
    if (!summary) {
      return nullptr;
    }
    tap(summary->buttonEdit());
    return form();
  }

  // Looks the cell up again on every call because reloadData or reopening the form can replace it.
  // Callers must not keep an old pointer across those calls.
  std::shared_ptr<UpdateInfoCollectionViewCell> form() {
    auto cell = content<UpdateInfoCollectionViewCell>(panel_);
    EXPECT_TRUE(cell) << driver_->dump();
    return cell;
  }

  // Registers the reply the next "update_info" request receives. Tests call it before tapping the
  // update button, and one test re-scripts it between two requests.
  void answer(Reply reply) {
    switch (reply) {
      case Reply::Success:
        server().answer("update_info", Answer::json(updated()));
        break;
      case Reply::Refused:
        server().answer("update_info",
                        Answer::json(Dictionary{{"status", 0}, {"msg", "Sai mật khẩu"}}));
        break;
      case Reply::None:
        server().answer("update_info", Answer::text("", 502));
        break;
    }
  }

  // ASSERT inside a void helper returns only from this helper, so the calling test keeps running
  // after a failed type. The driver's result is streamed into the message along with a dump of the
  // views.
  void type(const std::shared_ptr<TextField>& field, const std::string& text) {
    ASSERT_TRUE(field);
    const auto typed = driver_->type(field, text);
    ASSERT_TRUE(typed) << typed << "\n" << driver_->dump();
  }

  // An empty string skips that field, leaving it as the form opened it, so the "nothing typed"
  // cases really type nothing. Ending editing afterwards lets the form report the last field's
  // text before the update button is tapped.
  void typePasswords(const std::shared_ptr<UpdateInfoCollectionViewCell>& cell,
                     const std::string& password, const std::string& confirm) {
    if (!password.empty()) {
      type(cell->tfPassword(), password);
    }
    if (!confirm.empty()) {
      type(cell->tfConfirmPass(), confirm);
    }
    driver_->endEditing(cell);
  }

  // Both lookups return null when the view is absent, which tests use to prove the popup and blur
  // are gone after confirming.
  std::shared_ptr<platform::ui::View> popupView() const {
    return panel_->mainView()->viewWithTag(MainViewController::kPopupTag);
  }
  std::shared_ptr<platform::ui::View> blurView() const {
    return panel_->mainView()->viewWithTag(MainViewController::kPopupBlurTag);
  }

  // Types the current password into the popup and confirms.
  void confirmPopup(const std::string& current) {
    // The field and button are searched for only inside the popup, so controls with the same name
    // in the form underneath cannot match.
    auto popup = popupView();
    ASSERT_TRUE(popup) << driver_->dump();
    type(driver_->find<TextField>("password", popup), current);
    tap(driver_->find("buttonConfirm", popup));
  }

  // Flattens the remembered accounts into "user:password" strings so a whole-list comparison also
  // catches a duplicate entry or a password that was not replaced.
  static std::vector<std::string> remembered() {
    std::vector<std::string> accounts;
    for (const AccountModel& account : APIHandler::getInstance()->loadRememberedAccont()) {
      accounts.push_back(account.username() + ":" + account.password());
    }
    return accounts;
  }

  // The current password as the popup sends it: a random five-letter prefix, then Base64.
  static std::string decodedConfirm(const RecordedRequest& request) {
    // A missing field yields "", which is shorter than five characters. Any value that cannot be
    // decoded comes back wrapped as "<sent>" so a failed comparison shows the raw value. A value
    // of five letters followed by the Base64 of "cu-123" decodes to "cu-123".
    const std::string sent = request.field("confirmPass").value_or("");
    std::string decoded;
    if (sent.size() < 5 || !platform::Crypto::base64Decode(sent.substr(5), decoded)) {
      return "<" + sent + ">";
    }
    return decoded;
  }

  // Set by openForm. One test resets it so the panel can be destroyed while a request is still in
  // flight.
  std::shared_ptr<MainViewController> panel_;
};

// --- Filling -------------------------------------------------------------------------------------

TEST_F(EditFormTest, SettledValuesShowAsLabelsAndTheRestAsFields) {
  // cmnd empty means no card number on record. password non-empty means a password is on file,
  // which alone picks the title the case expects.
  struct Case {
    const char* what;
    bool fixedName;
    bool verifiedMail;
    bool verifiedPhone;
    const char* cmnd;
    const char* password;
    const char* passwordTitle;
  };
  // The title tracks only whether a password is on file. "name only" has one and expects the
  // change title, while "phone only" has none and expects the entry title.
  const Case cases[] = {
      {"all editable", false, false, false, "", "", "Nhập mật khẩu"},
      {"all settled", true, true, true, "012345678", "pw-1", "Đổi mật khẩu"},
      {"name only", true, false, false, "", "pw-1", "Đổi mật khẩu"},
      {"phone only", false, false, true, "", "", "Nhập mật khẩu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // UserData is a singleton shared by all iterations, so each case sets every value it checks
    // rather than relying on the previous case.
    const auto user = UserData::getInstance();
    user->setResetUserName(c.fixedName);
    setContacts(c.verifiedPhone ? Contact::Verified : Contact::Unverified,
                c.verifiedMail ? Contact::Verified : Contact::Unverified);
    user->setCMND(c.cmnd);
    user->setPassword(c.password);
    user->setAddress("12 Lý Thái Tổ");
    auto cell = openForm();
    ASSERT_TRUE(cell);
    struct Row {
      bool fixed;
      std::shared_ptr<TextField> field;
      std::shared_ptr<platform::ui::Label> label;
      const char* value;
    };
    // For each row exactly one of the field and the label is visible. A settled value appears in a
    // green label, and an open one as the field's text.
    const Row rows[] = {
        {c.fixedName, cell->tfUsername(), cell->labelUsername(), "an.nguyen"},
        {c.verifiedMail, cell->tfEmail(), cell->labelEmail(), kMail},
        {c.verifiedPhone, cell->tfPhoneNumber(), cell->labelPhoneNumber(), kPhone},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.label->name());
      EXPECT_EQ(row.field->isHidden(), row.fixed);
      EXPECT_EQ(row.label->isHidden(), !row.fixed);
      if (row.fixed) {
        EXPECT_EQ(row.label->text(), row.value);
        EXPECT_EQ(row.label->textColor(), kGreen);
      } else {
        EXPECT_EQ(row.field->text(), row.value);
      }
    }
    // The username alert shows only while the name can still be edited.
    EXPECT_EQ(cell->labelAlertUserName()->isHidden(), c.fixedName);
    // A card number on record hides the card field and shows the number in the label instead.
    EXPECT_EQ(cell->tfCMND()->isHidden(), c.cmnd[0] != '\0');
    if (c.cmnd[0] != '\0') {
      EXPECT_FALSE(cell->labelCmnd()->isHidden());
      EXPECT_EQ(cell->labelCmnd()->text(), c.cmnd);
    }
    EXPECT_EQ(cell->tfAddress()->text(), "12 Lý Thái Tổ");
    // The password fields open empty even when a password is on file.
    EXPECT_EQ(cell->tfPassword()->text(), "");
    EXPECT_EQ(cell->tfConfirmPass()->text(), "");
    const auto& title = cell->labelPassword()->attributedText();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), c.passwordTitle);
    for (std::size_t i = 0; i < title->length(); ++i) {
      EXPECT_EQ(title->foregroundColorAt(i), kGreen) << "at " << i;
    }
    // Closing makes the next case open a fresh form built from its own record values.
    close(panel_);
  }
}

TEST_F(EditFormTest, TheCardNumberLabelShowsTheRecordNotTheForm) {
  UserData::getInstance()->setCMND("012345678");
  auto cell = openForm();
  ASSERT_TRUE(cell);
  // The hidden field still carries what the form holds, and reports it.
  panel_->sendBackDataFromTF(Dictionary{{"cmnd", "999"}, {"address", "x"}});
  // Rebuilding the content replaces the cell, so the test fetches it again through form() instead
  // of keeping the old pointer.
  panel_->reloadData();
  cell = form();
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->labelCmnd()->text(), "012345678");
  EXPECT_EQ(cell->tfCMND()->text(), "999");
  // Saving pushes the hidden field's value, not the label's, back into the panel's dictionary.
  cell->saveChangedData();
  EXPECT_EQ(panel_->data().at("cmnd"), platform::Value("999"));
}

TEST_F(EditFormTest, PlaceholdersAreGreyAndTheLooksFollowTheDevice) {
  struct Case {
    platform::UserInterfaceIdiom idiom;
    double radius;
    std::optional<double> labelFont;
  };
  // Phone expects radius 5 and no font attribute on the password title. Pad expects radius 15 and
  // a 20-point system font on both the username label and the title.
  const Case cases[] = {{platform::UserInterfaceIdiom::Phone, 5, std::nullopt},
                        {platform::UserInterfaceIdiom::Pad, 15, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    driver_->setIdiom(c.idiom);
    // The name is fixed so the username label is visible for the font check, yet the hidden
    // username field must still carry its placeholder.
    UserData::getInstance()->setResetUserName(true);
    auto cell = openForm();
    ASSERT_TRUE(cell);
    const std::pair<std::shared_ptr<TextField>, const char*> placeholders[] = {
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
    for (const auto& [field, text] : placeholders) {
      EXPECT_EQ(field->placeholder(), text);
      EXPECT_EQ(field->placeholderColor(), XUtility::getInstance()->colorWithHexString("AAAAAA"))
          << field->name();
    }
    EXPECT_EQ(cell->buttonUpdate()->layer().cornerRadius, c.radius);
    EXPECT_TRUE(cell->buttonUpdate()->clipsToBounds());
    if (c.labelFont) {
      EXPECT_EQ(cell->labelUsername()->font().pointSize(), *c.labelFont);
      EXPECT_EQ(cell->labelPassword()->attributedText()->fontAt(0),
                platform::ui::Font::systemFont(*c.labelFont));
    } else {
      EXPECT_FALSE(cell->labelPassword()->attributedText()->fontAt(0));
    }
    close(panel_);
  }
}

TEST_F(EditFormTest, EachDatePickerWritesItsOwnFieldInTheDevicesZoneUpToToday) {
  // 2021-03-04 23:30 UTC: already the 5th in Hanoi.
  const platform::Date now(1614900600);
  // Both the clock and the zone are pinned: 7 * 3600 = 25200 seconds east of GMT. Dates are
  // therefore shown in that zone, and the pickers' maximum equals this exact moment.
  driver_->setNow(now);
  driver_->setTimeZone(platform::TimeZone::forSecondsFromGMT(7 * 3600));
  auto cell = openForm();
  ASSERT_TRUE(cell);
  struct Case {
    std::shared_ptr<TextField> field;
    std::shared_ptr<TextField> other;
    double pick;
    const char* shown;
  };
  const Case cases[] = {
      // 1990-09-02 00:30 in Hanoi.
      {cell->tfDateOfBirth(), cell->tfDateCMND(), 652210200, "02/09/1990"},
      // 2014-12-31 17:00 UTC, midnight in Hanoi.
      {cell->tfDateCMND(), cell->tfDateOfBirth(), 1420045200, "01/01/2015"},
      // A date after the form opened is held at that moment.
      {cell->tfDateOfBirth(), cell->tfDateCMND(), 1700000000, "05/03/2021"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    auto picker = std::dynamic_pointer_cast<platform::ui::DatePicker>(c.field->inputView());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->datePickerMode(), platform::ui::DatePickerMode::Date);
    EXPECT_EQ(picker->maximumDate(), now);
    // Recorded before picking so the test can show that a picker writes only its own field.
    const std::string otherBefore = c.other->text();
    ASSERT_TRUE(driver_->focus(c.field));
    ASSERT_TRUE(driver_->pickDate(picker, platform::Date(c.pick)));
    EXPECT_EQ(c.field->text(), c.shown);
    EXPECT_EQ(c.other->text(), otherBefore);
    // Ending editing between cases commits each value to the panel's dictionary. The final checks
    // see birthday from the third, clamped case, which overwrote the first, and the card date from
    // the second.
    driver_->endEditing(cell);
  }
  EXPECT_EQ(panel_->data().at("birthday"), platform::Value("05/03/2021"));
  EXPECT_EQ(panel_->data().at("time_cmnd"), platform::Value("01/01/2015"));
}

// --- Update --------------------------------------------------------------------------------------

TEST_F(EditFormTest, PasswordsThatDifferAreRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* password;
    const char* confirm;
    bool differ;
  };
  // Matching is case-sensitive, and an empty password against a non-empty confirmation counts as
  // differing. Only the two matching rows, one of them both empty, reach the server.
  const Case cases[] = {
      {"matkhau1", "matkhau2", true}, {"matkhau1", "", true},          {"", "matkhau1", true},
      {"MatKhau1", "matkhau1", true}, {"matkhau1", "matkhau1", false}, {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "\"" << c.password << "\" / \"" << c.confirm << "\"");
    auto cell = openForm();
    ASSERT_TRUE(cell);
    typePasswords(cell, c.password, c.confirm);
    // Toasts accumulate across cases, so only the count added by this tap is compared.
    const std::size_t toasts = driver_->recentToasts().size();
    tap(cell->buttonUpdate());
    const auto shown = driver_->recentToasts();
    if (c.differ) {
      ASSERT_EQ(shown.size(), toasts + 1);
      EXPECT_EQ(shown.back(), "Mật khẩu không trùng nhau");
      EXPECT_TRUE(panel_->isEditting());
    } else {
      EXPECT_EQ(shown.size(), toasts);
    }
    // No password on file: a match goes out at once.
    driver_->runUntilIdle();
    close(panel_);
  }
  ASSERT_TRUE(
      platform::RunLoop::main().runUntil([&] { return server().count("update_info") >= 2; }, 10));
  EXPECT_EQ(server().count("update_info"), 2u);
}

TEST_F(EditFormTest, WithoutAPasswordOnFileTheUpdateGoesOutAtOnce) {
  struct Case {
    Reply reply;
    const char* newPassword;
  };
  const Case cases[] = {
      {Reply::Success, "matkhau-moi"},
      {Reply::Success, ""},
      {Reply::Refused, "matkhau-moi"},
      {Reply::None, "matkhau-moi"},
  };
  // The server count is cumulative over the loop, so each case waits for one more request than the
  // previous case.
  std::size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << nameOf(c.reply) << ", password \"" << c.newPassword << "\"");
    // A quick-play account: nothing on file, but a remembered entry under its name.
    UserData::getInstance()->setPassword("");
    APIHandler::getInstance()->deleteAccountWithUsername("an.nguyen");
    APIHandler::getInstance()->rememberAccount("an.nguyen", "da-luu");
    // The phone is verified: the hidden phone field must not replace it.
    setContacts(Contact::Verified, Contact::Unverified);
    answer(c.reply);
    auto cell = openForm();
    ASSERT_TRUE(cell);
    type(cell->tfAddress(), "5 Hàng Bài");
    typePasswords(cell, c.newPassword, c.newPassword);
    const std::size_t toasts = driver_->recentToasts().size();
    tap(cell->buttonUpdate());
    EXPECT_FALSE(popupView()) << "no current password to ask for";
    waitForReplies("update_info", ++sent);
    const auto request = server().last("update_info");
    EXPECT_EQ(request.field("phone"), kPhone);
    EXPECT_EQ(request.field("address"), "5 Hàng Bài");
    // The password field goes out only when a new password was typed.
    EXPECT_EQ(request.field("password").has_value(), c.newPassword[0] != '\0');

    const auto user = UserData::getInstance();
    const auto shown = driver_->recentToasts();
    switch (c.reply) {
      case Reply::Success:
        EXPECT_FALSE(panel_->isEditting());
        EXPECT_TRUE(content<InfoCollectionViewCell>(panel_));
        EXPECT_EQ(user->address(), "5 Hàng Bài");
        EXPECT_EQ(user->phone(), "0912000111");
        // After a success the record marks the name as settled, and the panel's dictionary no
        // longer holds the typed passwords.
        EXPECT_TRUE(user->resetUserName());
        EXPECT_EQ(panel_->data().at("password"), platform::Value(""));
        EXPECT_EQ(panel_->data().at("confirmPass"), platform::Value(""));
        // An empty password never replaces a remembered one.
        EXPECT_EQ(
            remembered(),
            (std::vector<std::string>{std::string("an.nguyen:") +
                                      (c.newPassword[0] != '\0' ? c.newPassword : "da-luu")}));
        ASSERT_EQ(shown.size(), toasts + 1);
        EXPECT_EQ(shown.back(), "Cập nhật thành công");
        break;
      case Reply::Refused:
      case Reply::None:
        // The form stays open with what was typed, for another try.
        EXPECT_TRUE(panel_->isEditting());
        ASSERT_TRUE(form());
        EXPECT_EQ(form()->tfAddress()->text(), "5 Hàng Bài");
        EXPECT_EQ(form()->tfPassword()->text(), c.newPassword);
        EXPECT_EQ(user->address(), "");
        EXPECT_EQ(remembered(), (std::vector<std::string>{"an.nguyen:da-luu"}));
        // A refusal shows the server's message, while the 502 reply adds no toast at all.
        EXPECT_EQ(shown.size(), toasts + (c.reply == Reply::Refused ? 1 : 0));
        if (c.reply == Reply::Refused) {
          EXPECT_EQ(shown.back(), "Sai mật khẩu");
        }
        break;
    }
    close(panel_);
    // A success changed the record's address and name flag, so both are reset before the next case
    // opens the form.
    UserData::getInstance()->setAddress("");
    UserData::getInstance()->setResetUserName(false);
  }
}

TEST_F(EditFormTest, WithAPasswordOnFileThePopupAsksForItFirst) {
  struct Case {
    bool reduceTransparency;
    Reply reply;
    const char* newPassword;
  };
  const Case cases[] = {
      {false, Reply::Success, "matkhau-moi"},
      {true, Reply::Success, "matkhau-moi"},
      {false, Reply::Success, ""},
      {false, Reply::Refused, "matkhau-moi"},
      {true, Reply::None, ""},
  };
  std::size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.reduceTransparency ? "opaque, " : "blurred, ") << nameOf(c.reply)
                 << ", password \"" << c.newPassword << "\"");
    // With reduced transparency the card turns opaque black instead of being covered by a dark
    // blur.
    driver_->setReduceTransparency(c.reduceTransparency);
    UserData::getInstance()->setPassword("cu-123");
    APIHandler::getInstance()->deleteAccountWithUsername("an.nguyen");
    APIHandler::getInstance()->rememberAccount("an.nguyen", "cu-123");
    setContacts(Contact::Verified, Contact::Unverified);
    answer(c.reply);
    auto cell = openForm();
    ASSERT_TRUE(cell);
    // Captured before the tap so the blurred case can show the card's own background is left
    // unchanged.
    const auto cardColour = panel_->mainView()->backgroundColor();
    typePasswords(cell, c.newPassword, c.newPassword);
    tap(cell->buttonUpdate());
    // Compared with the running total: tapping update only opens the popup and sends nothing.
    EXPECT_EQ(server().count("update_info"), sent) << "nothing goes out before the popup";

    // The popup: a child of the panel, 300 x 200 in the middle of the card.
    auto popup = popupView();
    ASSERT_TRUE(popup) << driver_->dump();
    // The popup belongs to the panel's only child controller, whose view is the same view found by
    // tag.
    ASSERT_EQ(panel_->childViewControllers().size(), 1u);
    auto controller =
        std::dynamic_pointer_cast<PopUpPasswordViewController>(panel_->childViewControllers()[0]);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->view(), popup);
    EXPECT_EQ(popup->frame().size, (platform::ui::Size{300, 200}));
    EXPECT_EQ(popup->center(), panel_->mainView()->bounds().center());
    auto blur = std::dynamic_pointer_cast<platform::ui::VisualEffectView>(blurView());
    if (c.reduceTransparency) {
      EXPECT_FALSE(blur);
      EXPECT_EQ(panel_->mainView()->backgroundColor(), Color::black());
    } else {
      ASSERT_TRUE(blur);
      EXPECT_EQ(blur->effect(), platform::ui::BlurEffectStyle::Dark);
      // The blur spans the whole panel view and resizes with it through the flexible width and
      // height mask.
      EXPECT_EQ(blur->frame(), panel_->view()->bounds());
      EXPECT_EQ(blur->autoresizingMask(),
                platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
      EXPECT_EQ(popup->backgroundColor(), Color::clear());
      EXPECT_EQ(panel_->mainView()->backgroundColor(), cardColour);
      // Above the blur.
      const auto& layers = panel_->mainView()->subviews();
      // The popup is the last subview, so it is drawn above the blur.
      EXPECT_EQ(layers.back(), popup);
    }

    confirmPopup("cu-123");
    waitForReplies("update_info", ++sent);
    const auto request = server().last("update_info");
    EXPECT_EQ(decodedConfirm(request), "cu-123");
    EXPECT_EQ(request.field("phone"), kPhone);
    EXPECT_EQ(request.field("password").has_value(), c.newPassword[0] != '\0');
    // After confirming, the popup, the blur and the child controller are all removed. In opaque
    // mode the black card stays.
    EXPECT_FALSE(popupView());
    EXPECT_FALSE(blurView());
    EXPECT_TRUE(panel_->childViewControllers().empty());
    EXPECT_EQ(panel_->mainView()->backgroundColor() == Color::black(), c.reduceTransparency)
        << "a dark card stays dark";

    if (c.reply == Reply::Success) {
      EXPECT_FALSE(panel_->isEditting());
      EXPECT_TRUE(content<InfoCollectionViewCell>(panel_));
      // The record takes the reply's password, so the next edit will ask for it.
      EXPECT_EQ(UserData::getInstance()->password(), "server-side");
      EXPECT_EQ(remembered(),
                (std::vector<std::string>{std::string("an.nguyen:") +
                                          (c.newPassword[0] != '\0' ? c.newPassword : "cu-123")}));
      EXPECT_EQ(driver_->recentToasts().back(), "Cập nhật thành công");
      // Neither the panel's dictionary nor the form opened again holds a password.
      EXPECT_EQ(panel_->data().at("password"), platform::Value(""));
      EXPECT_EQ(panel_->data().at("confirmPass"), platform::Value(""));
      tap(content<InfoCollectionViewCell>(panel_)->buttonEdit());
      ASSERT_TRUE(form());
      EXPECT_EQ(form()->tfPassword()->text(), "");
      EXPECT_EQ(form()->tfConfirmPass()->text(), "");
    } else {
      EXPECT_TRUE(panel_->isEditting());
      EXPECT_EQ(form()->tfPassword()->text(), c.newPassword);
      EXPECT_EQ(remembered(), (std::vector<std::string>{"an.nguyen:cu-123"}));
    }
    close(panel_);
  }
}

// A refused current password must leave the typed passwords in the form as plain text: after
// switching tabs the form reopens holding them, passes the match check with no mismatch toast, and
// asks for the current password again.
TEST_F(EditFormTest, AFailedCurrentPasswordLeavesNothingEncodedInTheForm) {
  UserData::getInstance()->setPassword("cu-123");
  answer(Reply::Refused);
  auto cell = openForm();
  ASSERT_TRUE(cell);
  typePasswords(cell, "matkhau-moi", "matkhau-moi");
  tap(cell->buttonUpdate());
  confirmPopup("sai-roi");
  waitForReplies("update_info", 1);
  EXPECT_EQ(driver_->recentToasts().back(), "Sai mật khẩu");
  // Away and back: the form comes back as typed, and checks and asks again.
  pickTab(panel_, 1);
  pickTab(panel_, 0);
  tap(content<InfoCollectionViewCell>(panel_)->buttonEdit());
  cell = form();
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->tfPassword()->text(), "matkhau-moi");
  EXPECT_EQ(cell->tfConfirmPass()->text(), "matkhau-moi");
  answer(Reply::Success);
  tap(cell->buttonUpdate());
  EXPECT_NE(driver_->recentToasts().back(), "Mật khẩu không trùng nhau");
  confirmPopup("cu-123");
  waitForReplies("update_info", 2);
  EXPECT_EQ(decodedConfirm(server().last("update_info")), "cu-123");
  EXPECT_EQ(remembered(), (std::vector<std::string>{"an.nguyen:matkhau-moi"}));
}

TEST_F(EditFormTest, AReplyAfterThePanelClosedStillUpdatesTheRecordsAndToasts) {
  struct Case {
    const char* name;
    // Chooses which sending path the case exercises, and therefore whether confirmPopup runs.
    bool passwordOnFile;  // the popup path, else the direct one
    Reply reply;
    const char* newPassword;
  };
  const Case cases[] = {
      {"direct, made", false, Reply::Success, "moi-1"},
      {"popup, made", true, Reply::Success, "moi-2"},
      {"popup, refused", true, Reply::Refused, "moi-3"},
  };
  std::size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto user = UserData::getInstance();
    user->setPassword(c.passwordOnFile ? "cu-123" : "");
    user->setAddress("");
    APIHandler::getInstance()->deleteAccountWithUsername("an.nguyen");
    APIHandler::getInstance()->rememberAccount("an.nguyen", "da-luu");
    answer(c.reply);
    auto cell = openForm();
    ASSERT_TRUE(cell);
    typePasswords(cell, c.newPassword, c.newPassword);
    tap(cell->buttonUpdate());
    if (c.passwordOnFile) {
      confirmPopup("cu-123");
    }
    // Dropping the cell ensures the test holds no reference into the panel's views.
    cell.reset();
    // Counted after the form's own toasts so that only the reply's toast is compared below.
    const auto toastsBefore = driver_->recentToasts().size();

    // Closed with the request in flight, as the launcher takes the kit's screens away (the
    // popup's blur covers the panel's own close button).
    std::weak_ptr<MainViewController> weak = panel_;
    panel_.reset();
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    root_vc_->dismissViewController(false);
    settle();
    ASSERT_TRUE(weak.expired());
    waitForReplies("update_info", ++sent);

    if (c.reply == Reply::Success) {
      EXPECT_EQ(user->address(), "5 Hàng Bài");
      EXPECT_EQ(user->password(), "server-side")
          << "a quick-play account's next edit asks for the password it now has";
      EXPECT_EQ(remembered(), (std::vector<std::string>{std::string("an.nguyen:") + c.newPassword}))
          << "logging in from the list uses the new password";
    } else {
      EXPECT_EQ(user->address(), "");
      // A refusal leaves both the address and the remembered entry as they were before the case.
      EXPECT_EQ(remembered(), (std::vector<std::string>{"an.nguyen:da-luu"}));
    }
    const auto shown = driver_->recentToasts();
    // Exactly one toast appears after closing: the success message or the server's refusal.
    EXPECT_EQ(std::vector<std::string>(shown.begin() + toastsBefore, shown.end()),
              std::vector<std::string>{c.reply == Reply::Success ? "Cập nhật thành công"
                                                                 : "Sai mật khẩu"})
        << "a toast needs no panel";
  }
}

// The entry remembered after success is the password in the request, even though the panel's
// dictionary reports different passwords while the reply is pending.
TEST_F(EditFormTest, TheDirectPathRemembersThePasswordItSentNotWhatTheFormHoldsLater) {
  UserData::getInstance()->setPassword("");
  answer(Reply::Success);
  auto cell = openForm();
  ASSERT_TRUE(cell);
  typePasswords(cell, "da-gui", "da-gui");
  tap(cell->buttonUpdate());
  // Before the answer comes, the form reports other passwords (nothing sends them).
  Dictionary typedLater = panel_->data();
  typedLater["password"] = "go-sau";
  typedLater["confirmPass"] = "go-sau";
  panel_->sendBackDataFromTF(typedLater);
  waitForReplies("update_info", 1);

  // A password went out with the request, and it is that sent password, not the later one, that
  // the remembered list ends with.
  EXPECT_EQ(server().last("update_info").field("password").has_value(), true);
  EXPECT_EQ(remembered(), (std::vector<std::string>{"an.nguyen:da-gui"}))
      << "the server has the password that went out";
}

}  // namespace
}  // namespace orvek::testing
