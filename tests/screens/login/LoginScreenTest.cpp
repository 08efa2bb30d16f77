/*
 * Tests the login screen's behaviour through its controller and the platform test driver: the
 * remembered-account picker, the empty-list toast, switching between phone and email, the bus
 * traffic each login button posts, pushes to the register, forgot-password and web sign-in
 * screens, return-key focus, layout constants driven by the portrait flag, closing, styling per
 * idiom, and the configuration request on each opening. Controls are found by name through the
 * driver and tapped. BusRecorder captures notifications so their names, order and payloads can be
 * compared. Most tests post "evt_ATCloseVC" and settle so the next case opens a fresh screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "View/Screen/VCLogin.h"
#include "platform/packs/ActivityOverlay.h"
#include "platform/packs/BlurredPopover.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/BusRecorder.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::Button;
using platform::ui::KeyboardType;
using platform::ui::NavigationController;
using platform::ui::PickerView;
using platform::ui::TextField;
using platform::ui::View;
using platform::ui::testing::Driver;
using Recorder = platform::ui::testing::BusRecorder;

// The login screen opened from the launcher, as a player meets it: inside a navigation
// controller in the launcher's popover, over a game whose account server is a recorder on
// loopback (it answers nothing, so every request ends on the "no reply" path).
class LoginScreenTest : public ScreenFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(true);
  }

  // The order matters: the last account is filled when the screen appears, and the picker rows
  // follow this order. With alice, bob and carol, carol is filled and row 2 is selected.
  static void remember(std::initializer_list<std::pair<const char*, const char*>> accounts) {
    for (const auto& [user, password] : accounts) {
      APIHandler::getInstance()->rememberAccount(user, password);
    }
  }

  // Returns null when the login screen did not show; every test asserts on it.
  std::shared_ptr<VCLogin> open() { return openLogin(); }

  // Uses EXPECT, not ASSERT, so the caller still gets the null and decides. T defaults to Button,
  // the usual kind of control looked up.
  template <class T = Button>
  std::shared_ptr<T> find(std::string_view name) const {
    auto view = driver_->find<T>(name);
    EXPECT_TRUE(view) << "no " << name << " on screen:\n" << driver_->dump();
    return view;
  }

  using ScreenFixture::tap;
  // Fails when the named view is missing or the driver refuses the tap; the returned result prints
  // the reason.
  void tap(std::string_view name) {
    auto view = find<View>(name);
    ASSERT_TRUE(view);
    const auto tapped = driver_->tap(view);
    ASSERT_TRUE(tapped) << tapped << "\n" << driver_->dump();
  }

  // Name first, then password, in the same order as Fields.
  static std::vector<std::string> fields(const VCLogin& login) {
    return {login.tfUserName()->text(), login.tfPassword()->text()};
  }

  // Each call also checks that OK and Cancel agree with the picker, so a half-shown group fails
  // wherever the group is queried.
  static bool pickerGroupShown(const VCLogin& login) {
    const bool shown = !login.pickerView()->isHidden();
    // The picker and its two buttons only ever show together.
    EXPECT_EQ(!login.buttonOk()->isHidden(), shown);
    EXPECT_EQ(!login.buttonCancel()->isHidden(), shown);
    return shown;
  }
};

using Fields = std::vector<std::string>;

TEST_F(LoginScreenTest, RememberedAccountsFillTheLastOnAppearanceAndTheFirstOnOk) {
  remember({{"alice", "pw-a"}, {"bob", "pw-b"}, {"carol", "pw-c"}});
  auto login = open();
  ASSERT_TRUE(login);
  auto picker = login->pickerView();

  // The last account remembered fills the fields, and the picker starts on its row, 2 of 3.
  EXPECT_EQ(fields(*login), (Fields{"carol", "pw-c"}));
  EXPECT_FALSE(pickerGroupShown(*login));
  EXPECT_EQ(picker->selectedRowInComponent(0), 2);
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 3);
  EXPECT_EQ(picker->titleForRow(0, 0), "alice");

  // A cleared name and OK without moving the wheel: the FIRST account, not the one shown.
  login->tfUserName()->setText("");
  // Row 2 is still selected, yet OK with an empty name fills row 0, as the next lines show.
  tap("buttonAccountsLogin");
  EXPECT_TRUE(pickerGroupShown(*login));
  tap("buttonOk");
  EXPECT_FALSE(pickerGroupShown(*login));
  EXPECT_EQ(fields(*login), (Fields{"alice", "pw-a"}));

  // With a name in the field OK changes nothing.
  login->tfPassword()->setText("typed");
  // The name field now holds "alice", so OK leaves the typed password as it is.
  tap("buttonAccountsLogin");
  tap("buttonOk");
  EXPECT_EQ(fields(*login), (Fields{"alice", "typed"}));

  // Settling the wheel on a row fills that row and closes the group.
  tap("buttonAccountsLogin");
  // Settling the wheel alone fills the fields; no OK is needed.
  ASSERT_TRUE(driver_->spinPicker(picker, 1));
  EXPECT_EQ(fields(*login), (Fields{"bob", "pw-b"}));
  EXPECT_FALSE(pickerGroupShown(*login));
}

TEST_F(LoginScreenTest, PickerGroupOpensClosesAndCancels) {
  remember({{"alice", "pw-a"}});
  auto login = open();
  ASSERT_TRUE(login);

  tap("buttonAccountsLogin");
  EXPECT_TRUE(pickerGroupShown(*login));
  // The same button toggles the group.
  tap("buttonAccountsLogin");
  EXPECT_FALSE(pickerGroupShown(*login)) << "the second press closes it";

  tap("buttonAccountsLogin");
  tap("buttonCancel");
  EXPECT_FALSE(pickerGroupShown(*login));

  // A background tap ends editing and closes an open group...
  ASSERT_TRUE(driver_->focus(login->tfPassword()));
  // Opening the group while the password is being edited ends that editing first.
  tap("buttonAccountsLogin");
  EXPECT_FALSE(login->tfPassword()->isEditing()) << "the accounts button ends editing first";
  ASSERT_TRUE(driver_->focus(login->tfUserName()));
  // Focusing a field afterwards leaves the group open, which the background tap below relies on.
  ASSERT_TRUE(pickerGroupShown(*login));
  ASSERT_TRUE(driver_->tapGesture(login->view()));
  EXPECT_FALSE(pickerGroupShown(*login));
  EXPECT_FALSE(login->tfUserName()->isEditing());
  // ...and with the group closed only ends editing.
  ASSERT_TRUE(driver_->focus(login->tfUserName()));
  ASSERT_TRUE(driver_->tapGesture(login->view()));
  EXPECT_FALSE(login->tfUserName()->isEditing());
  EXPECT_FALSE(pickerGroupShown(*login));
  // None of the opening, closing or tapping has changed the fields.
  EXPECT_EQ(fields(*login), (Fields{"alice", "pw-a"}));
}

TEST_F(LoginScreenTest, EmptyAccountListToastsEveryTimeAndKeepsThePickerClosed) {
  auto login = open();
  ASSERT_TRUE(login);
  EXPECT_EQ(fields(*login), (Fields{"", ""}));
  // Records only toast events, so the check below sees exactly the toasts.
  Recorder bus({"evt_ShowToast"});

  tap("buttonAccountsLogin");
  tap("buttonAccountsLogin");

  // One identical payload for each press; a repeated toast is not suppressed.
  const std::vector<Value> expected(2, Value(Dictionary{{"msg", "Danh sách tài khoản rỗng"}}));
  EXPECT_EQ(bus.payloadsOf("evt_ShowToast"), expected);
  EXPECT_EQ(driver_->recentToasts(),
            (std::vector<std::string>{"Danh sách tài khoản rỗng", "Danh sách tài khoản rỗng"}));
  EXPECT_FALSE(pickerGroupShown(*login));
  EXPECT_EQ(fields(*login), (Fields{"", ""}));
}

TEST_F(LoginScreenTest, PhoneAndEmailSwitchSetPromptAndKeyboardAndEmptyTheName) {
  struct Case {
    const char* button;
    const char* placeholder;
    KeyboardType keyboard;
  };
  const Case cases[] = {
      {"buttonMobile", "Nhập số điện thoại của bạn", KeyboardType::PhonePad},
      {"buttonEmail", "Nhập địa chỉ email của bạn", KeyboardType::EmailAddress},
  };
  remember({{"alice", "pw-a"}});
  auto login = open();
  ASSERT_TRUE(login);
  auto name = login->tfUserName();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    name->setText("alice");
    // The count is taken before the tap, so exactly one reload is expected per switch.
    const int reloads = name->reloadInputViewsCount();
    tap(c.button);
    EXPECT_EQ(name->placeholder(), c.placeholder);
    EXPECT_EQ(static_cast<int>(name->keyboardType()), static_cast<int>(c.keyboard));
    EXPECT_EQ(name->reloadInputViewsCount(), reloads + 1) << "an open keyboard changes at once";
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(login->tfPassword()->text(), "pw-a") << "only the name field changes";
  }

  // The emptied name goes out as it is: nothing is checked before the request.
  Recorder bus({"req_Login"});
  // The request carries the empty name, since switching emptied it and nothing refills or checks
  // it.
  tap("buttonLogin");
  EXPECT_EQ(bus.payloadOf("req_Login"),
            Value(Dictionary{{"loginType", 0}, {"loginName", ""}, {"password", "pw-a"}}));
}

TEST_F(LoginScreenTest, EachLoginButtonPutsUpOneBusyIndicatorThenPostsItsRequest) {
  struct Case {
    const char* button;
    // Chooses the Facebook path before the tap; with false that button pushes web sign-in instead,
    // as the next test shows.
    bool facebookSDK;
    const char* request;
    Value payload;
  };
  const Case cases[] = {
      {"buttonLogin", false, "req_Login",
       Dictionary{{"loginType", 0}, {"loginName", "dave"}, {"password", "pässword 1"}}},
      {"buttonPlayNow", false, "req_QuickLogin", Dictionary{{"loginType", 3}}},
      {"buttonLoginGooglePlus", false, "req_GooglePlusLogin", Value()},
      {"buttonLoginFacebook", true, "req_FacebookLogin", Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto login = open();
    ASSERT_TRUE(login);
    // Set on every case, because the flag persists on the singleton between cases.
    SDKConfig::getInstance()->setIsUsingFacebookSDK(c.facebookSDK);
    ASSERT_TRUE(driver_->type(login->tfUserName(), "dave"));
    ASSERT_TRUE(driver_->type(login->tfPassword(), "pässword 1"));
    // Created after typing, so only the tap's traffic is recorded: the loading event and the four
    // request names.
    Recorder bus({"evt_ShowLoadingView", "req_Login", "req_QuickLogin", "req_GooglePlusLogin",
                  "req_FacebookLogin"});

    tap(c.button);

    // Exactly two events: the indicator first, then that button's request.
    EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ShowLoadingView", c.request}));
    EXPECT_EQ(bus.payloadOf("evt_ShowLoadingView"), Value()) << "no payload";
    EXPECT_EQ(bus.payloadOf(c.request), c.payload);
    EXPECT_TRUE(driver_->isActivityShownOn(root_vc_->view()));
    // Put the screen back as the replies would, and close it for the next case.
    platform::NotificationCenter::defaultCenter().post("evt_HideLoadingView");
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    settle();
  }
}

TEST_F(LoginScreenTest, WebSignInIsPushedWithoutABusyIndicator) {
  auto login = open();
  ASSERT_TRUE(login);
  auto navigation = login->navigationController();
  ASSERT_TRUE(navigation);
  SDKConfig::getInstance()->setIsUsingFacebookSDK(false);
  // No filter: every notification name is recorded.
  Recorder bus;

  tap("buttonLoginFacebook");

  EXPECT_FALSE(bus.contains("evt_ShowLoadingView"));
  EXPECT_FALSE(bus.contains("req_FacebookLogin"));
  EXPECT_FALSE(driver_->isActivityShownOn(root_vc_->view()));
  // Pushed onto the login screen's own stack, with login still at the bottom.
  ASSERT_EQ(navigation->viewControllers().size(), 2u);
  EXPECT_EQ(navigation->viewControllers().front(), login);
  EXPECT_EQ(navigation->topViewController()->className(), "FacebookLoginViewController");
  EXPECT_TRUE(navigation->lastChangeAnimated());
}

TEST_F(LoginScreenTest, ReturnKeyMovesFromTheNameToThePassword) {
  auto login = open();
  ASSERT_TRUE(login);
  ASSERT_TRUE(driver_->focus(login->tfUserName()));

  // The returned result prints why the return key was not handled.
  const auto fromName = driver_->pressReturn(login->tfUserName());
  EXPECT_TRUE(fromName) << fromName;
  EXPECT_TRUE(login->tfPassword()->isEditing());
  EXPECT_FALSE(login->tfUserName()->isEditing());

  const auto fromPassword = driver_->pressReturn(login->tfPassword());
  EXPECT_TRUE(fromPassword) << fromPassword;
  // Return on the password field keeps editing there.
  EXPECT_TRUE(login->tfPassword()->isEditing()) << "nothing more from the password";
}

TEST_F(LoginScreenTest, LayoutConstantsFollowTheGamesPortraitFlagNotTheDevice) {
  struct Case {
    bool portrait;
    // Nine values, in the order given in the comment below.
    std::vector<double> constants;
  };
  // logoTop, logoBottom, left and right field margins, button top, label top, bottom row top,
  // copyright and hotline margins.
  const Case cases[] = {
      {true, {20, 30, 10, 10, 30, 40, 18, 10, 10}},
      {false, {5, 5, 60, 60, 27, 10, 5, 40, 40}},
  };
  const auto constants = [](const VCLogin& login) {
    std::vector<double> out;
    for (const auto& constraint :
         {login.logoTopConstraint(), login.logoBottom(), login.maginLeftTf(), login.marginRightTf(),
          login.buttonButtonTop(), login.marginTopLabel(), login.marginTopBot(),
          login.marginLeftLabelCopy(), login.marginRightLabelHotLine()}) {
      // A missing constraint reads as -1, so an unconnected outlet shows up in the mismatch rather
      // than crashing.
      out.push_back(constraint ? constraint->constant() : -1);
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.portrait ? "portrait game" : "landscape game");
    // Set before opening, since the screen reads the flag when it opens.
    Orvek::getInstance()->setIsPotrait(c.portrait);
    auto login = open();
    ASSERT_TRUE(login);
    EXPECT_EQ(constants(*login), c.constants);
    EXPECT_EQ(login->stateLandscape(), !c.portrait);

    // A turn of the device only makes the screen read the flag again: a game that now says the
    // other way gets the other layout, even with the device held upright.
    Orvek::getInstance()->setIsPotrait(!c.portrait);
    // The device is turned upright even when the flag now says landscape; stateLandscape follows
    // the flag.
    driver_->rotate(platform::ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(login->stateLandscape(), c.portrait);
    // A portrait game expects cases[1] (the landscape values) after the flip, and a landscape game
    // expects cases[0].
    EXPECT_EQ(constants(*login), cases[c.portrait ? 1 : 0].constants);

    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    settle();
  }
}

TEST_F(LoginScreenTest, RegisterAndForgotPasswordPushTheirScreensOnTheSameStack) {
  struct Case {
    const char* button;
    const char* screen;
  };
  const Case cases[] = {
      {"buttonForgotPassword", "VCForgotPassword"},
      {"buttonRegister", "VCRegisterNew"},
  };
  auto login = open();
  ASSERT_TRUE(login);
  auto navigation = login->navigationController();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each runs on the stack the login screen hands on, and asks for nothing yet.
    Recorder bus;
    tap(c.button);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers().front(), login);
    EXPECT_TRUE(navigation->lastChangeAnimated());
    auto screen = std::dynamic_pointer_cast<VCBase>(navigation->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->className(), c.screen);
    // The pushed screen keeps a reference to the login screen's navigation controller.
    EXPECT_EQ(screen->refNavController(), navigation);
    EXPECT_EQ(driver_->topController(), screen);
    EXPECT_TRUE(bus.names().empty()) << ::testing::PrintToString(bus.names());
    // Popped without animation, back to login, for the next case.
    navigation->popViewController(false);
    settle();
  }
}

TEST_F(LoginScreenTest, APoppedScreenBringsBackTheRememberedAccountsAsTheyNowStand) {
  remember({{"alice", "pw-a"}});
  auto login = open();
  ASSERT_TRUE(login);
  auto navigation = login->navigationController();
  login->tfUserName()->setText("typed");
  login->tfPassword()->setText("typed-pw");
  // Pushes the register screen, which is popped below with the typed text still in the fields.
  tap("buttonRegister");
  ASSERT_EQ(navigation->viewControllers().size(), 2u);
  // Remembered meanwhile, as a registration or a recovery does.
  remember({{"bob", "pw-b"}});

  navigation->popViewController(false);
  settle();

  ASSERT_EQ(driver_->topController(), login);
  // The typed text is replaced by the last account now remembered. The picker has two rows, with
  // row 1 selected.
  EXPECT_EQ(fields(*login), (Fields{"bob", "pw-b"})) << "the last account remembered";
  auto picker = login->pickerView();
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 2);
  EXPECT_EQ(picker->selectedRowInComponent(0), 1);
  EXPECT_EQ(picker->titleForRow(1, 0), "bob");
  EXPECT_FALSE(pickerGroupShown(*login));
}

TEST_F(LoginScreenTest, BothCloseControlsCloseTheKitsScreens) {
  for (const char* button : {"BtnClose", "buttonExit"}) {
    SCOPED_TRACE(button);
    // A weak reference, so the test itself keeps no strong reference to the screen.
    std::weak_ptr<VCLogin> weak = open();
    ASSERT_FALSE(weak.expired());
    Recorder bus({"evt_ATCloseVC", "evt_handleHideSDK"});
    tap(button);
    settle();
    // The close comes first, then the hide, with nothing else recorded.
    EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ATCloseVC", "evt_handleHideSDK"}));
    EXPECT_EQ(driver_->topController(), root_vc_);
    // Nothing it registered (bus observation, tap recogniser, delegates) keeps it alive, and a
    // later turn of the device reaches no released screen.
    EXPECT_TRUE(weak.expired());
    driver_->rotate(platform::ui::InterfaceOrientation::LandscapeLeft);
    driver_->rotate(platform::ui::InterfaceOrientation::Portrait);
  }
}

// The token-expiry event shows the login screen presented from the root controller.
TEST_F(LoginScreenTest, CloseAfterTokenExpiryDismissesTheModalScreen) {
  platform::NotificationCenter::defaultCenter().post("evt_TokenExpired");
  settle();
  auto login = std::dynamic_pointer_cast<VCLogin>(driver_->topController());
  ASSERT_TRUE(login) << driver_->dump();
  ASSERT_NE(root_vc_->presentedViewController(), nullptr);
  tap("BtnClose");
  settle();
  // The close button dismisses the presentation rather than only popping a stack.
  EXPECT_EQ(root_vc_->presentedViewController(), nullptr);
}

TEST_F(LoginScreenTest, LoadStylesTheFormForPhoneAndPad) {
  struct Case {
    platform::UserInterfaceIdiom idiom;
    double buttonRadius;
    double registerBorder;
    double frameRadius;
    double frameBorder;
  };
  // The field frames keep the scene's own look on a phone.
  const Case cases[] = {
      {platform::UserInterfaceIdiom::Phone, 5, 1, 5, 1},
      {platform::UserInterfaceIdiom::Pad, 15, 0.5, 15, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idiom == platform::UserInterfaceIdiom::Pad ? "pad" : "phone");
    // Set before opening, since the styling is applied when the screen loads.
    driver_->setIdiom(c.idiom);
    auto login = open();
    ASSERT_TRUE(login);
    for (const auto& button : {login->buttonLogin(), login->buttonRegister()}) {
      EXPECT_EQ(button->layer().cornerRadius, c.buttonRadius);
      EXPECT_EQ(button->layer().borderColor, platform::ui::Color::gray());
      EXPECT_TRUE(button->clipsToBounds());
    }
    EXPECT_EQ(login->buttonRegister()->layer().borderWidth, c.registerBorder);
    EXPECT_EQ(login->buttonRegister()->layer().shadowRadius, 3);
    EXPECT_EQ(login->buttonRegister()->layer().shadowColor, platform::ui::Color::gray());
    EXPECT_EQ(login->BtnClose()->layer().borderColor, platform::ui::Color::orange());
    for (const auto& frame : {login->borderUsername(), login->borderPassword()}) {
      EXPECT_EQ(frame->layer().cornerRadius, c.frameRadius);
      EXPECT_EQ(frame->layer().borderWidth, c.frameBorder);
      EXPECT_TRUE(frame->clipsToBounds());
    }
    for (const auto& field : {login->tfUserName(), login->tfPassword()}) {
      EXPECT_EQ(field->layer().borderWidth, 0);
      EXPECT_EQ(field->backgroundColor(), platform::ui::Color::clear());
    }
    EXPECT_TRUE(login->tfPassword()->isSecureTextEntry());
    EXPECT_FALSE(login->tfUserName()->isSecureTextEntry());
    // The same radius on both idioms.
    EXPECT_EQ(login->viewBG()->layer().cornerRadius, 20) << "the kit's card look";
    EXPECT_EQ(login->navigationController()->view()->backgroundColor(),
              platform::ui::Color::clear());
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    settle();
  }
}

TEST_F(LoginScreenTest, EveryOpeningAsksForTheConfiguration) {
  for (int opening = 1; opening <= 2; ++opening) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] {
      // Must equal the opening number each time: one new "sdk_config" request per opening, never
      // more.
      return server_->count("sdk_config") == static_cast<std::size_t>(opening);
    })) << "opening "
        << opening;
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    settle();
  }
}

}  // namespace
}  // namespace orvek::testing
