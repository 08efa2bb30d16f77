/*
 * Drives the account menu (VCUserInfo) and its update form (VCUpdateUserInfo) through the test
 * driver, checking which bus notifications each tap posts, what the form shows, how replies from
 * the recorded account server change it, and when the form listens. Every test starts from SetUp's
 * known player. openMenu presents the menu as the root of a navigation controller, and openForm
 * taps through it to the form, so the form is only ever reached by way of the menu. Recorders are
 * created after the screens are open, so only postings caused by the test's own taps or posts are
 * seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Data/UserData.h"
#include "Utility/StringHelper.h"
#include "Utility/XUtility.h"
#include "View/Screen/VCUpdateUserInfo.h"
#include "View/Screen/VCUserInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/BusRecorder.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::Button;
using platform::ui::NavigationController;
using platform::ui::TextField;
using Recorder = platform::ui::testing::BusRecorder;

// The account menu as a game's own flow would show it (the kit opens it nowhere): the root of a
// navigation controller presented over the game, the update form pushed from it. The account
// server is a recorder on loopback, so a reply happens only where a test asks for one.
class OlderScreensTest : public ScreenFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(true);
    setPlayer("an", "an@b.vn", "0900", true);
  }

  // Writes straight into the UserData singleton, so the values persist until overwritten and are
  // what a screen reads whenever it fills itself from the player.
  static void setPlayer(const std::string& name, const std::string& email, const std::string& phone,
                        bool activeEmail) {
    auto user = UserData::getInstance();
    user->setUserName(name);
    user->setEmail(email);
    user->setPhone(phone);
    user->setActiveEmail(activeEmail);
  }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot return a value. It returns
  // null on failure so that callers can ASSERT_TRUE on the result.
  std::shared_ptr<VCUserInfo> openMenu() {
    auto menu = std::dynamic_pointer_cast<VCUserInfo>(
        XUtility::getInstance()->getViewController("VCUserInfo"));
    EXPECT_TRUE(menu);
    if (!menu) {
      return nullptr;
    }
    // The form is pushed onto this controller; a bare menu cannot open the form, as the test
    // outside a navigation controller shows.
    auto navigation = NavigationController::withRoot(menu);
    navigation->setNavigationBarHidden(true, false);
    root_vc_->presentViewController(navigation, true);
    // Lets the presentation finish before the top controller is compared.
    settle();
    EXPECT_EQ(driver_->topController(), menu) << driver_->dump();
    return menu;
  }

  // The form as the menu opens it.
  std::shared_ptr<VCUpdateUserInfo> openForm() {
    if (!openMenu()) {
      return nullptr;
    }
    // The tap result prints alongside the dump if the tap fails.
    auto open = driver_->tap(button("buttonUpdateUserInfo"));
    EXPECT_TRUE(open) << open << "\n" << driver_->dump();
    // Lets the push finish so the form is the top controller when it is read.
    settle();
    auto form = std::dynamic_pointer_cast<VCUpdateUserInfo>(driver_->topController());
    EXPECT_TRUE(form) << driver_->dump();
    return form;
  }

  // Looks the control up by name in what the driver currently shows. A missing name is reported
  // with a dump, but null is still returned, so the caller's tap decides what happens next.
  std::shared_ptr<Button> button(std::string_view name) const {
    auto found = driver_->find<Button>(name);
    EXPECT_TRUE(found) << "no button " << name << "\n" << driver_->dump();
    return found;
  }

  // Holds the four field texts in form order. The defaulted equality lets a whole form be checked
  // in one EXPECT_EQ with readable output.
  struct FormTexts {
    std::string userName, password, email, phone;
    bool operator==(const FormTexts&) const = default;
  };
  static FormTexts textsOf(const VCUpdateUserInfo& form) {
    return {form.tfUserName()->text(), form.tfPassword()->text(), form.tfEmail()->text(),
            form.tfPhone()->text()};
  }

  // Spins the main run loop until the recorder holds the name or runUntil's limit of 10 passes. It
  // returns false on timeout so that callers can ASSERT on it.
  bool waitFor(const Recorder& bus, const char* name) {
    return platform::RunLoop::main().runUntil([&] { return bus.contains(name); }, 10);
  }

  static bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
  }
};

// --- The menu ------------------------------------------------------------------------------------

TEST_F(OlderScreensTest, MenuLogOutShowsTheBusyIndicatorThenAsksForTheLogout) {
  ASSERT_TRUE(openMenu());
  // Created after openMenu, so only postings caused by the tap are recorded, filtered to these two
  // names.
  Recorder bus({"evt_ShowLoadingView", "req_Logout"});

  tap(button("buttonLogOut"));

  // Order is part of the contract: the busy indicator is announced before the logout request.
  EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ShowLoadingView", "req_Logout"}));
  EXPECT_EQ(bus.payloadOf("evt_ShowLoadingView"), Value()) << "no payload";
  EXPECT_EQ(bus.payloadOf("req_Logout"), Value()) << "no payload";
  // The indicator sits on the view of the top presented controller, which is the navigation
  // controller around the menu.
  EXPECT_TRUE(driver_->isActivityShownOn(driver_->topPresented()->view()));
}

TEST_F(OlderScreensTest, MenuCloseTellsTheLauncherAndReleasesTheScreen) {
  // A weak pointer so that the test holds no strong reference; the shared_ptr returned by openMenu
  // dies at the end of this statement.
  std::weak_ptr<VCUserInfo> menu = openMenu();
  ASSERT_FALSE(menu.expired());
  Recorder bus({"evt_ATCloseVC"});

  tap(button("buttonClose"));
  settle();

  EXPECT_EQ(bus.count("evt_ATCloseVC"), 1u);
  EXPECT_EQ(bus.payloadOf("evt_ATCloseVC"), Value()) << "no payload";
  EXPECT_EQ(driver_->topController(), root_vc_) << driver_->dump();
  EXPECT_TRUE(menu.expired()) << "nothing keeps a closed menu alive";
}

// --- Navigation ----------------------------------------------------------------------------------

TEST_F(OlderScreensTest, TheMenuPushesTheFormOnItsOwnStackAndBackReturnsToIt) {
  auto form = openForm();
  ASSERT_TRUE(form);
  auto stack = driver_->navigationStack();
  // The stack holds exactly two controllers: the menu at the front and the form pushed on top.
  ASSERT_EQ(stack.size(), 2u);
  auto menu = std::dynamic_pointer_cast<VCUserInfo>(stack.front());
  ASSERT_TRUE(menu);
  EXPECT_EQ(stack.back(), form);

  // Drops every strong reference the test holds, including the copied stack, so that expiry after
  // Back shows that the navigation controller let the form go.
  std::weak_ptr<VCUpdateUserInfo> weakForm = form;
  form.reset();
  stack.clear();
  tap(button("buttonBack"));
  settle();

  EXPECT_EQ(driver_->topController(), menu) << driver_->dump();
  EXPECT_EQ(driver_->navigationStack().size(), 1u);
  EXPECT_TRUE(weakForm.expired()) << "a popped form is released";

  // Each tap builds a fresh form.
  tap(button("buttonUpdateUserInfo"));
  EXPECT_TRUE(std::dynamic_pointer_cast<VCUpdateUserInfo>(driver_->topController()));
}

// Close on the form dismisses the whole presented navigation controller, menu included, and posts
// the same single close event as the menu's Close.
TEST_F(OlderScreensTest, FormCloseTellsTheLauncherAndTakesDownTheWholeStack) {
  std::weak_ptr<VCUpdateUserInfo> form = openForm();
  ASSERT_FALSE(form.expired());
  Recorder bus({"evt_ATCloseVC"});

  tap(button("buttonClose"));
  settle();

  EXPECT_EQ(bus.count("evt_ATCloseVC"), 1u);
  EXPECT_EQ(driver_->topController(), root_vc_) << driver_->dump();
  EXPECT_TRUE(form.expired());
}

TEST_F(OlderScreensTest, MenuOutsideANavigationControllerDoesNotOpenTheForm) {
  auto menu = std::dynamic_pointer_cast<VCUserInfo>(
      XUtility::getInstance()->getViewController("VCUserInfo"));
  ASSERT_TRUE(menu);
  // The menu is presented without a navigation controller, so the update tap has no stack to push
  // onto.
  root_vc_->presentViewController(menu, false);

  tap(button("buttonUpdateUserInfo"));

  EXPECT_EQ(driver_->topController(), menu) << driver_->dump();
}

// --- What the form shows -------------------------------------------------------------------------

TEST_F(OlderScreensTest, TheActivateButtonFollowsOneRuleOnAppearingAndAnotherAfterAResult) {
  struct Case {
    bool activeEmail;
    const char* email;
    bool hiddenOnAppearing;
    bool hiddenAfterResult;
  } const cases[] = {
      {true, "an@b.vn", true, false},
      {false, "an@b.vn", false, false},
      {true, "", false, false},
      {false, "", false, true},
  };
  // Success and failure results lead to the same visibility, so every case runs under both.
  for (const char* result : {"res_UpdateInfo_success", "res_UpdateInfo_fail"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(result) + ", activeEmail " + (c.activeEmail ? "YES" : "NO") +
                   ", email \"" + c.email + "\"");
      setPlayer("an", c.email, "0900", c.activeEmail);
      auto form = openForm();
      ASSERT_TRUE(form);
      EXPECT_EQ(form->btnActivateEmail()->isHidden(), c.hiddenOnAppearing);

      // Posted by hand on the default center; the form hears it because it observes while on
      // screen.
      platform::NotificationCenter::defaultCenter().post(result);
      EXPECT_EQ(form->btnActivateEmail()->isHidden(), c.hiddenAfterResult);

      // Takes the form down so the next case opens a fresh one that reads the newly set player.
      root_vc_->dismissViewController(false);
    }
  }
}

TEST_F(OlderScreensTest, AppearingFillsTheFormFromThePlayerAndLeavesThePasswordAlone) {
  auto form = openForm();
  ASSERT_TRUE(form);
  // The password starts empty because it is not part of the player's data.
  EXPECT_EQ(textsOf(*form), (FormTexts{"an", "", "an@b.vn", "0900"}));

  // Typing appends to the prefilled text, so "an" becomes "an2".
  ASSERT_TRUE(driver_->type(form->tfUserName(), "2"));
  ASSERT_TRUE(driver_->type(form->tfPassword(), "mới"));
  driver_->endEditing(form->view());
  // Covered by another screen, then shown again: the data fills the form anew, but what was
  // typed as a new password stays.
  auto stack = form->navigationController();
  // Pushing a plain controller covers the form. Popping it makes the form appear again, and it
  // then fills itself from the player changed in between.
  stack->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  setPlayer("an-renamed", "", "0911", false);
  stack->popViewController(false);

  // Name, address and phone come from the renamed player ("an-renamed", "", "0911"), while the
  // typed password "mới" survives the refill.
  EXPECT_EQ(textsOf(*form), (FormTexts{"an-renamed", "mới", "", "0911"}));
}

// --- Sending -------------------------------------------------------------------------------------

TEST_F(OlderScreensTest, UpdateWithNothingChangedSendsNothing) {
  auto form = openForm();
  ASSERT_TRUE(form);
  // A recorder without names, so that any posting at all would show up.
  Recorder bus;

  tap(button("buttonUpdate"));
  // Runs until idle so that any asynchronous posting or request would have happened before the
  // checks.
  driver_->runUntilIdle();

  EXPECT_TRUE(bus.names().empty()) << ::testing::PrintToString(bus.names());
  EXPECT_FALSE(driver_->isActivityShownOn(driver_->topPresented()->view()));
  EXPECT_EQ(server().count("update_info"), 0u);
}

TEST_F(OlderScreensTest, UpdateSendsAllFourTextsAsTypedWhenAnyDiffers) {
  // Each typed text is appended to the prefilled value, and an empty text leaves its field
  // untouched. The payload always carries all four keys: untouched fields keep their prefilled
  // values and an untyped password is sent as "". For example, typing "x" into the user name sends
  // "anx".
  struct Case {
    const char* what;
    const char* userNameTyped;
    const char* passwordTyped;
    const char* emailTyped;
    const char* phoneTyped;
    Dictionary payload;
  } const cases[] = {
      {"only the password", "", "bí mật", "", "",
       Dictionary{
           {"username", "an"}, {"password", "bí mật"}, {"email", "an@b.vn"}, {"phone", "0900"}}},
      {"only the user name", "x", "", "", "",
       Dictionary{{"username", "anx"}, {"password", ""}, {"email", "an@b.vn"}, {"phone", "0900"}}},
      {"only the e-mail", "", "", ".vn", "",
       Dictionary{
           {"username", "an"}, {"password", ""}, {"email", "an@b.vn.vn"}, {"phone", "0900"}}},
      {"only the phone", "", "", "", "1",
       Dictionary{{"username", "an"}, {"password", ""}, {"email", "an@b.vn"}, {"phone", "09001"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = openForm();
    ASSERT_TRUE(form);
    const std::pair<std::shared_ptr<TextField>, const char*> typed[] = {
        {form->tfUserName(), c.userNameTyped},
        {form->tfPassword(), c.passwordTyped},
        {form->tfEmail(), c.emailTyped},
        {form->tfPhone(), c.phoneTyped},
    };
    for (const auto& [field, text] : typed) {
      // An empty C string means the field is not typed into at all.
      if (*text) {
        ASSERT_TRUE(driver_->type(field, text));
      }
    }
    driver_->endEditing(form->view());
    Recorder bus({"evt_ShowLoadingView", "req_UpdateInfo"});

    tap(button("buttonUpdate"));

    EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ShowLoadingView", "req_UpdateInfo"}));
    EXPECT_EQ(bus.payloadOf("evt_ShowLoadingView"), Value());
    EXPECT_EQ(bus.payloadOf("req_UpdateInfo"), Value(c.payload));

    // Dismisses so the next case opens a fresh form filled from the unchanged player.
    root_vc_->dismissViewController(false);
  }
}

TEST_F(OlderScreensTest, ActivateEmailShowsTheBusyIndicatorThenAsksWithoutPayload) {
  // With an unverified, non-empty address the activate button is shown on appearing, so it can be
  // tapped.
  setPlayer("an", "an@b.vn", "0900", false);
  auto form = openForm();
  ASSERT_TRUE(form);
  Recorder bus({"evt_ShowLoadingView", "req_ActiveEmail"});

  tap(button("btnActivateEmail"));

  EXPECT_EQ(bus.names(), (std::vector<std::string>{"evt_ShowLoadingView", "req_ActiveEmail"}));
  EXPECT_EQ(bus.payloadOf("req_ActiveEmail"), Value());
}

// --- Replies -------------------------------------------------------------------------------------

TEST_F(OlderScreensTest, AcceptedUpdateKeepsWhatWasTypedAndAppliesTheResultRule) {
  // An accepting reply (status 1) whose address is empty and unverified.
  server().answer("update_info", Answer::json(Dictionary{{"status", 1},
                                                         {"msg", "Cập nhật thành công"},
                                                         {"username", "an2"},
                                                         {"email", ""},
                                                         {"phone", "0900"},
                                                         {"activeEmail", false},
                                                         {"activePhone", false}}));
  auto form = openForm();
  ASSERT_TRUE(form);
  // The user name becomes "an2", which is what the request is expected to carry.
  ASSERT_TRUE(driver_->type(form->tfUserName(), "2"));
  ASSERT_TRUE(driver_->type(form->tfPassword(), "mật khẩu"));
  driver_->endEditing(form->view());
  Recorder bus;

  tap(button("buttonUpdate"));
  // The success notification arrives only after the reply is handled, so the checks below wait for
  // it.
  ASSERT_TRUE(waitFor(bus, "res_UpdateInfo_success")) << ::testing::PrintToString(bus.names());
  settle();

  const auto request = server().last("update_info");
  EXPECT_EQ(request.field("username"), "an2");
  // The address and phone were not typed into, so they are sent at their prefilled values.
  EXPECT_EQ(request.field("email"), "an@b.vn");
  EXPECT_EQ(request.field("phone"), "0900");
  // Five random letters, then the Base64 of the text.
  const std::string encoded = request.field("password").value_or("");
  ASSERT_GT(encoded.size(), 5u);
  EXPECT_EQ(encoded.substr(5), StringHelper::base64Encode("mật khẩu").substr(5));
  // The reply's empty address is not copied into the field; the form keeps exactly what was typed.
  EXPECT_EQ(textsOf(*form), (FormTexts{"an2", "mật khẩu", "an@b.vn", "0900"}))
      << "the fields are not refilled";
  // The reply's empty, unverified address matches the after-result rule that hides the button.
  EXPECT_TRUE(form->btnActivateEmail()->isHidden()) << "the reply left no unverified address";
  EXPECT_TRUE(contains(driver_->recentToasts(), "Cập nhật thành công"))
      << ::testing::PrintToString(driver_->recentToasts());
  EXPECT_FALSE(driver_->isActivityShownOn(driver_->topPresented()->view()));
}

TEST_F(OlderScreensTest, UpdateWithoutAReplyRefillsTheFormFromThePlayer) {
  // No answer: the recorder's 404 is no reply.
  auto form = openForm();
  ASSERT_TRUE(form);
  ASSERT_TRUE(driver_->type(form->tfEmail(), ".vn"));
  ASSERT_TRUE(driver_->type(form->tfPassword(), "mới"));
  driver_->endEditing(form->view());
  Recorder bus;

  tap(button("buttonUpdate"));
  // An unanswered request still ends in the failure notification, which triggers the refill.
  ASSERT_TRUE(waitFor(bus, "res_UpdateInfo_fail")) << ::testing::PrintToString(bus.names());
  settle();

  EXPECT_EQ(textsOf(*form), (FormTexts{"an", "mới", "an@b.vn", "0900"}))
      << "the edits are dropped; the password field is not the player's data";
  // The player's address is verified and non-empty, and the after-result rule shows the button for
  // that case.
  EXPECT_FALSE(form->btnActivateEmail()->isHidden());
  EXPECT_FALSE(bus.contains("res_UpdateInfo_success"));
  EXPECT_FALSE(driver_->isActivityShownOn(driver_->topPresented()->view()));
}

TEST_F(OlderScreensTest, RefusedUpdateReachesNeitherObserverAndToastsTheMessage) {
  server().answer("update_info",
                  Answer::json(Dictionary{{"status", 0}, {"msg", "Email đã được sử dụng"}}));
  auto form = openForm();
  ASSERT_TRUE(form);
  ASSERT_TRUE(driver_->type(form->tfEmail(), ".vn"));
  driver_->endEditing(form->view());
  // A snapshot taken before the tap so that the refusal can be shown to change neither the texts
  // nor the button.
  const auto before = textsOf(*form);
  const bool hiddenBefore = form->btnActivateEmail()->isHidden();
  Recorder bus;

  tap(button("buttonUpdate"));
  // Neither result notification comes for a refusal, so the wait is on hiding the busy indicator
  // instead.
  ASSERT_TRUE(waitFor(bus, "evt_HideLoadingView")) << ::testing::PrintToString(bus.names());
  settle();

  EXPECT_FALSE(bus.contains("res_UpdateInfo_success"));
  EXPECT_FALSE(bus.contains("res_UpdateInfo_fail"));
  EXPECT_EQ(textsOf(*form), before);
  EXPECT_EQ(form->btnActivateEmail()->isHidden(), hiddenBefore);
  EXPECT_TRUE(contains(driver_->recentToasts(), "Email đã được sử dụng"))
      << ::testing::PrintToString(driver_->recentToasts());
}

TEST_F(OlderScreensTest, ActivateEmailWithoutAReplyRefillsTheForm) {
  setPlayer("an", "an@b.vn", "0900", false);
  auto form = openForm();
  ASSERT_TRUE(form);
  ASSERT_TRUE(driver_->type(form->tfPhone(), "99"));
  driver_->endEditing(form->view());
  Recorder bus;

  tap(button("btnActivateEmail"));
  ASSERT_TRUE(waitFor(bus, "res_UpdateInfo_fail")) << ::testing::PrintToString(bus.names());

  // The activation request carries the player's stored address.
  EXPECT_EQ(server().last("active_email").field("email"), "an@b.vn");
  // The failure refill replaces the typed "099" with the player's phone.
  EXPECT_EQ(form->tfPhone()->text(), "0900");
}

// --- Listening only while on screen --------------------------------------------------------------

TEST_F(OlderScreensTest, FormHearsResultsOnlyWhileOnScreen) {
  auto form = openForm();
  ASSERT_TRUE(form);
  auto& center = platform::NotificationCenter::defaultCenter();
  // Two registrations while on screen, which the message on the later check ties to one per result
  // event.
  EXPECT_EQ(center.observerCount(form.get()), 2u);
  ASSERT_TRUE(driver_->type(form->tfUserName(), "2"));
  driver_->endEditing(form->view());

  auto stack = form->navigationController();
  // Covering the form removes every registration it holds.
  stack->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  EXPECT_EQ(center.observerCount(form.get()), 0u);
  // Nobody refills the form, so the typed "an2" remains.
  center.post("res_UpdateInfo_fail");
  EXPECT_EQ(form->tfUserName()->text(), "an2") << "a result while covered is lost";

  stack->popViewController(false);
  // Appearing again restores exactly two registrations, so repeated appearances do not stack
  // observers.
  EXPECT_EQ(center.observerCount(form.get()), 2u) << "one registration per event, not more";
}

TEST_F(OlderScreensTest, AReleasedFormIsNoLongerCalled) {
  setPlayer("an", "an@b.vn", "0900", false);
  std::weak_ptr<VCUpdateUserInfo> form = openForm();
  ASSERT_FALSE(form.expired());
  // Closed while a request is still out: its result comes after the form is gone.
  tap(button("btnActivateEmail"));
  root_vc_->dismissViewController(false);
  settle();
  ASSERT_TRUE(form.expired()) << "nothing keeps a closed form alive";
  Recorder bus;

  // The failure from the outstanding request arrives after the form is gone, and a success is
  // posted by hand too. The test passes if neither reaches the released form and the root stays on
  // top.
  ASSERT_TRUE(waitFor(bus, "res_UpdateInfo_fail"));
  platform::NotificationCenter::defaultCenter().post("res_UpdateInfo_success");

  EXPECT_EQ(driver_->topController(), root_vc_);
}

}  // namespace
}  // namespace orvek::testing
