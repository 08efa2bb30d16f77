/*
 * Drives the profile edit screen the way a player reaches it: from the account-information
 * screen's edit button. It checks what the form shows, what it sends to a recording account
 * server, and what it leaves in the shared user record and the remembered-account list. Fixture
 * helpers reset the shared record, open the screens, type with an end of editing so the text
 * reaches the screen, and count requests and replies from captured log lines. The log, toast list
 * and server counts grow over a whole test, so looping cases take a baseline first and close the
 * screens between iterations. Two paths recur: with no password on file, confirm sends at once;
 * with one on file, confirm opens a panel whose own button sends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "Utility/XUtility.h"
#include "View/Screen/CellFourthInfo.h"
#include "View/Screen/CellRegisterHorizotal.h"
#include "View/Screen/VCConfirmPass.h"
#include "View/Screen/VCUpdateInfo.h"
#include "View/Screen/VCUpdateProfile.h"
#include "platform/foundation/Crypto.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/BusRecorder.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::InterfaceOrientation;
using platform::ui::Rect;
using platform::ui::TextField;
using Recorder = platform::ui::testing::BusRecorder;
using Form = CellRegisterHorizotal;

// The toast the screen posts when the password and its confirmation disagree.
constexpr const char* kMismatch = "Mật khẩu xác nhận không chính xác";
// The success message the canned reply carries; the tests expect the same text as the toast after
// a success.
constexpr const char* kDone = "Cập nhật thành công";
// Put on file as the player's password when a case needs the panel path; it also serves as the
// current password typed into the panel.
constexpr const char* kOnFile = "on-file";
// Logged once per request the client sends, so counting it gives the number of update attempts.
constexpr const char* kSending = "APIHandler: sending \"update_info\"";

// A password as it travels: five a-z letters, then the Base64 of the text. Nothing when the sent
// value is not of that form.
std::optional<std::string> decodedPassword(const std::optional<std::string>& sent) {
  // Rejects a value that is missing or shorter than five characters, or whose first five are not
  // all lowercase a-z. For a 12-character value, the first 5 are checked and the remaining 7 are
  // decoded.
  if (!sent || sent->size() < 5 ||
      !std::all_of(sent->begin(), sent->begin() + 5, [](char c) { return c >= 'a' && c <= 'z'; })) {
    return std::nullopt;
  }
  std::string decoded;
  // A tail that is not valid Base64 also yields nothing, so a comparison against the plain text
  // fails rather than passing on garbage.
  if (!platform::Crypto::base64Decode(sent->substr(5), decoded)) {
    return std::nullopt;
  }
  return decoded;
}

// The server's answer to a successful update: the account as it now stands.
Dictionary updated(const char* username = "an.nguyen") {
  // Every value differs from what setPlayer puts on file, so a test can tell whether the record
  // was replaced from the reply.
  Dictionary reply{{"status", 1},
                   {"msg", kDone},
                   {"phone", "0912000111"},
                   {"email", "moi@example.vn"},
                   {"password", "server-pw"},
                   {"address", "1 Tràng Tiền"},
                   {"birthday", "01/01/2000"},
                   {"cmnd", "123456789"},
                   {"time_cmnd", "02/02/2016"},
                   {"location_cmnd", "Huế"},
                   {"levelUpdate", 1}};
  // Passing nullptr leaves the username key out entirely, which the remembered-account case "reply
  // without a name" relies on.
  if (username) {
    reply["username"] = username;
  }
  return reply;
}

// One remembered-account entry reduced to what the tests compare.
struct Remembered {
  std::string user;
  std::string password;
  // The defaulted equality lets EXPECT_EQ compare whole vectors and lets std::find locate one
  // entry.
  bool operator==(const Remembered&) const = default;
};

// Lets gtest print a failing entry as user/password instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Remembered& r) {
  return out << r.user << "/" << r.password;
}

// Keeps the order the handler returns, so comparisons against an expected vector also check each
// entry's position.
std::vector<Remembered> remembered() {
  std::vector<Remembered> out;
  for (const AccountModel& account : APIHandler::getInstance()->loadRememberedAccont()) {
    out.push_back({account.username(), account.password()});
  }
  return out;
}

// The profile edit screen reached as a player reaches it: the account-information screen that
// the game opens, then its edit button; over a recording account server on loopback that
// answers only what a test tells it to.
class ProfileScreenTest : public ScreenFixture {
 protected:
  // Log capture starts after the screens are set up, so every request counted by sent() comes from
  // the test body.
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(true);
    log_ = std::make_unique<LogLines>();
    // The access token set here is the one a request is expected to carry as accessToken.
    APIHandler::getInstance()->setAccessToken("tok-1", UserData::kLoginTypeAccount);
    // Starts each test with no password on file and an unverified phone: the direct-send path with
    // an editable phone field.
    setPlayer(false, false);
  }

  void TearDown() override {
    // The held account screen and the log capture are released before the base teardown runs.
    info_.reset();
    log_.reset();
    ScreenFixture::TearDown();
  }

  // A logged-in player with every profile value filled in; `hasPassword` puts a password on
  // file, `verifiedPhone` settles the phone.
  static void setPlayer(bool hasPassword, bool verifiedPhone) {
    // Writes into the shared singleton, so calling it again inside a loop changes the record for
    // the next screen that opens.
    const auto user = UserData::getInstance();
    user->setIsLogin(true);
    user->setUserName("an.nguyen");
    user->setPassword(hasPassword ? kOnFile : "");
    user->setEmail("an@example.vn");
    user->setPhone("0901234567");
    user->setAddress("12 Hàng Bài");
    user->setBirthday("05/03/2001");
    // The ID number is left empty here; the settled-values test sets one itself so it shows as a
    // label.
    user->setCMND("");
    user->setCMNDDate("01/02/2015");
    user->setCMNDLocation("Hà Nội");
    // All three settled flags start false, so the username, email and phone open as editable
    // fields unless a test says otherwise.
    user->setResetUserName(false);
    user->setActiveEmail(false);
    user->setActivePhone(verifiedPhone);
  }

  std::shared_ptr<VCUpdateProfile> open() {
    // Opened through the game entry point, not constructed directly, so the screens get the same
    // navigation a player would see.
    Orvek::getInstance()->showUserInfoScreen();
    settle();
    // Kept in info_ so later checks can compare the navigation stack and the screen the pop
    // returns to.
    info_ = std::dynamic_pointer_cast<VCUpdateInfo>(driver_->topController());
    // ADD_FAILURE is non-fatal: the helper returns nullptr and each caller stops at its own
    // ASSERT_TRUE.
    if (!info_) {
      ADD_FAILURE() << "no account-information screen\n" << driver_->dump();
      return nullptr;
    }
    auto table = info_->tableView();
    std::shared_ptr<CellFourthInfo> actions;
    // Scans section 0 for the first row the driver can produce as the action cell; the loop ends
    // as soon as one is found.
    for (int row = 0; row < table->numberOfRows(0) && !actions; ++row) {
      actions = driver_->cellAt<CellFourthInfo>(table, IndexPath::forRow(row, 0));
    }
    if (!actions) {
      ADD_FAILURE() << "no edit button\n" << driver_->dump();
      return nullptr;
    }
    tap(actions->buttonEdit());
    settle();
    // The edit button must have pushed the profile screen; otherwise the failure is recorded with
    // a dump of the view tree.
    auto screen = std::dynamic_pointer_cast<VCUpdateProfile>(driver_->topController());
    EXPECT_TRUE(screen) << driver_->dump();
    return screen;
  }

  std::shared_ptr<Form> form(const std::shared_ptr<VCUpdateProfile>& screen) {
    // The whole form lives in the first row. Its layout is swapped on rotation and reappearance,
    // so tests fetch it again after either.
    auto cell = driver_->cellAt<Form>(screen->tableView(), IndexPath::forRow(0, 0));
    EXPECT_TRUE(cell) << driver_->dump();
    return cell;
  }

  void typeAndEnd(const std::shared_ptr<TextField>& field, const std::string& text) {
    // An ASSERT in a void helper returns only from the helper; the calling test keeps running
    // after the recorded failure.
    ASSERT_TRUE(field);
    // Typing appends to whatever the field already holds. Typing ", Hoàn Kiếm" into the filled
    // address yields the old address followed by that text.
    const auto typed = driver_->type(field, text);
    ASSERT_TRUE(typed) << typed;
    // Only the end of editing hands the text back to the screen. A field given text without it
    // keeps the screen's data unchanged, as the rotation test shows.
    driver_->endEditing(field);
  }

  // Types a new password and its confirmation into the form.
  void typeNewPassword(const std::shared_ptr<Form>& cell, const std::string& password,
                       const std::string& confirmation) {
    typeAndEnd(cell->tfPassword(), password);
    typeAndEnd(cell->tfConfirmPass(), confirmation);
  }

  void confirm(const std::shared_ptr<Form>& cell) {
    // The update button is looked up inside the given cell, so a form replaced by rotation must be
    // passed in fresh.
    tap(driver_->find<Button>("buttonUpdate", cell));
  }

  // The current password typed into the screen's panel, then its confirm button.
  void confirmInPanel(const std::shared_ptr<VCUpdateProfile>& screen, const std::string& current) {
    // Fails early if confirm did not open the panel, instead of typing into a hidden field.
    ASSERT_FALSE(screen->viewConfirmPass()->isHidden()) << driver_->dump();
    typeAndEnd(screen->tfConfirmPass(), current);
    tap(driver_->find<Button>("buttonConfirmPass", screen->viewConfirmPass()));
  }

  // Counts over the whole test, so looping cases subtract a baseline taken before acting.
  std::size_t sent() const { return log_->count(kSending); }

  // The client logs each outcome on the main queue just before it calls back, so once the log
  // shows `count` outcomes, the screen has handled as many replies.
  bool waitForReplies(std::size_t count) {
    // Counts both answered and unanswered attempts. A case whose reply is a 404 still advances the
    // count.
    return platform::RunLoop::main().runUntil(
        [&] {
          // The target is cumulative: a test that has already seen two replies waits for 3 to see
          // its next one.
          return log_->count("\"update_info\" replied") +
                     log_->count("\"update_info\" got no reply") >=
                 count;
        },
        10);
  }

  // Also cumulative over the test; cases slice off the toasts seen before their own action.
  std::vector<std::string> toasts() const { return driver_->recentToasts(); }

  // Takes the kit's screens away as the launcher does, so that the next case opens fresh ones.
  void closeScreens() {
    // The close event comes first, then the dismissal from the root without animation. settle lets
    // both finish before the next case opens new screens.
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    root_vc_->dismissViewController(false);
    settle();
  }

  std::unique_ptr<LogLines> log_;
  std::shared_ptr<VCUpdateInfo> info_;
};

// --- What opens ----------------------------------------------------------------------------------

TEST_F(ProfileScreenTest, OpensOverTheAccountScreenWithTheRecordInAnUpdateForm) {
  // The fixture's default player has no password on file and an unverified phone.
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);

  // tempData holds the record under the request's field names. There is no password key until one
  // is typed, as the reappearance test also checks.
  EXPECT_EQ(screen->tempData(), (Dictionary{{"loginName", "an.nguyen"},
                                            {"email", "an@example.vn"},
                                            {"phone", "0901234567"},
                                            {"address", "12 Hàng Bài"},
                                            {"birthday", "05/03/2001"},
                                            {"cmnd", ""},
                                            {"location_cmnd", "Hà Nội"},
                                            {"time_cmnd", "01/02/2015"}}));
  // Exactly two controllers: the profile screen was pushed onto the account screen's own
  // navigation controller.
  EXPECT_EQ(driver_->navigationStack(),
            (std::vector<std::shared_ptr<platform::ui::ViewController>>{info_, screen}));
  EXPECT_EQ(screen->refNavController(), info_->navigationController());
  EXPECT_EQ(cell->delegate(), screen);
  // The same form cell class also serves registration; here it must be in its update mode.
  EXPECT_FALSE(cell->isRegister());
  EXPECT_EQ(cell->labelHeader()->text(), "CẬP NHẬT TÀI KHOẢN");
  EXPECT_EQ(cell->tfUsername()->text(), "an.nguyen");
  EXPECT_EQ(cell->tfPhoneNumber()->text(), "0901234567");
  EXPECT_EQ(cell->tfPlaceCMND()->text(), "Hà Nội");
  EXPECT_EQ(cell->tfPassword()->text(), "");
  ASSERT_TRUE(cell->labelPassword()->attributedText());
  // The prompt shown to an account with no password yet. After a successful update it switches to
  // the change-password wording.
  EXPECT_EQ(cell->labelPassword()->attributedText()->string(), "*Nhập mật khẩu");
  // The form has no terms box here, so nothing may hold its confirm back.
  auto update = driver_->find<Button>("buttonUpdate", cell);
  ASSERT_TRUE(update);
  // The button is checked enabled straight away, with nothing typed.
  EXPECT_TRUE(update->isEnabled());

  auto panel = screen->viewConfirmPass();
  EXPECT_TRUE(panel->isHidden());
  // The panel's frame styling is fixed at load, before the panel is ever shown.
  EXPECT_EQ(panel->layer().borderWidth, 2);
  EXPECT_EQ(panel->layer().borderColor, Color::gray());
  EXPECT_EQ(screen->tfConfirmPass()->text(), "");
  EXPECT_TRUE(screen->tfConfirmPass()->isSecureTextEntry());
}

TEST_F(ProfileScreenTest, EachAppearanceStartsOverFromTheRecord) {
  // A password on file makes confirm open the panel instead of sending.
  setPlayer(true, false);
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  typeAndEnd(cell->tfAddress(), " mới");
  typeNewPassword(cell, "mới-1", "mới-1");
  // Confirm only opens the panel here, leaving the screen with unsent edits and a visible panel to
  // be reset.
  confirm(cell);
  typeAndEnd(screen->tfConfirmPass(), "half typed");
  ASSERT_FALSE(screen->viewConfirmPass()->isHidden());
  // The record is changed behind the screen so the reappearance can be seen reloading from the
  // record rather than keeping its copy.
  UserData::getInstance()->setEmail("khac@example.vn");

  // Something shown over the screen and taken away again.
  screen->beginAppearanceTransition(false, false);
  screen->endAppearanceTransition();
  screen->beginAppearanceTransition(true, false);
  screen->endAppearanceTransition();

  // Reappearing hides the panel and empties its field, dropping the half-typed current password.
  EXPECT_TRUE(screen->viewConfirmPass()->isHidden());
  EXPECT_EQ(screen->tfConfirmPass()->text(), "");
  EXPECT_EQ(screen->tempData().at("address"), Value("12 Hàng Bài")) << "unsent edits are dropped";
  EXPECT_EQ(screen->tempData().at("email"), Value("khac@example.vn"));
  // The typed password is dropped from tempData altogether, not kept as an empty value.
  EXPECT_FALSE(screen->tempData().contains("password"));
  cell = form(screen);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->tfAddress()->text(), "12 Hàng Bài");
  EXPECT_EQ(cell->tfPassword()->text(), "");
  // Nothing was sent because this account takes the panel path and the panel was never confirmed.
  EXPECT_EQ(sent(), 0u);
}

// --- Layouts -------------------------------------------------------------------------------------

TEST_F(ProfileScreenTest, EachOrientationHasItsLayoutAndRowHeight) {
  struct Case {
    const char* name;
    // Width and height are given upright; rotating swaps which one counts as the screen's height.
    double width;  // the screen upright
    double height;
    InterfaceOrientation orientation;
    const char* layout;
    double rowHeight;
  };
  // Below a least screen height the row keeps a fixed height and the table scrolls. An unknown
  // orientation takes the landscape layout at the upright row height.
  const Case cases[] = {
      {"phone upright", 375, 667, InterfaceOrientation::Portrait, "editInformationHorizotal", 667},
      {"phone upside down", 375, 667, InterfaceOrientation::PortraitUpsideDown,
       "editInformationHorizotal", 667},
      {"small phone upright", 320, 568, InterfaceOrientation::Portrait, "editInformationHorizotal",
       687},
      {"phone on its side", 375, 667, InterfaceOrientation::LandscapeRight,
       "editInformationVertical", 444},
      {"pad on its side", 768, 1024, InterfaceOrientation::LandscapeLeft, "editInformationVertical",
       768},
      {"pad upright", 768, 1024, InterfaceOrientation::Portrait, "editInformationHorizotal", 1024},
      {"unknown", 375, 667, InterfaceOrientation::Unknown, "editInformationVertical", 667},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens upright at its own screen size, then turns. The layout seen is the one
    // rotation chose, not the one the screen opened with.
    driver_->rotate(InterfaceOrientation::Portrait);
    platform::ui::Screen::main().setBounds(Rect(0, 0, c.width, c.height));
    // The window is resized with the screen so the table lays out at the case's size.
    window_->setFrame(Rect(0, 0, c.width, c.height));
    auto screen = open();
    ASSERT_TRUE(screen);

    driver_->rotate(c.orientation);

    // The screen records the orientation it was turned to, including Unknown.
    EXPECT_EQ(screen->currentRotation(), c.orientation);
    auto cell = form(screen);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), c.layout);
    EXPECT_FALSE(cell->isRegister());
    const auto row = screen->tableView()->rectForRow(IndexPath::forRow(0, 0));
    ASSERT_TRUE(row);
    // rectForRow returns nothing for a row the table does not have, hence the ASSERT before
    // reading the height.
    EXPECT_EQ(row->height(), c.rowHeight);
    // Closing between cases makes the next case open with a fresh screen at its own size.
    closeScreens();
  }
}

TEST_F(ProfileScreenTest, BothLayoutsShowSettledValuesAsLabels) {
  const auto user = UserData::getInstance();
  // All four settled values turn on together here, so every settled row shows as a label at once.
  user->setResetUserName(true);
  user->setActiveEmail(true);
  user->setActivePhone(true);
  user->setCMND("111222333");
  for (const InterfaceOrientation orientation :
       {InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeRight}) {
    SCOPED_TRACE(static_cast<int>(orientation));
    driver_->rotate(orientation);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = form(screen);
    ASSERT_TRUE(cell);

    EXPECT_EQ(cell->labelUser()->text(), "Tài khoản");
    EXPECT_TRUE(cell->labelAlertUserName()->isHidden());
    struct Settled {
      std::shared_ptr<platform::ui::Label> label;
      std::shared_ptr<TextField> field;
      const char* text;
    };
    for (const Settled& s : {Settled{cell->labelUsername(), cell->tfUsername(), "an.nguyen"},
                             Settled{cell->labelEmail(), cell->tfEmail(), "an@example.vn"},
                             Settled{cell->labelPhoneNumber(), cell->tfPhoneNumber(), "0901234567"},
                             Settled{cell->labelCmnd(), cell->tfCMND(), "111222333"}}) {
      // Each settled value must have both a label and a field; the label shows and the field
      // hides.
      ASSERT_TRUE(s.label && s.field);
      SCOPED_TRACE(s.label->name());
      EXPECT_FALSE(s.label->isHidden());
      EXPECT_TRUE(s.field->isHidden());
      EXPECT_EQ(s.label->text(), s.text);
    }
    for (const auto& field : {cell->tfPassword(), cell->tfConfirmPass(), cell->tfAddress(),
                              cell->tfDateOfBirth(), cell->tfPlaceCMND(), cell->tfDateCMND()}) {
      ASSERT_TRUE(field);
      // The values that stay editable must still take focus, so the labels replaced only the
      // settled fields.
      EXPECT_TRUE(driver_->focus(field)) << field->name();
    }
    for (const char* name : {"buttonBack", "buttonClose", "buttonQuit", "buttonUpdate"}) {
      EXPECT_TRUE(driver_->find<Button>(name, cell)) << name;
    }
    // The update form has no terms: neither the box nor an accept bound to it.
    EXPECT_FALSE(cell->buttonCheck());
    EXPECT_FALSE(cell->buttonAccept());
    closeScreens();
  }
}

TEST_F(ProfileScreenTest, RotationRefillsTheOtherLayoutFromWhatTheFormHandedBack) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  // Typed text is appended to the address on file, so the rotated form must show both parts.
  typeAndEnd(cell->tfAddress(), ", Hoàn Kiếm");
  typeNewPassword(cell, "mới-1", "mới-1");
  // Text set without an end of editing never reached the screen.
  cell->tfPlaceCMND()->setText("not handed back");

  driver_->rotate(InterfaceOrientation::LandscapeLeft);

  auto turned = form(screen);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->reuseIdentifier(), "editInformationVertical");
  EXPECT_EQ(turned->tfAddress()->text(), "12 Hàng Bài, Hoàn Kiếm");
  EXPECT_EQ(turned->tfPassword()->text(), "mới-1");
  // The place field shows the record's value: the text set without an end of editing never reached
  // the screen, so the rebuilt layout did not get it.
  EXPECT_EQ(turned->tfPlaceCMND()->text(), "Hà Nội");

  // The landscape form confirms as the upright one does.
  confirm(turned);
  // The default player has no password on file, so confirming from the landscape form sends at
  // once.
  EXPECT_EQ(sent(), 1u);
  ASSERT_TRUE(driver_->select(screen->tableView(), IndexPath::forRow(0, 0)));
  // The driver can tap the row, but the table keeps no selection afterwards.
  EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow()) << "picking the row selects nothing";
}

// --- Confirm -------------------------------------------------------------------------------------

TEST_F(ProfileScreenTest, PasswordsThatDisagreeToastAndSendNothing) {
  struct Case {
    const char* name;
    bool hasPassword;
    const char* password;
    const char* confirmation;
  };
  const Case cases[] = {
      {"confirmation left empty", false, "mới-1", ""},
      {"last character differs", false, "mới-1", "mới-2"},
      {"only a confirmation", true, "", "mới-1"},
      {"differs on an account with a password", true, "mới-1", "mới-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPlayer(c.hasPassword, false);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = form(screen);
    ASSERT_TRUE(cell);
    // An empty C string skips typing, leaving the password field untouched at its empty start.
    if (*c.password) {
      typeAndEnd(cell->tfPassword(), c.password);
    }
    typeAndEnd(cell->tfConfirmPass(), c.confirmation);
    // Created after typing, so it records only what confirm posts.
    Recorder bus;

    confirm(cell);

    // Exactly one event: the toast alone, with no loading view and no request.
    EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ShowToast"}));
    EXPECT_EQ(bus.payloadOf("evt_ShowToast"), Value(Dictionary{{"msg", kMismatch}}));
    EXPECT_TRUE(screen->viewConfirmPass()->isHidden()) << "the panel waits for agreeing passwords";
    EXPECT_EQ(sent(), 0u);
    // The compared text is each case's typed password, or empty when the case typed none.
    EXPECT_EQ(cell->tfPassword()->text(), c.password) << "the form keeps what was typed";
    closeScreens();
  }
}

TEST_F(ProfileScreenTest, AccountWithoutPasswordSendsAtOnceAndTakesTheServersRecord) {
  // The canned answer is registered before opening, so the single request gets it.
  server_->answer("update_info", Answer::json(updated()));
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  // A password with a space must still travel encoded and come back intact.
  typeNewPassword(cell, "mới 123", "mới 123");
  typeAndEnd(cell->tfAddress(), ", Hoàn Kiếm");
  Recorder bus;

  confirm(cell);

  EXPECT_EQ(sent(), 1u) << "sent at once, without the panel";
  EXPECT_TRUE(screen->viewConfirmPass()->isHidden());
  // The direct path posts no busy indicator at all.
  EXPECT_FALSE(bus.contains("evt_ShowLoadingView")) << "no busy indicator";
  ASSERT_TRUE(waitForReplies(1));
  const auto request = server_->last("update_info");
  // The new password goes encoded, while the confirmation on this path goes as typed.
  EXPECT_EQ(decodedPassword(request.field("password")), "mới 123");
  EXPECT_EQ(request.field("confirmPass"), "mới 123") << "the confirmation goes as typed";
  EXPECT_EQ(request.field("loginName"), "an.nguyen");
  // The address sent is the record's value with the typed text appended.
  EXPECT_EQ(request.field("address"), "12 Hàng Bài, Hoàn Kiếm");
  EXPECT_EQ(request.field("phone"), "0901234567");
  EXPECT_EQ(request.field("accessToken"), "tok-1");

  const auto user = UserData::getInstance();
  EXPECT_EQ(user->userName(), "an.nguyen");
  // Every record field is taken from the reply, including the password the server returns.
  EXPECT_EQ(user->password(), "server-pw");
  EXPECT_EQ(user->phone(), "0912000111");
  EXPECT_EQ(user->email(), "moi@example.vn");
  EXPECT_EQ(user->address(), "1 Tràng Tiền");
  EXPECT_EQ(user->birthday(), "01/01/2000");
  EXPECT_EQ(user->CMND(), "123456789");
  EXPECT_EQ(user->CMNDDate(), "02/02/2016");
  EXPECT_EQ(user->CMNDLocation(), "Huế");
  // The name is settled after the update even though setPlayer cleared that flag.
  EXPECT_TRUE(user->resetUserName());
  EXPECT_FALSE(user->activePhone()) << "verification is not the update's to tell";
  EXPECT_EQ(toasts(), (std::vector<std::string>{kDone}));

  // The screen stays, with empty password fields and the fixed values now labels.
  EXPECT_EQ(driver_->topController(), screen);
  // The screen's copy keeps the password keys but empties them, so a second confirm would not
  // resend the old password.
  EXPECT_EQ(screen->tempData().at("password"), Value(""));
  EXPECT_EQ(screen->tempData().at("confirmPass"), Value(""));
  cell = form(screen);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->tfPassword()->text(), "");
  EXPECT_EQ(cell->tfConfirmPass()->text(), "");
  // The username now shows as a label, so its field hides.
  EXPECT_TRUE(cell->tfUsername()->isHidden());
  EXPECT_EQ(cell->labelPassword()->attributedText()->string(), "*Đổi mật khẩu");
}

TEST_F(ProfileScreenTest, UntouchedFormAgreesAndGoesOnToTheRequestOrThePanel) {
  // Both setups start with empty password and confirmation fields, which agree.
  for (const bool hasPassword : {false, true}) {
    SCOPED_TRACE(hasPassword ? "password on file" : "no password");
    setPlayer(hasPassword, false);
    // Taken before opening because the log count grows across both iterations.
    const std::size_t before = sent();
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = form(screen);
    ASSERT_TRUE(cell);
    // Records only toasts, so the check is about a mismatch and not about other events.
    Recorder bus({"evt_ShowToast"});

    confirm(cell);

    EXPECT_FALSE(bus.contains("evt_ShowToast"));
    EXPECT_EQ(screen->viewConfirmPass()->isHidden(), !hasPassword);
    // Without a password the untouched form sends once; with one it stops at the panel.
    EXPECT_EQ(sent() - before, hasPassword ? 0u : 1u);
    closeScreens();
  }
}

TEST_F(ProfileScreenTest, AccountWithPasswordSendsFromThePanelWithTheCurrentPasswordEncoded) {
  setPlayer(true, false);
  server_->answer("update_info", Answer::json(updated()));
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  typeNewPassword(cell, "mới-456", "mới-456");

  confirm(cell);
  // The panel opens because a password is on file; the form's confirm sends nothing on this path.
  EXPECT_FALSE(screen->viewConfirmPass()->isHidden());
  EXPECT_EQ(sent(), 0u) << "the panel sends";

  confirmInPanel(screen, "cũ 123");
  EXPECT_EQ(sent(), 1u);
  // The panel stays up while the request is in flight and hides once the reply is handled.
  EXPECT_FALSE(screen->viewConfirmPass()->isHidden()) << "the panel stays until the reply";
  ASSERT_TRUE(waitForReplies(1));

  const auto request = server_->last("update_info");
  // On this path the current password travels encoded in the confirmPass field, and the new
  // password in password.
  EXPECT_EQ(decodedPassword(request.field("confirmPass")), "cũ 123");
  EXPECT_EQ(decodedPassword(request.field("password")), "mới-456");
  EXPECT_TRUE(screen->viewConfirmPass()->isHidden());
  EXPECT_EQ(UserData::getInstance()->address(), "1 Tràng Tiền");
  EXPECT_EQ(toasts(), (std::vector<std::string>{kDone}));
  // The password field empties after a success, as on the direct path.
  EXPECT_EQ(form(screen)->tfPassword()->text(), "");
}

TEST_F(ProfileScreenTest, VerifiedPhoneIsSentAsTheRecordHasIt) {
  struct Case {
    const char* name;
    bool verified;
    bool hasPassword;
    const char* phone;
  };
  // A verified phone shows as a label: its hidden field hands back nothing, and the request
  // would otherwise clear the number on the server.
  const Case cases[] = {
      {"unverified, typed", false, false, "0901234567 8"},
      {"verified, direct", true, false, "0901234567"},
      {"verified, from the panel", true, true, "0901234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPlayer(c.hasPassword, c.verified);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = form(screen);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->tfPhoneNumber()->isHidden(), c.verified);
    if (c.verified) {
      EXPECT_EQ(cell->labelPhoneNumber()->text(), "0901234567");
      // Typing into the address makes the form hand its values back. The hidden phone field then
      // leaves the phone empty in the screen's copy.
      typeAndEnd(cell->tfAddress(), "!");
      EXPECT_EQ(screen->tempData().at("phone"), Value(""));
    } else {
      // Appended to the record's number, giving the number followed by " 8".
      typeAndEnd(cell->tfPhoneNumber(), " 8");
    }
    // Counted on the server, not the log, because the check below needs the request to have
    // arrived.
    const std::size_t before = server_->count("update_info");

    confirm(cell);
    if (c.hasPassword) {
      confirmInPanel(screen, "cũ");
    }

    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return server_->count("update_info") > before; }, 10));
    // The verified cases send the record's number even though the screen's own copy of the phone
    // was empty.
    EXPECT_EQ(server_->last("update_info").field("phone"), c.phone);
    closeScreens();
  }
}

// --- Remembered accounts -------------------------------------------------------------------------

TEST_F(ProfileScreenTest, SuccessRemembersTheAccountOnlyWithANewPasswordAndAName) {
  struct Case {
    const char* name;
    bool hasPassword;
    const char* newPassword;
    const char* replyName;
    bool remembers;
  };
  const Case cases[] = {
      {"direct, new password", false, "mới-1", "an.nguyen", true},
      // An empty password would replace the stored one.
      {"direct, no new password", false, "", "an.nguyen", false},
      {"panel, new password", true, "mới-1", "an.nguyen", true},
      {"panel, no new password", true, "", "an.nguyen", false},
      {"reply without a name", false, "mới-1", nullptr, false},
  };
  // Five entries with the player's at index 1; the expected list keeps that order, so an update
  // must change the entry in place.
  const std::vector<Remembered> before{
      {"a1", "p1"}, {"an.nguyen", "cũ"}, {"a3", "p3"}, {"a4", "p4"}, {"a5", "p5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto handler = APIHandler::getInstance();
    // The remembered list outlives each case, so it is emptied and refilled to the same known
    // state every iteration.
    for (const Remembered& r : remembered()) {
      handler->deleteAccountWithUsername(r.user);
    }
    for (const Remembered& r : before) {
      handler->rememberAccount(r.user, r.password);
    }
    setPlayer(c.hasPassword, false);
    server_->answer("update_info", Answer::json(updated(c.replyName)));
    // A per-case baseline of answered replies, since the log keeps counting across iterations.
    const std::size_t replies = log_->count("\"update_info\" replied");
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = form(screen);
    ASSERT_TRUE(cell);
    // An empty new password is still typed and ended, so the form hands back empty values.
    typeNewPassword(cell, c.newPassword, c.newPassword);
    typeAndEnd(cell->tfAddress(), "!");

    confirm(cell);
    if (c.hasPassword) {
      confirmInPanel(screen, "cũ");
    }
    ASSERT_TRUE(waitForReplies(replies + 1));

    std::vector<Remembered> expected = before;
    if (c.remembers) {
      // Only the player's entry changes, and only to the new password; every other entry and
      // position must stay as it was.
      expected[1].password = c.newPassword;
    }
    EXPECT_EQ(remembered(), expected);
    // The reply is applied to the record even in the cases where the remembered list is left
    // alone.
    EXPECT_EQ(UserData::getInstance()->address(), "1 Tràng Tiền") << "the update itself is taken";
    closeScreens();
  }
}

// --- A refused or lost attempt -------------------------------------------------------------------

TEST_F(ProfileScreenTest, ARefusedOrUnansweredPanelAttemptIsCheckedAndSentAgainAsItStands) {
  struct Case {
    const char* name;
    Answer answer;
    std::vector<std::string> toasts;
  };
  const Case cases[] = {
      {"refused",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Mật khẩu hiện tại không đúng"}}),
       {"Mật khẩu hiện tại không đúng"}},
      {"refused without a message", Answer::json(Dictionary{{"status", 0}}), {}},
      {"unanswered", Answer::text("", 404), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPlayer(true, false);
    const auto handler = APIHandler::getInstance();
    // The player's entry is removed so that the one entry expected at the end can only come from
    // this case's success.
    handler->deleteAccountWithUsername("an.nguyen");
    server_->answer("update_info", c.answer);
    const std::size_t before = sent();
    const std::size_t toastsBefore = toasts().size();
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = form(screen);
    ASSERT_TRUE(cell);
    typeNewPassword(cell, "mới-456", "mới-456");
    confirm(cell);
    confirmInPanel(screen, "sai");
    // Earlier attempts each logged an outcome, so the reply count matches the send count. After
    // one case's two sends and two replies, the target here is 3.
    ASSERT_TRUE(waitForReplies(before + 1));

    EXPECT_TRUE(screen->viewConfirmPass()->isHidden());
    const auto shown = toasts();
    // Only this case's toasts are compared, taken from the baseline onward.
    EXPECT_EQ(std::vector<std::string>(shown.begin() + toastsBefore, shown.end()), c.toasts);
    EXPECT_EQ(UserData::getInstance()->address(), "12 Hàng Bài") << "nothing taken";
    // After a refusal the form still holds the new password, so confirming again needs no
    // retyping.
    EXPECT_EQ(cell->tfPassword()->text(), "mới-456") << "the form keeps what was typed";
    // The screen's confirmPass holds the typed confirmation of the new password.
    EXPECT_EQ(screen->tempData().at("confirmPass"), Value("mới-456"))
        << "the current password never stays in the form";

    // Again, without touching the form: the passwords still agree, and the panel sends.
    server_->answer("update_info", Answer::json(updated()));
    Recorder bus({"evt_ShowToast"});
    // The agreeing passwords pass the check again and reopen the panel.
    confirm(cell);
    EXPECT_FALSE(bus.contains("evt_ShowToast")) << "no mismatch";
    // Cleared because typing appends, so the new attempt sends only this text.
    screen->tfConfirmPass()->setText("");
    confirmInPanel(screen, "đúng");
    ASSERT_TRUE(waitForReplies(before + 2));
    EXPECT_EQ(sent(), before + 2);
    const auto again = server_->last("update_info");
    EXPECT_EQ(decodedPassword(again.field("confirmPass")), "đúng");
    EXPECT_EQ(decodedPassword(again.field("password")), "mới-456");
    EXPECT_EQ(UserData::getInstance()->address(), "1 Tràng Tiền");
    // The success on the second attempt remembers the player with the new password as the only
    // entry.
    EXPECT_EQ(remembered(), (std::vector<Remembered>{{"an.nguyen", "mới-456"}}));
    closeScreens();
  }
}

// --- Leaving -------------------------------------------------------------------------------------

TEST_F(ProfileScreenTest, BackAndQuitPopToTheAccountScreen) {
  for (const char* button : {"buttonBack", "buttonQuit"}) {
    SCOPED_TRACE(button);
    // The temporary returned by open() is released at the end of the statement, so only the screen
    // hierarchy keeps the screen alive.
    std::weak_ptr<VCUpdateProfile> weak = open();
    ASSERT_FALSE(weak.expired());
    // The locked pointer is a temporary too; the test ends up holding only the form cell.
    auto cell = form(weak.lock());
    ASSERT_TRUE(cell);
    Recorder bus;

    tap(driver_->find(button, cell));
    settle();

    EXPECT_EQ(driver_->topController(), info_);
    EXPECT_EQ(info_->navigationController()->viewControllers().size(), 1u);
    // The pop is animated, unlike the dismissals in closeScreens.
    EXPECT_TRUE(info_->navigationController()->lastChangeAnimated());
    // Back and quit post nothing on the bus; they only pop.
    EXPECT_TRUE(bus.names().empty()) << ::testing::PrintToString(bus.names());
    // The test's own reference goes first, so only the screen's owners could still keep it alive.
    cell.reset();
    EXPECT_TRUE(weak.expired()) << "nothing keeps a popped screen alive";
    closeScreens();
  }
}

TEST_F(ProfileScreenTest, CloseShutsTheKitsScreens) {
  std::weak_ptr<VCUpdateProfile> weak = open();
  ASSERT_FALSE(weak.expired());
  auto cell = form(weak.lock());
  ASSERT_TRUE(cell);
  // Records only the close event so its count and payload can be checked exactly.
  Recorder bus({"evt_ATCloseVC"});

  tap(driver_->find("buttonClose", cell));
  // Both test-held references are dropped before settling, so expiry reflects the kit's owners
  // alone.
  cell.reset();
  info_.reset();
  settle();

  EXPECT_EQ(bus.count("evt_ATCloseVC"), 1u);
  // The close event carries no payload.
  EXPECT_EQ(bus.payloadOf("evt_ATCloseVC"), Value());
  // Closing leaves the root controller on top, with both kit screens gone.
  EXPECT_EQ(driver_->topController(), root_vc_);
  EXPECT_TRUE(weak.expired());
}

TEST_F(ProfileScreenTest, AReplyAfterTheScreenClosedStillUpdatesTheRecordsAndToasts) {
  struct Case {
    const char* name;
    // With the panel path, the current password typed into the panel is the value on file.
    bool hasPassword;  // the panel path, else the direct one
    bool made;
    const char* newPassword;
  };
  const Case cases[] = {
      {"direct, made", false, true, "mới-1"},
      {"panel, made", true, true, "mới-2"},
      {"panel, refused", true, false, "mới-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPlayer(c.hasPassword, false);
    const auto rememberedBefore = remembered();
    server_->answer("update_info",
                    c.made ? Answer::json(updated())
                           : Answer::json(Dictionary{{"status", 0}, {"msg", "Sai mật khẩu"}}));
    const std::size_t before = sent();
    std::weak_ptr<VCUpdateProfile> weak = open();
    ASSERT_FALSE(weak.expired());
    std::weak_ptr<Form> weakForm;
    {
      auto screen = weak.lock();
      auto cell = form(screen);
      ASSERT_TRUE(cell);
      weakForm = cell;
      typeNewPassword(cell, c.newPassword, c.newPassword);
      confirm(cell);
      if (c.hasPassword) {
        confirmInPanel(screen, kOnFile);
      }
    }
    // Exactly one request is in flight before the screens close.
    ASSERT_EQ(sent(), before + 1);
    const auto toastsBefore = toasts().size();

    // Closed before the reply is handed to the main queue.
    closeScreens();
    // Also drops the fixture's hold on the account screen, so nothing but the request could keep
    // the profile screen.
    info_.reset();
    EXPECT_TRUE(weak.expired()) << "the request in flight does not keep the screen";
    ASSERT_TRUE(waitForReplies(before + 1));
    // Lets the reply's main-queue work finish before the record and remembered list are read.
    settle();

    const auto user = UserData::getInstance();
    if (c.made) {
      EXPECT_EQ(user->address(), "1 Tràng Tiền");
      // The record takes the reply's password, not the new one typed.
      EXPECT_EQ(user->password(), "server-pw") << "the next edit asks for it";
      const auto now = remembered();
      EXPECT_NE(std::find(now.begin(), now.end(), Remembered{"an.nguyen", c.newPassword}),
                now.end())
          << "logging in from the list uses the new password";
    } else {
      EXPECT_EQ(user->address(), "12 Hàng Bài");
      EXPECT_EQ(remembered(), rememberedBefore);
    }
    const auto shown = toasts();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + toastsBefore, shown.end()),
              std::vector<std::string>{c.made ? kDone : "Sai mật khẩu"})
        << "a toast needs no screen";
    // The toast shows without any profile screen or form being rebuilt.
    EXPECT_TRUE(weakForm.expired()) << "no screen was brought back to show it";
  }
}

// --- The current-password popup ------------------------------------------------------------------

TEST_F(ProfileScreenTest, PasswordPopupHandsOverTheTypedTextAndTheScreenSendsItAsTyped) {
  server_->answer("update_info", Answer::json(updated()));
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = form(screen);
  ASSERT_TRUE(cell);
  typeNewPassword(cell, "mới-1", "mới-1");
  // The popup is built from the utility's controller lookup, not from the profile screen.
  auto popup = std::dynamic_pointer_cast<VCConfirmPass>(
      XUtility::getInstance()->getViewController("VCConfirmPass"));
  ASSERT_TRUE(popup);
  // The screen is wired as the popup's delegate, so the popup's confirm hands the typed text to
  // the screen.
  popup->setDelegate(std::static_pointer_cast<VCConfirmPassDelegate>(screen));
  // Loading the view creates the field so its setup can be checked before presenting.
  popup->loadViewIfNeeded();
  auto field = popup->tfConfirmPass();
  ASSERT_TRUE(field);
  ASSERT_TRUE(field->leftView());
  EXPECT_EQ(field->leftView()->frame(), Rect(0, 0, 10, 10));
  EXPECT_EQ(field->leftViewMode(), platform::ui::TextFieldViewMode::Always) << "the layout's";
  EXPECT_TRUE(field->isSecureTextEntry());
  // Leftover text, to show that presenting the popup empties the field.
  field->setText("left over");

  screen->presentViewController(popup, false);
  settle();

  EXPECT_EQ(field->text(), "") << "each appearance starts empty";
  EXPECT_EQ(popup->view()->bounds().size, (platform::ui::Size{300, 300}));
  EXPECT_EQ(popup->view()->center(), window_->bounds().center());
  // Presenting the 300×300 popup centres it in the window without resizing the game's window.
  EXPECT_EQ(window_->bounds().size, platform::ui::Screen::main().bounds().size)
      << "the game's window keeps its size";

  typeAndEnd(field, "cũ 123");
  tap(driver_->find<Button>("buttonConfirm", popup->view()));
  settle();

  EXPECT_EQ(screen->presentedViewController(), nullptr) << "the popup dismisses itself";
  ASSERT_TRUE(waitForReplies(1));
  const auto request = server_->last("update_info");
  // Unlike the panel, which encodes the current password, the popup's text is sent as typed.
  EXPECT_EQ(request.field("confirmPass"), "cũ 123") << "as typed";
  EXPECT_EQ(decodedPassword(request.field("password")), "mới-1");
  // After the success the screen's copy of the confirmation is emptied.
  EXPECT_EQ(screen->tempData().at("confirmPass"), Value(""));
  // With no entries set up beforehand, the success remembers exactly one account.
  EXPECT_EQ(remembered(), (std::vector<Remembered>{{"an.nguyen", "mới-1"}}));
  EXPECT_EQ(toasts(), (std::vector<std::string>{kDone}));
}

TEST_F(ProfileScreenTest, PasswordPopupInAContainerKeepsTheContainerSquare) {
  auto popup = std::dynamic_pointer_cast<VCConfirmPass>(
      XUtility::getInstance()->getViewController("VCConfirmPass"));
  ASSERT_TRUE(popup);
  // A 355×500 container at (10, 20) that the popup's layout must reshape.
  auto container = std::make_shared<platform::ui::View>(Rect(10, 20, 355, 500));
  container->addSubview(popup->view());

  popup->layoutViewIfNeeded();

  // The layout makes the container 300×300 at the origin, whatever size it had.
  EXPECT_EQ(container->bounds(), Rect(0, 0, 300, 300));
  // Nobody listens: the text goes nowhere, and nothing breaks.
  popup->confirmPassClicked(nullptr);
  // With no delegate set, the confirm action sends no request.
  EXPECT_EQ(sent(), 0u);
}

}  // namespace
}  // namespace orvek::testing
