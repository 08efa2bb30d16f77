/*
 * Drives the account-information screen end to end through the fixture's UI driver and a loopback
 * recording server, checking its rows, contact states, buttons, the phone-code step, sign-out,
 * token expiry and rotation. Each test seeds the UserData singleton through setPlayer before
 * open(), because the screen reads the record when it appears. A case that opens the screen more
 * than once calls closeScreen between runs so the next open presents a fresh instance. Replies are
 * awaited by running the main run loop until a bus event, a screen flag or a client log line shows
 * up, and settle() then lets the UI finish. StateLog overrides the contact row's six state setters
 * to record which ones the fill picks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/XUtility.h"
#include "View/Screen/CellFirstInfo.h"
#include "View/Screen/CellFourthInfo.h"
#include "View/Screen/CellSecondInfo.h"
#include "View/Screen/TopHeaderTableViewCell.h"
#include "View/Screen/VCLogin.h"
#include "View/Screen/VCUpdateInfo.h"
#include "View/Screen/VCUpdateProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/BusRecorder.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::InterfaceOrientation;
using Recorder = platform::ui::testing::BusRecorder;

// Compared verbatim with the warning row's label, so any change to the screen's copy must be made
// here too.
constexpr const char* kWarning =
    "Vui lòng cập nhật và kích hoạt đủ thông tin để bảo mật tài khoản được tốt hơn";

// What a contact holds: nothing, an address not yet verified, or a verified one.
enum class Contact { Missing, Unverified, Verified };

// Gives SCOPED_TRACE messages a readable contact state. The trailing return only covers a value
// outside the enum, since the switch returns for each listed state.
const char* nameOf(Contact contact) {
  switch (contact) {
    case Contact::Missing:
      return "missing";
    case Contact::Unverified:
      return "unverified";
    case Contact::Verified:
      return "verified";
  }
  return "?";
}

// The account-information screen as the game opens it (the launcher presents it in a
// navigation controller of its own), for a logged-in player, over a recording account server
// on loopback that answers only what a test tells it to.
class AccountInfoScreenTest : public ScreenFixture {
 protected:
  // The colour the tests expect for an unverified contact and for an unsettled user name. It is
  // built with the same XUtility call, so it is compared as a Color value rather than as a hex
  // string.
  const Color kGrey = XUtility::getInstance()->colorWithHexString("999999");

  // Order matters: the launcher base is set up first, then setUpScreens(true) writes a config
  // pointing at the recorder before the kit starts. "tok-1" is the token that request tests later
  // find in accessToken fields. Passing true to setIsHiddenTradeButton is what the first test
  // calls tradeShown: the footer, and the warning row when a contact is unverified, are shown.
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(true);
    APIHandler::getInstance()->setAccessToken("tok-1", UserData::kLoginTypeAccount);
    setPlayer(Contact::Unverified, Contact::Unverified);
    SDKConfig::getInstance()->setIsHiddenTradeButton(true);
  }

  // Missing stores an empty string. Unverified stores the fixed phone or address with its active
  // flag false, and Verified sets that flag true. Example: (Verified, Missing) gives phone
  // "0901234567" active, and an empty e-mail that is not active.
  static void setPlayer(Contact phone, Contact mail) {
    const auto user = UserData::getInstance();
    user->setIsLogin(true);
    user->setUserName("an.nguyen");
    user->setPhone(phone == Contact::Missing ? "" : "0901234567");
    user->setActivePhone(phone == Contact::Verified);
    user->setEmail(mail == Contact::Missing ? "" : "an@example.vn");
    user->setActiveEmail(mail == Contact::Verified);
  }

  // settle() lets the presentation finish before the top controller is read. EXPECT_TRUE is used
  // instead of ASSERT_TRUE because gtest's fatal assertions can only return from a void function.
  // A failed cast returns null, so every caller asserts on the result.
  std::shared_ptr<VCUpdateInfo> open() {
    Orvek::getInstance()->showUserInfoScreen();
    settle();
    auto screen = std::dynamic_pointer_cast<VCUpdateInfo>(driver_->topController());
    EXPECT_TRUE(screen) << driver_->dump();
    return screen;
  }

  // The class names of the rows, title bar first.
  std::vector<std::string> rows(const std::shared_ptr<VCUpdateInfo>& screen) {
    // Walks section 0 row by row and asks the driver for each cell. A row the driver has no cell
    // for becomes "none", so a gap shows up in the vector comparison instead of crashing.
    std::vector<std::string> names;
    auto table = screen->tableView();
    for (int row = 0; row < table->numberOfRows(0); ++row) {
      auto cell = driver_->cellAt(table, IndexPath::forRow(row, 0));
      names.push_back(cell ? cell->className() : "none");
    }
    return names;
  }

  // Returns the first row in section 0 whose cell is a T, using the driver's typed cellAt. When no
  // row matches, it records a non-fatal failure with a view dump and returns null, so callers must
  // check before dereferencing.
  template <class T>
  std::shared_ptr<T> rowOf(const std::shared_ptr<VCUpdateInfo>& screen) {
    auto table = screen->tableView();
    for (int row = 0; row < table->numberOfRows(0); ++row) {
      if (auto cell = driver_->cellAt<T>(table, IndexPath::forRow(row, 0))) {
        return cell;
      }
    }
    ADD_FAILURE() << "no row of that class\n" << driver_->dump();
    return nullptr;
  }

  // Tests fetch the contact row again after each reply or reload rather than holding an earlier
  // pointer to it.
  std::shared_ptr<CellSecondInfo> contacts(const std::shared_ptr<VCUpdateInfo>& screen) {
    return rowOf<CellSecondInfo>(screen);
  }

  // The client logs each outcome on the main queue just before it calls back, so once the log
  // shows `count` outcomes of the command, the screen has handled as many replies.
  bool waitForReplies(const LogLines& log, const std::string& command, std::size_t count) {
    // For the command "active_phone" the patterns are "\"active_phone\" replied" and
    // "\"active_phone\" got no reply". Both outcomes count, so the wait ends whatever the server
    // answered. It is for cases where a failure toasts nothing and no bus event marks the reply.
    // Callers assert on the runUntil result.
    const std::string replied = "\"" + command + "\" replied";
    const std::string none = "\"" + command + "\" got no reply";
    return platform::RunLoop::main().runUntil(
        [&] { return log.count(replied) + log.count(none) >= count; }, 10);
  }

  // Toasts from earlier cases stay in this list. Tests record its size before an action and
  // compare only the entries added after it.
  std::vector<std::string> toasts() const { return driver_->recentToasts(); }

  // Takes the screen away as the launcher does, so that the next case opens a fresh one.
  void closeScreen() {
    // The launcher's close event is posted first, then root_vc_'s presented controller is
    // dismissed without animation. settle() lets the dismissal complete, so tests holding a weak
    // pointer can then see the screen released.
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    root_vc_->dismissViewController(false);
    settle();
  }
};

// Returns an empty name when the view or its image is absent, so a missing icon fails the
// comparison with a readable value instead of dereferencing null.
std::string iconOf(const std::shared_ptr<platform::ui::ImageView>& view) {
  return view && view->image() ? view->image()->name() : "";
}

// --- What is shown ----------------------------------------------------------------------------

TEST_F(AccountInfoScreenTest, RowsContactsAndButtonsFollowEachVerificationState) {
  struct Case {
    bool tradeShown;
    Contact phone;
    Contact mail;
    std::vector<std::string> rows;
  };
  // The warning row follows the title bar only when the trade flag is on and at least one contact
  // is not verified. Every other case gets the plain three rows.
  const std::vector<std::string> withWarning{"TopHeaderTableViewCell", "CellFirstInfo",
                                             "CellSecondInfo", "CellFourthInfo"};
  const std::vector<std::string> plain{"TopHeaderTableViewCell", "CellSecondInfo",
                                       "CellFourthInfo"};
  // Example: trade on, phone verified and mail missing still gives the warning because the mail is
  // not verified. Only trade on with both contacts verified drops it.
  const Case cases[] = {
      {true, Contact::Missing, Contact::Missing, withWarning},
      {true, Contact::Unverified, Contact::Unverified, withWarning},
      {true, Contact::Verified, Contact::Missing, withWarning},
      {true, Contact::Unverified, Contact::Verified, withWarning},
      {true, Contact::Verified, Contact::Verified, plain},
      // With the server's trade switch off there is neither a warning nor a footer.
      {false, Contact::Missing, Contact::Unverified, plain},
      {false, Contact::Verified, Contact::Verified, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "trade " << c.tradeShown << ", phone " << nameOf(c.phone)
                                      << ", mail " << nameOf(c.mail));
    // The flag and the record are set before open() because the screen reads both when it appears.
    SDKConfig::getInstance()->setIsHiddenTradeButton(c.tradeShown);
    setPlayer(c.phone, c.mail);
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(rows(screen), c.rows);
    // cellVisible is expected to be one less than the rows listed: 3 with the warning row, 2
    // without.
    EXPECT_EQ(screen->cellVisible(), static_cast<int>(c.rows.size()) - 1);
    EXPECT_TRUE(screen->viewFooter()->isHidden() != c.tradeShown);
    EXPECT_TRUE(screen->labelHotline()->isHidden() != c.tradeShown);
    EXPECT_TRUE(screen->labelCopyright()->isHidden() != c.tradeShown);
    // The warning text is checked only in four-row cases, the only ones where a CellFirstInfo row
    // exists.
    if (c.rows.size() == 4) {
      EXPECT_EQ(rowOf<CellFirstInfo>(screen)->labelWarning()->text(), kWarning);
    }

    auto cell = contacts(screen);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labelName()->text(), "an.nguyen");
    // The phone-code field and its OK button stay hidden until the phone activation step reveals
    // them.
    EXPECT_TRUE(cell->tfPhoneConfirm()->isHidden());
    EXPECT_TRUE(cell->buttonOK()->isHidden());
    struct Shown {
      Contact state;
      std::shared_ptr<platform::ui::Label> label;
      std::shared_ptr<platform::ui::ImageView> icon;
      std::shared_ptr<platform::ui::ImageView> warning;
      std::shared_ptr<platform::ui::Button> update;
      std::shared_ptr<platform::ui::Button> activate;
      const char* value;
      const char* kind;
    };
    // Pairs each contact's state with its own widgets, so one loop runs the same checks for the
    // phone and the mail.
    const Shown shown[] = {
        {c.phone, cell->labelPhone(), cell->imagePhone(), cell->imageWarning(),
         cell->buttonUpdatePhone(), cell->buttonActivatePhone(), "0901234567", "phone"},
        {c.mail, cell->labelMail(), cell->imageMail(), cell->imageWarning2(),
         cell->buttonUpdateMail(), cell->buttonActivateMail(), "an@example.vn", "mail"},
    };
    for (const Shown& s : shown) {
      SCOPED_TRACE(s.kind);
      // Rules: the label hides only for Missing, update shows only for Missing, and activate and
      // the warning icon show only for Unverified. Example: an unverified phone shows its label in
      // grey, a brown icon, the warning icon and the activate button, and hides update.
      EXPECT_EQ(s.label->isHidden(), s.state == Contact::Missing);
      EXPECT_EQ(s.update->isHidden(), s.state != Contact::Missing);
      EXPECT_EQ(s.activate->isHidden(), s.state != Contact::Unverified);
      // The warning icon keeps the layout's visibility only while the contact waits for
      // verification.
      EXPECT_EQ(s.warning->isHidden(), s.state != Contact::Unverified);
      // The expected icon name is built from the kind and the colour, e.g. "icon_mail_red" for a
      // missing address.
      const char* colour = s.state == Contact::Missing      ? "red"
                           : s.state == Contact::Unverified ? "brown"
                                                            : "white";
      EXPECT_EQ(iconOf(s.icon), std::string("icon_") + s.kind + "_" + colour);
      // Text and colour are checked only when the label is shown: white for verified, grey for
      // unverified.
      if (s.state != Contact::Missing) {
        EXPECT_EQ(s.label->text(), s.value);
        EXPECT_EQ(s.label->textColor(), s.state == Contact::Verified ? Color::whiteColor() : kGrey);
      }
    }

    auto actions = rowOf<CellFourthInfo>(screen);
    ASSERT_TRUE(actions);
    // The edit button depends only on both contacts being present, not on whether they are
    // verified. The sign-out alignment constant is 70 when edit is shown and 0 when it is hidden.
    const bool bothSet = c.phone != Contact::Missing && c.mail != Contact::Missing;
    EXPECT_EQ(actions->buttonEdit()->isHidden(), !bothSet);
    EXPECT_EQ(actions->signoutCenterAlign()->constant(), bothSet ? 70 : 0)
        << "sign-out moves to the centre without the edit button";
    EXPECT_FALSE(actions->buttonSignOut()->isHidden());

    // Closes the screen so the next case opens a new one with the new config and record.
    closeScreen();
  }
}

// One screen and one cell are used for all six setters, each checked on the widgets it owns.
TEST_F(AccountInfoScreenTest, EachContactStateHasItsOwnOperation) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = contacts(screen);
  ASSERT_TRUE(cell);
  using Label = std::shared_ptr<platform::ui::Label>;
  using Icon = std::shared_ptr<platform::ui::ImageView>;
  using Button = std::shared_ptr<platform::ui::Button>;
  struct Case {
    const char* name;
    // A pointer to one of the row's no-argument state setters, called on the cell inside the loop.
    void (CellSecondInfo::*operation)();
    Label label;
    Icon icon;
    Button update;
    Button activate;
    const char* image;
    // An empty colour encodes both a hidden label and a visible update button.
    std::optional<Color> textColour;  // nothing: the label is hidden
  };
  const Case cases[] = {
      {"setUINoPhone", &CellSecondInfo::setUINoPhone, cell->labelPhone(), cell->imagePhone(),
       cell->buttonUpdatePhone(), cell->buttonActivatePhone(), "icon_phone_red", std::nullopt},
      {"setUIInactivePhone", &CellSecondInfo::setUIInactivePhone, cell->labelPhone(),
       cell->imagePhone(), cell->buttonUpdatePhone(), cell->buttonActivatePhone(),
       "icon_phone_brown", kGrey},
      {"setUIActivePhone", &CellSecondInfo::setUIActivePhone, cell->labelPhone(),
       cell->imagePhone(), cell->buttonUpdatePhone(), cell->buttonActivatePhone(),
       "icon_phone_white", Color::whiteColor()},
      {"setUINoMail", &CellSecondInfo::setUINoMail, cell->labelMail(), cell->imageMail(),
       cell->buttonUpdateMail(), cell->buttonActivateMail(), "icon_mail_red", std::nullopt},
      {"setUIInactiveMail", &CellSecondInfo::setUIInactiveMail, cell->labelMail(),
       cell->imageMail(), cell->buttonUpdateMail(), cell->buttonActivateMail(), "icon_mail_brown",
       kGrey},
      {"setUIActiveMail", &CellSecondInfo::setUIActiveMail, cell->labelMail(), cell->imageMail(),
       cell->buttonUpdateMail(), cell->buttonActivateMail(), "icon_mail_white",
       Color::whiteColor()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the state the record gives (both contacts set, neither verified) each time, and
    // from a verified look, so that each operation is seen to set what it owns.
    UserData::getInstance()->setActivePhone(true);
    UserData::getInstance()->setActiveEmail(true);
    cell->setDataForCell(true);
    ((*cell).*c.operation)();
    EXPECT_EQ(iconOf(c.icon), c.image);
    EXPECT_EQ(c.label->isHidden(), !c.textColour.has_value());
    if (c.textColour) {
      EXPECT_EQ(c.label->textColor(), *c.textColour);
    }
    // Update shows exactly when the label is hidden. Activate shows only in grey, unverified
    // states: an empty optional compares unequal to kGrey, so a missing contact expects activate
    // hidden.
    EXPECT_EQ(c.update->isHidden(), c.textColour.has_value()) << "update only for a missing one";
    EXPECT_EQ(c.activate->isHidden(), c.textColour != kGrey) << "verify only an unverified one";
  }
}

// A contact row that notes which named state each fill sets, then sets it.
class StateLog : public CellSecondInfo {
 public:
  // Each override records its name and then calls the base setter, so the cell is still styled as
  // usual.
  void setUINoPhone() override {
    calls.emplace_back("setUINoPhone");
    CellSecondInfo::setUINoPhone();
  }
  void setUIInactivePhone() override {
    calls.emplace_back("setUIInactivePhone");
    CellSecondInfo::setUIInactivePhone();
  }
  void setUIActivePhone() override {
    calls.emplace_back("setUIActivePhone");
    CellSecondInfo::setUIActivePhone();
  }
  void setUINoMail() override {
    calls.emplace_back("setUINoMail");
    CellSecondInfo::setUINoMail();
  }
  void setUIInactiveMail() override {
    calls.emplace_back("setUIInactiveMail");
    CellSecondInfo::setUIInactiveMail();
  }
  void setUIActiveMail() override {
    calls.emplace_back("setUIActiveMail");
    CellSecondInfo::setUIActiveMail();
  }

  // Names of the setters the fill called, in call order.
  std::vector<std::string> calls;
};

TEST_F(AccountInfoScreenTest, TheFillSetsEachContactThroughItsNamedState) {
  struct Case {
    Contact phone;
    Contact mail;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {Contact::Missing, Contact::Missing, {"setUINoPhone", "setUINoMail"}},
      {Contact::Unverified, Contact::Verified, {"setUIInactivePhone", "setUIActiveMail"}},
      {Contact::Verified, Contact::Unverified, {"setUIActivePhone", "setUIInactiveMail"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.phone)) + " phone, " + nameOf(c.mail) + " e-mail");
    setPlayer(c.phone, c.mail);
    // Built directly, not taken from a table, so only setDataForCell's choices are recorded.
    // setPlayer runs first because the fill reads the record.
    const auto cell = std::make_shared<StateLog>();
    cell->setDataForCell(true);
    // Expects exactly one phone setter followed by one mail setter for each record.
    EXPECT_EQ(cell->calls, c.calls);
  }
}

TEST_F(AccountInfoScreenTest, RowHeightsFollowTheRowsAndRowsPastTheFifthTakeNoRoom) {
  struct Case {
    const char* name;
    Contact contacts;
    std::vector<double> heights;  // rows 0 to 6
  };
  // Index by index, the warning layout gives title 150, warning 51, contacts 175, two rows of 80,
  // then 0. Without the warning, contacts move up to index 1 and index 4 becomes 80. Indices 5 and
  // 6 must give 0.
  const Case cases[] = {
      {"with the warning", Contact::Unverified, {150, 51, 175, 80, 80, 0, 0}},
      {"without it", Contact::Verified, {150, 175, 80, 80, 80, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPlayer(c.contacts, c.contacts);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    std::vector<double> heights;
    for (int row = 0; row < static_cast<int>(c.heights.size()); ++row) {
      // heightForRow returns an optional, and -1 stands for no value so that case fails the
      // comparison.
      heights.push_back(screen->heightForRow(*table, IndexPath::forRow(row, 0)).value_or(-1));
    }
    EXPECT_EQ(heights, c.heights);
    // Row 1 is laid out at 51 with the warning and at 175 without, which shows the table uses
    // these heights.
    const auto laidOut = table->rectForRow(IndexPath::forRow(1, 0));
    ASSERT_TRUE(laidOut);
    EXPECT_EQ(laidOut->height(), c.heights[1]) << "the table lays its rows out at those heights";
    closeScreen();
  }
}

TEST_F(AccountInfoScreenTest, NameIsWhiteOnlyOnceTheUserNameIsSettled) {
  for (const bool settled : {false, true}) {
    SCOPED_TRACE(settled ? "settled" : "generated");
    // A settled user name is expected in white, and one that is not settled in grey.
    UserData::getInstance()->setResetUserName(settled);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = contacts(screen);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labelName()->textColor(), settled ? Color::whiteColor() : kGrey);
    closeScreen();
  }
}

// --- Title bar ----------------------------------------------------------------------------------

TEST_F(AccountInfoScreenTest, TitleBarBackClosesTheScreenAndBringsTheLauncherBack) {
  // Only a weak pointer is kept long term, so the test itself never holds the screen alive. The
  // strong copy is dropped before the tap.
  std::weak_ptr<VCUpdateInfo> weak = open();
  ASSERT_FALSE(weak.expired());
  auto screen = weak.lock();
  auto bar = driver_->cellAt<TopHeaderTableViewCell>(screen->tableView(), IndexPath::forRow(0, 0));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->labelPageTitle()->text(), "CẬP NHẬT TÀI KHOẢN");
  EXPECT_FALSE(bar->backButton()->isHidden());
  EXPECT_TRUE(bar->closeButton()->isHidden());
  // The screen's stored navigation reference must be the controller it is actually presented in.
  EXPECT_EQ(screen->refNavController(), screen->navigationController());
  EXPECT_EQ(screen->tableView()->backgroundColor(), Color::clear());
  screen.reset();
  // Created after opening, so it records only the events the back tap causes.
  Recorder bus;

  tap(bar->backButton());
  // The title bar cell is released too, so no test reference to the screen's views survives the
  // close.
  bar.reset();
  settle();

  // Closing posts the close event before the hide-SDK event, and the launcher overlay ends up
  // shown again.
  EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ATCloseVC", "evt_handleHideSDK"}));
  EXPECT_EQ(root_vc_->presentedViewController(), nullptr) << driver_->dump();
  EXPECT_TRUE(weak.expired()) << "nothing keeps a closed screen alive";
  EXPECT_EQ(overlay()->state(), ATView::kShown);
}

TEST_F(AccountInfoScreenTest, CloseFromTheBarOrTheSceneClosesAndBackFromTheSceneDoesNothing) {
  struct Case {
    const char* name;
    // The scene's control, or none for the bar's hidden close button, which only code reaches.
    const char* control;
    bool shown;
    bool closes;
  };
  // The bar's close and the scene's visible close both close the screen. The scene's back button
  // is hidden, and firing it leaves the screen open.
  const Case cases[] = {
      {"bar close", nullptr, false, true},
      {"scene close", "buttonClose", true, true},
      // A root screen has nothing to go back to: its back button stays hidden and inert.
      {"scene back", "buttonBack", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = open();
    ASSERT_TRUE(screen);
    // Given evt_ATCloseVC, the one event this test counts.
    Recorder bus({"evt_ATCloseVC"});
    if (!c.control) {
      // The bar's close button is hidden, so its delegate method is called directly.
      screen->delegateCloseButton();
    } else {
      auto control = driver_->find<platform::ui::Button>(c.control, screen->view());
      ASSERT_TRUE(control) << driver_->dump();
      EXPECT_EQ(!control->isHidden(), c.shown);
      // Exactly one TouchUpInside action is allowed, so a button wired twice would fail here.
      EXPECT_EQ(control->actionCount(platform::ui::ControlEvent::TouchUpInside), 1u);
      if (c.shown) {
        tap(control);
      } else {
        // The driver cannot tap a hidden button, so its actions are sent directly to show that
        // they do nothing.
        control->sendActionsForControlEvents(platform::ui::ControlEvent::TouchUpInside);
      }
    }
    settle();
    EXPECT_EQ(bus.count("evt_ATCloseVC"), c.closes ? 1u : 0u);
    EXPECT_EQ(root_vc_->presentedViewController() == nullptr, c.closes);
    // A case that leaves the screen open must close it before the next case opens another.
    if (!c.closes) {
      closeScreen();
    }
  }
}

// --- Buttons ------------------------------------------------------------------------------------

TEST_F(AccountInfoScreenTest, UpdateAndEditButtonsPushTheProfileScreenOnTheSameStack) {
  struct Case {
    const char* name;
    Contact phone;
    Contact mail;
    // A button of the contact row; none for the edit button of the last row.
    std::shared_ptr<platform::ui::Button> (CellSecondInfo::*contactButton)() const;
  };
  // The edit case needs both contacts present, because only then is the edit button shown.
  const Case cases[] = {
      {"update phone", Contact::Missing, Contact::Unverified, &CellSecondInfo::buttonUpdatePhone},
      {"update e-mail", Contact::Unverified, Contact::Missing, &CellSecondInfo::buttonUpdateMail},
      {"edit", Contact::Verified, Contact::Verified, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPlayer(c.phone, c.mail);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto navigation = screen->navigationController();
    ASSERT_TRUE(navigation);
    Recorder bus;

    tap(c.contactButton ? ((*contacts(screen)).*c.contactButton)()
                        : rowOf<CellFourthInfo>(screen)->buttonEdit());
    settle();

    auto profile = std::dynamic_pointer_cast<VCUpdateProfile>(driver_->topController());
    ASSERT_TRUE(profile) << driver_->dump();
    // The profile screen is pushed, with animation, onto the info screen's own stack: two
    // controllers, with the info screen at the bottom.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers().front(), screen);
    EXPECT_TRUE(navigation->lastChangeAnimated());
    // The profile screen pushes and pops on the stack it was handed.
    EXPECT_EQ(profile->refNavController(), navigation);
    // Pushing the profile screen is local: no bus event and no server request.
    EXPECT_TRUE(bus.names().empty()) << ::testing::PrintToString(bus.names());
    EXPECT_TRUE(server_->requests().empty());
    closeScreen();
  }
}

TEST_F(AccountInfoScreenTest, VerifyMailAsksTheServerAndToastsItsMessage) {
  // The answer is registered before the tap so the recorder has a status 1 reply ready for
  // active_email.
  server_->answer("active_email",
                  Answer::json(Dictionary{{"status", 1}, {"msg", "Đã gửi thư kích hoạt"}}));
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = contacts(screen);
  ASSERT_TRUE(cell);
  Recorder bus;

  tap(cell->buttonActivateMail());
  // The loading indicator and the bus request are posted synchronously during the tap. The
  // hide-loading event then marks the reply as handled.
  EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ShowLoadingView", "req_ActiveEmail"}));
  ASSERT_TRUE(
      platform::RunLoop::main().runUntil([&] { return bus.contains("evt_HideLoadingView"); }, 10));
  settle();

  ASSERT_EQ(server_->count("active_email"), 1u);
  // The request carries the record's address and the token set in SetUp.
  EXPECT_EQ(server_->last("active_email").field("email"), "an@example.vn");
  EXPECT_EQ(server_->last("active_email").field("accessToken"), "tok-1");
  const auto shown = toasts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Đã gửi thư kích hoạt"), shown.end());
  // A status 1 reply only toasts. The e-mail stays unverified and its activate button stays
  // visible on the same screen.
  EXPECT_FALSE(UserData::getInstance()->activeEmail()) << "verified only once the mail is read";
  EXPECT_EQ(driver_->topController(), screen);
  EXPECT_FALSE(contacts(screen)->buttonActivateMail()->isHidden());
}

// --- The phone-code step ------------------------------------------------------------------------

TEST_F(AccountInfoScreenTest, PhoneCodeStepRevealsTheFieldThenConfirmsThePhone) {
  server_->answer("active_phone",
                  Answer::json(Dictionary{{"status", 1}, {"msg", "Mã đã được gửi"}}));
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = contacts(screen);
  ASSERT_TRUE(cell);
  Recorder bus;

  tap(cell->buttonActivatePhone());
  // Asking for a phone code uses no loading view and no bus request, so the test waits for the
  // reply's toast instead.
  EXPECT_TRUE(bus.names().empty()) << "no busy indicator, no bus request";
  ASSERT_TRUE(
      platform::RunLoop::main().runUntil([&] { return bus.contains("evt_ShowToast"); }, 10));
  settle();
  ASSERT_EQ(server_->count("active_phone"), 1u);
  const auto ask = server_->last("active_phone");
  EXPECT_EQ(ask.field("accessToken"), "tok-1");
  // The first request carries a sign field and no code field. The code is only sent when
  // confirming.
  EXPECT_TRUE(ask.field("sign"));
  EXPECT_FALSE(ask.field("code"));
  EXPECT_EQ(bus.payloadOf("evt_ShowToast"), platform::Value(Dictionary{{"msg", "Mã đã được gửi"}}));
  // After the ask reply, the code field and OK button are shown and the screen's hideConfirmText
  // flag is false.
  EXPECT_FALSE(screen->hideConfirmText());
  cell = contacts(screen);
  EXPECT_FALSE(cell->tfPhoneConfirm()->isHidden());
  EXPECT_FALSE(cell->buttonOK()->isHidden());

  // Replaces the previous answer, so the confirmation gets its own reply.
  server_->answer("active_phone",
                  Answer::json(Dictionary{{"status", 1}, {"msg", "Kích hoạt thành công"}}));
  ASSERT_TRUE(driver_->type(cell->tfPhoneConfirm(), "482913"));
  // Cleared so the wait below sees only the confirmation's toast.
  bus.clear();
  tap(cell->buttonOK());
  ASSERT_TRUE(
      platform::RunLoop::main().runUntil([&] { return bus.contains("evt_ShowToast"); }, 10));
  settle();

  ASSERT_EQ(server_->count("active_phone"), 2u);
  const auto confirm = server_->last("active_phone");
  EXPECT_EQ(confirm.field("code"), "482913");
  EXPECT_EQ(confirm.field("accessToken"), "tok-1");
  EXPECT_EQ(bus.payloadOf("evt_ShowToast"),
            platform::Value(Dictionary{{"msg", "Kích hoạt thành công"}}));
  // A successful confirmation marks the phone active, hides the code field and activate button,
  // and turns the icon and text white.
  EXPECT_TRUE(UserData::getInstance()->activePhone());
  EXPECT_TRUE(screen->hideConfirmText());
  cell = contacts(screen);
  EXPECT_TRUE(cell->tfPhoneConfirm()->isHidden());
  EXPECT_TRUE(cell->buttonActivatePhone()->isHidden());
  EXPECT_EQ(iconOf(cell->imagePhone()), "icon_phone_white");
  EXPECT_EQ(cell->labelPhone()->textColor(), Color::whiteColor());
  // The rows are chosen only on appearance: the warning stays until the screen shows again.
  EXPECT_EQ(rows(screen).size(), 4u);
}

TEST_F(AccountInfoScreenTest, PhoneCodeRepliesThatFailOnlyToastAndNoReplyShowsNothing) {
  struct Case {
    const char* name;
    std::optional<Answer> askAnswer;
    std::optional<Answer> confirmAnswer;
    std::vector<std::string> toasts;
  };
  // A status 0 reply toasts its msg. Statuses 2 and -1 without a msg toast nothing, and here -1
  // also leaves the screen in place. A missing answer and a body that is not a JSON object toast
  // nothing either.
  const Case cases[] = {
      {"refused",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Quá số lần gửi mã"}}),
       Answer::json(Dictionary{{"status", 0}, {"msg", "Mã không đúng"}}),
       {"Quá số lần gửi mã", "Mã không đúng"}},
      {"without messages",
       Answer::json(Dictionary{{"status", 2}}),
       Answer::json(Dictionary{{"status", -1}}),
       {}},
      {"no reply", std::nullopt, std::nullopt, {}},
      {"not JSON", Answer::text("<html>busy</html>", 500), Answer::json(platform::Value(7)), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A 404 with an empty body is what the kit takes for no reply.
    server_->answer("active_phone", c.askAnswer.value_or(Answer::text("", 404)));
    // Created before the taps so that both outcomes are logged. A failure may toast nothing, so
    // the log is the only sign the reply was handled.
    LogLines log;
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = contacts(screen);
    ASSERT_TRUE(cell);
    // Records the toast count before the tap so only this case's toasts are compared.
    const auto toastsBefore = toasts().size();

    tap(cell->buttonActivatePhone());
    // The wait is on the flag rather than a toast because a failed ask shows no toast yet still
    // reveals the field.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !screen->hideConfirmText(); }, 10))
        << "a failed request still reveals the code field";
    cell = contacts(screen);
    EXPECT_FALSE(cell->tfPhoneConfirm()->isHidden());

    server_->answer("active_phone", c.confirmAnswer.value_or(Answer::text("", 404)));
    ASSERT_TRUE(driver_->type(cell->tfPhoneConfirm(), "000000"));
    tap(cell->buttonOK());
    // Two replies in total: the ask and the confirmation.
    ASSERT_TRUE(waitForReplies(log, "active_phone", 2));
    settle();

    EXPECT_FALSE(UserData::getInstance()->activePhone());
    EXPECT_FALSE(screen->hideConfirmText()) << "the field stays open for another try";
    EXPECT_FALSE(contacts(screen)->buttonActivatePhone()->isHidden());
    const auto shown = toasts();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + toastsBefore, shown.end()), c.toasts);
    EXPECT_EQ(driver_->topController(), screen);

    closeScreen();
  }
}

TEST_F(AccountInfoScreenTest, ComingBackToTheScreenRecomputesRowsAndHidesTheCodeField) {
  server_->answer("active_phone", Answer::json(Dictionary{{"status", 1}, {"msg", "ok"}}));
  auto screen = open();
  ASSERT_TRUE(screen);
  tap(contacts(screen)->buttonActivatePhone());
  // Waits until the code field is revealed, so the reset after coming back is actually observed.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !screen->hideConfirmText(); }, 10));
  // Meanwhile the profile became complete (as the profile edit screen would leave it).
  setPlayer(Contact::Verified, Contact::Verified);

  // A screen pushed over this one and popped again, as the profile edit screen is.
  auto navigation = screen->refNavController();
  ASSERT_TRUE(navigation);
  // A push and an unanimated pop make the screen appear again, which resets hideConfirmText and
  // recomputes the rows from the now complete record.
  navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  navigation->popViewController(false);
  settle();

  EXPECT_TRUE(screen->hideConfirmText());
  EXPECT_TRUE(contacts(screen)->tfPhoneConfirm()->isHidden());
  EXPECT_EQ(rows(screen), (std::vector<std::string>{"TopHeaderTableViewCell", "CellSecondInfo",
                                                    "CellFourthInfo"}));
}

TEST_F(AccountInfoScreenTest, CodeRepliesAfterTheScreenClosedStillToastAndAConfirmationCounts) {
  struct Case {
    const char* name;
    bool confirm;  // the reply to the code itself, else to the request for a code
    int status;
    const char* msg;
    bool verified;
  };
  const Case cases[] = {
      {"asked", false, 1, "Mã đã được gửi", false},
      {"confirmed", true, 1, "Kích hoạt thành công", true},
      {"refused", true, 0, "Mã không đúng", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPlayer(Contact::Unverified, Contact::Unverified);
    LogLines log;
    std::weak_ptr<VCUpdateInfo> weak = open();
    ASSERT_FALSE(weak.expired());
    // One reply is awaited when only a code is asked for, two when the code is also confirmed.
    std::size_t replies = 1;
    if (c.confirm) {
      // The ask is answered with status 1 first so that the code field opens for the confirmation.
      server_->answer("active_phone", Answer::json(Dictionary{{"status", 1}, {"msg", "sent"}}));
      tap(contacts(weak.lock())->buttonActivatePhone());
      ASSERT_TRUE(waitForReplies(log, "active_phone", 1));
      settle();
      auto cell = contacts(weak.lock());
      ASSERT_TRUE(driver_->type(cell->tfPhoneConfirm(), "482913"));
      server_->answer("active_phone",
                      Answer::json(Dictionary{{"status", c.status}, {"msg", c.msg}}));
      tap(cell->buttonOK());
      replies = 2;
    } else {
      server_->answer("active_phone",
                      Answer::json(Dictionary{{"status", c.status}, {"msg", c.msg}}));
      tap(contacts(weak.lock())->buttonActivatePhone());
    }
    // Taken after the taps and before closing, so only toasts from the in-flight reply are
    // compared.
    const auto toastsBefore = toasts().size();

    // Closed with the request in flight: the reply comes to no screen.
    closeScreen();
    // The screen must already be released while its request is still pending.
    ASSERT_TRUE(weak.expired());
    ASSERT_TRUE(waitForReplies(log, "active_phone", replies));
    settle();

    // A status 1 confirmation still marks the phone active with no screen left, while an ask or a
    // refused code does not.
    EXPECT_EQ(UserData::getInstance()->activePhone(), c.verified);
    const auto shown = toasts();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + toastsBefore, shown.end()),
              std::vector<std::string>{c.msg})
        << "a toast needs no screen";
  }
}

// --- Sign-out and token expiry ------------------------------------------------------------------

TEST_F(AccountInfoScreenTest, SignOutLogsOutAndTheLauncherClosesTheScreen) {
  // An empty msg is given for the logout reply.
  server_->answer("logout", Answer::json(Dictionary{{"status", 1}, {"msg", ""}}));
  std::weak_ptr<VCUpdateInfo> weak = open();
  ASSERT_FALSE(weak.expired());
  auto actions = rowOf<CellFourthInfo>(weak.lock());
  ASSERT_TRUE(actions);
  Recorder bus;

  tap(actions->buttonSignOut());
  // The cell is released so only the weak pointer refers to the screen's views.
  actions.reset();
  // Sign-out posts the loading view and the logout request synchronously, then the test waits for
  // the success event.
  EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ShowLoadingView", "req_Logout"}));
  ASSERT_TRUE(
      platform::RunLoop::main().runUntil([&] { return bus.contains("res_Logout_success"); }, 10))
      << ::testing::PrintToString(bus.names());
  settle();

  EXPECT_EQ(server_->count("logout"), 1u);
  EXPECT_EQ(server_->last("logout").field("accessToken"), "tok-1");
  // After the success event the record is logged out, the screen is dismissed and released, and
  // the game is told through evt_CallbackToGameLogout.
  EXPECT_FALSE(UserData::getInstance()->isLogin());
  EXPECT_EQ(root_vc_->presentedViewController(), nullptr) << driver_->dump();
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(bus.contains("evt_CallbackToGameLogout"));
}

TEST_F(AccountInfoScreenTest, ExpiredTokenOnVerifyMailReplacesTheScreenWithTheLogin) {
  // A status -1 reply to active_email leads to evt_TokenExpired, which this test waits for.
  server_->answer("active_email",
                  Answer::json(Dictionary{{"status", -1}, {"msg", "Phiên đăng nhập hết hạn"}}));
  std::weak_ptr<VCUpdateInfo> weak = open();
  ASSERT_FALSE(weak.expired());
  auto cell = contacts(weak.lock());
  ASSERT_TRUE(cell);
  Recorder bus;

  tap(cell->buttonActivateMail());
  cell.reset();
  ASSERT_TRUE(
      platform::RunLoop::main().runUntil([&] { return bus.contains("evt_TokenExpired"); }, 10));
  settle();

  // The expired token replaces the screen with the login screen, clears the token and the login
  // flag, and still toasts the server's message.
  EXPECT_TRUE(weak.expired()) << driver_->dump();
  EXPECT_TRUE(std::dynamic_pointer_cast<VCLogin>(driver_->topController())) << driver_->dump();
  EXPECT_TRUE(APIHandler::getInstance()->accessToken().empty());
  EXPECT_FALSE(UserData::getInstance()->isLogin());
  const auto shown = toasts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Phiên đăng nhập hết hạn"), shown.end());
}

// --- Rotation -----------------------------------------------------------------------------------

TEST_F(AccountInfoScreenTest, RotationIsRememberedAndKeepsTheRows) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // The screen starts in portrait. The driver's rotation must update currentRotation and leave the
  // row classes unchanged.
  EXPECT_EQ(screen->currentRotation(), InterfaceOrientation::Portrait);
  const auto before = rows(screen);
  driver_->rotate(InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(screen->currentRotation(), InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(rows(screen), before);
}

}  // namespace
}  // namespace orvek::testing
