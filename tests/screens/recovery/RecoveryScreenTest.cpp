/*
 * Drives the password-recovery screen along the path a player takes: it opens the screen from the
 * login screen, then taps, types and confirms through the fixture's driver, and checks widgets,
 * bus events and the requests the recording server got. Each test scripts the server's replies
 * with answer() before it confirms. confirmRecovery and confirmCode block on the main run loop
 * until the screen has finished with a request, so later assertions see the reply already handled.
 * The openOTP flag carries state between steps. A successful phone recovery arms it, so the next
 * confirm sends the code instead of a recovery. A code reply, a tab, a refusal or a missing reply
 * disarms it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "View/Screen/VCForgotPassword.h"
#include "View/Screen/VCLogin.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/BusRecorder.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::KeyboardType;
using platform::ui::TextField;
using Recorder = platform::ui::testing::BusRecorder;
using Strings = std::vector<std::string>;

// The msg of a successful phone recovery in several tests; the same text is then expected among
// the toasts.
constexpr const char* kCodeSent = "Mã OTP đã được gửi tới số điện thoại của bạn";
// The msg of a refused recovery; the refusal tests expect it in the warning line, not in a toast.
constexpr const char* kNotActivated = "Số điện thoại chưa được kích hoạt";

// The recovery screen reached as a player reaches it: the launcher's login screen, then its
// "forgot password" button, over a recording account server on loopback. A command the test has
// not answered gets no reply.
class RecoveryScreenTest : public ScreenFixture {
 protected:
  // Runs the launcher setup and then setUpScreens before any test body calls open().
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(true);
  }

  // Stores the login screen in login_ so tests can compare the navigation stack later. Returns
  // null when the login screen cannot be opened, which is why every caller asserts on the result
  // first.
  std::shared_ptr<VCForgotPassword> open() {
    login_ = openLogin();
    if (!login_) {
      return nullptr;
    }
    auto forgot = driver_->find<Button>("buttonForgotPassword");
    const auto tapped = driver_->tap(forgot);
    // The tap result is streamed into the failure message next to the driver's dump, so a failed
    // tap shows both why it failed and the view tree.
    EXPECT_TRUE(tapped) << tapped << "\n" << driver_->dump();
    settle();
    // dynamic_pointer_cast yields null when some other controller ended up on top, and the
    // expectation below then reports the tree.
    auto screen = std::dynamic_pointer_cast<VCForgotPassword>(driver_->topController());
    EXPECT_TRUE(screen) << driver_->dump();
    return screen;
  }

  // Types into the contact field as a player would, replacing what is there.
  void enter(const std::shared_ptr<TextField>& field, const std::string& text) {
    ASSERT_TRUE(field);
    // Clearing first makes the typed text the whole content of the field, so leftovers from an
    // earlier step never reach the request.
    field->setText("");
    const auto typed = driver_->type(field, text);
    ASSERT_TRUE(typed) << typed;
    driver_->endEditing(field);
  }

  // Confirms a recovery request and waits until its reply (or the lack of one) was handled.
  void confirmRecovery(const VCForgotPassword& screen) {
    // The recorder is built before the tap so it cannot miss the hide event. That event is the
    // wait condition because it ends an answered request and an unanswered one alike, while a
    // toast comes only with some replies.
    Recorder bus({"evt_HideLoadingView"});
    tap(screen.buttonConfirm());
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return bus.contains("evt_HideLoadingView"); }, 10))
        << "no end to the recovery request";
    settle();
  }

  // Confirms the code step and waits until its callback disarmed it.
  void confirmCode(const VCForgotPassword& screen) {
    // Needs the code step armed; otherwise the tap would send a recovery request, and the wait on
    // !openOTP would succeed at once without any code request.
    ASSERT_TRUE(screen.openOTP()) << "the code step is not armed";
    tap(screen.buttonConfirm());
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !screen.openOTP(); }, 10))
        << "no end to the code request";
    settle();
  }

  static std::string normalBackground(const std::shared_ptr<Button>& button) {
    auto image = button->backgroundImageForState(platform::ui::ControlState::Normal);
    return image ? image->name() : std::string("<none>");
  }

  static Strings tabImages(const VCForgotPassword& screen) {
    // Phone first, then email, the same order as kPhoneTabs and kEmailTabs.
    return {normalBackground(screen.buttonPhone()), normalBackground(screen.buttonEmail())};
  }

  static bool warningShown(const VCForgotPassword& screen) {
    const bool shown = !screen.labelNoteWarning()->isHidden();
    // Every call also checks that the icon and the label are both shown or both hidden.
    EXPECT_EQ(!screen.imageWarning()->isHidden(), shown) << "the icon goes with its line";
    return shown;
  }

  // Null until open() has run.
  std::shared_ptr<VCLogin> login_;
};

const Strings kPhoneTabs{"button_phone_active", "button_mail_inactive"};
const Strings kEmailTabs{"button_phone_inactive", "button_mail_active"};

// --- Opening -------------------------------------------------------------------------------------

TEST_F(RecoveryScreenTest, OpensAboveTheLoginOnItsStackInPhoneModeWithTheShortPrompt) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto navigation = login_->navigationController();
  // Two entries: the login screen at the bottom and the recovery screen pushed on top of it.
  ASSERT_EQ(navigation->viewControllers().size(), 2u);
  EXPECT_EQ(navigation->viewControllers().front(), login_);
  EXPECT_EQ(screen->refNavController(), navigation);
  EXPECT_TRUE(navigation->lastChangeAnimated());

  // The initial placeholder is shorter than the one the phone tab sets later in the tab test.
  EXPECT_EQ(tabImages(*screen), kPhoneTabs);
  auto name = screen->tfUserName();
  EXPECT_EQ(name->placeholder(), "Nhập số điện thoại đã kích hoạt");
  EXPECT_EQ(name->placeholderColor(), Color::lightGray());
  EXPECT_EQ(name->keyboardType(), KeyboardType::PhonePad) << "the layout's own keyboard";
  EXPECT_EQ(name->font().name(), "SFUFuturaBook");
  EXPECT_EQ(name->font().pointSize(), 17);
  EXPECT_EQ(name->delegate(), screen);
  for (const auto& field : {name, screen->tfInputOTP()}) {
    SCOPED_TRACE(field->name());
    ASSERT_TRUE(field->leftView());
    EXPECT_EQ(field->leftView()->frame(), platform::ui::Rect(0, 0, 15, 10));
    EXPECT_EQ(field->leftViewMode(), platform::ui::TextFieldViewMode::Always);
    EXPECT_EQ(field->text(), "");
  }
  EXPECT_TRUE(screen->tfInputOTP()->isHidden());
  EXPECT_FALSE(warningShown(*screen));
  EXPECT_FALSE(screen->openOTP());
  // The card of a game that has not said it is portrait: the landscape one.
  ASSERT_FALSE(Orvek::getInstance()->isPotrait());
  // Expected only for the landscape card, which is why the orientation is asserted first.
  EXPECT_EQ(screen->contraintWidth()->constant(), 504);
  EXPECT_EQ(screen->contraintHeigh()->constant(), 300);
  EXPECT_EQ(screen->masterView()->layer().cornerRadius, 20) << "the kit's card look";
  EXPECT_EQ(server().count("forgot_password"), 0u) << "opening asks for nothing";
}

TEST_F(RecoveryScreenTest, StylingFollowsPhoneOrPad) {
  struct Case {
    platform::UserInterfaceIdiom idiom;
    double buttonRadius;
    double fieldRadius;
    double fieldBorder;
  };
  // On a phone the fields keep the layout's own corners and border.
  const Case cases[] = {{platform::UserInterfaceIdiom::Phone, 5, 5, 1},
                        {platform::UserInterfaceIdiom::Pad, 15, 15, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idiom == platform::UserInterfaceIdiom::Pad ? "pad" : "phone");
    // Set before open() so the styling is applied when the screen loads.
    driver_->setIdiom(c.idiom);
    auto screen = open();
    ASSERT_TRUE(screen);
    for (const auto& button : {screen->buttonQuit(), screen->buttonConfirm()}) {
      EXPECT_EQ(button->layer().cornerRadius, c.buttonRadius);
      EXPECT_TRUE(button->layer().masksToBounds);
    }
    const auto& quit = screen->buttonQuit()->layer();
    EXPECT_EQ(quit.borderWidth, 1);
    EXPECT_EQ(quit.borderColor, Color::gray());
    EXPECT_EQ(quit.shadowColor, Color::gray());
    EXPECT_EQ(quit.shadowRadius, 3);
    for (const auto& field : {screen->tfUserName(), screen->tfInputOTP()}) {
      EXPECT_EQ(field->layer().cornerRadius, c.fieldRadius);
      EXPECT_EQ(field->layer().borderWidth, c.fieldBorder);
    }
    // Closes the kit so the next case opens a fresh login and recovery screen under the new idiom.
    platform::NotificationCenter::defaultCenter().post("evt_ATCloseVC");
    settle();
  }
}

// --- Mode tabs -----------------------------------------------------------------------------------

TEST_F(RecoveryScreenTest, TabsSetPromptKeyboardAndImagesEmptyTheFieldAndChooseTheRequest) {
  struct Case {
    const char* tab;
    const char* placeholder;
    KeyboardType keyboard;
    Strings images;
    const char* sentKey;
    const char* absentKey;
    std::int64_t loginType;
  };
  // Email comes first because the screen starts in phone mode. The email tap is then a real
  // switch, and the phone tap switches back and gives the long prompt.
  const Case cases[] = {
      {"buttonEmail", "Nhập email đã kích hoạt với tài khoản", KeyboardType::EmailAddress,
       kEmailTabs, "email", "phone", 2},
      {"buttonPhone", "Nhập số điện thoại đã kích hoạt với tài khoản", KeyboardType::PhonePad,
       kPhoneTabs, "phone", "email", 1},
  };
  auto screen = open();
  ASSERT_TRUE(screen);
  auto name = screen->tfUserName();
  std::size_t requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    enter(name, "left over");
    // Counted before the tap: each tab tap must reload the input views exactly once.
    const int reloads = name->reloadInputViewsCount();
    tap(driver_->find<Button>(c.tab));
    EXPECT_EQ(name->placeholder(), c.placeholder);
    EXPECT_EQ(name->keyboardType(), c.keyboard);
    EXPECT_EQ(name->reloadInputViewsCount(), reloads + 1) << "an open keyboard changes at once";
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(tabImages(*screen), c.images);

    // An empty field goes out as the empty string, under the key of the mode.
    confirmRecovery(*screen);
    // Nothing answers forgot_password here, so each case adds one request and gets no reply: the
    // count goes 1, then 2.
    ASSERT_EQ(server().count("forgot_password"), ++requests);
    const RecordedRequest sent = server().last("forgot_password");
    EXPECT_EQ(sent.field(c.sentKey), "");
    // nullopt means the other mode's key is absent, not sent empty.
    EXPECT_EQ(sent.field(c.absentKey), std::nullopt);
    EXPECT_EQ(sent.field("captcha"), "");
    EXPECT_EQ(sent.field("appId"), "app-1");
    EXPECT_FALSE(screen->openOTP()) << "no reply disarms";
  }
  EXPECT_EQ(server().count("input_otp"), 0u);
}

// --- Recovery by phone and the code step
// -----------------------------------------------------------

TEST_F(RecoveryScreenTest, PhoneRecoveryOpensTheCodeStepAndTheNextConfirmSendsTheCode) {
  // Both commands are answered before the screen opens, so each confirm below gets its reply.
  server().answer("forgot_password", Answer::json(Dictionary{{"status", 1}, {"msg", kCodeSent}}));
  server().answer("input_otp",
                  Answer::json(Dictionary{{"status", 1}, {"msg", "Mật khẩu mới đã được gửi"}}));
  auto screen = open();
  ASSERT_TRUE(screen);
  enter(screen->tfUserName(), "0912 345 678");

  {
    SCOPED_TRACE("recovery request");
    Recorder bus({"evt_ShowLoadingView", "evt_HideLoadingView", "evt_ShowToast"});
    tap(screen->buttonConfirm());
    // Right after the tap, only the show event has fired; hide and toast come once the reply is
    // handled on the run loop.
    EXPECT_EQ(bus.names(), Strings{"evt_ShowLoadingView"});
    EXPECT_EQ(bus.payloadOf("evt_ShowLoadingView"), Value()) << "no payload";
    EXPECT_TRUE(screen->openOTP()) << "armed before the request goes";
    EXPECT_TRUE(driver_->isActivityShownOn(root_vc_->view())) << "busy while pending";
    EXPECT_TRUE(screen->tfInputOTP()->isHidden()) << "nothing opens before the reply";
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return bus.contains("evt_ShowToast"); }, 10));
    settle();
    EXPECT_EQ(bus.names(),
              (Strings{"evt_ShowLoadingView", "evt_HideLoadingView", "evt_ShowToast"}));
    EXPECT_FALSE(driver_->isActivityShownOn(root_vc_->view()));
  }
  const RecordedRequest recovery = server().last("forgot_password");
  EXPECT_EQ(recovery.field("phone"), "0912 345 678") << "sent as typed";
  EXPECT_EQ(recovery.field("email"), std::nullopt);
  auto code = screen->tfInputOTP();
  EXPECT_FALSE(code->isHidden());
  EXPECT_EQ(code->placeholder(), "Nhập mã OTP");
  EXPECT_FALSE(warningShown(*screen));
  // The msg of the successful phone recovery is toasted.
  EXPECT_EQ(driver_->recentToasts(), Strings{kCodeSent});

  {
    SCOPED_TRACE("code");
    enter(code, "4321");
    Recorder bus({"evt_ShowLoadingView", "evt_ShowToast"});
    confirmCode(*screen);
    // The code confirm posts a toast but never shows the busy indicator.
    EXPECT_EQ(bus.names(), Strings{"evt_ShowToast"}) << "no busy indicator for the code";
    EXPECT_EQ(bus.payloadOf("evt_ShowToast"),
              Value(Dictionary{{"msg", "Mật khẩu mới đã được gửi"}}));
  }
  const RecordedRequest sent = server().last("input_otp");
  EXPECT_EQ(sent.field("phone"), "0912 345 678");
  EXPECT_EQ(sent.field("otp"), "4321");
  EXPECT_FALSE(code->isHidden()) << "the code field stays";
  // The code field keeps its text after the reply.
  EXPECT_EQ(code->text(), "4321");

  // The step is over: the next confirm asks for recovery again, and arms again.
  confirmRecovery(*screen);
  EXPECT_EQ(server().count("forgot_password"), 2u);
  EXPECT_EQ(server().count("input_otp"), 1u);
  EXPECT_TRUE(screen->openOTP());
  EXPECT_EQ(code->placeholder(), "Nhập mã OTP");
}

TEST_F(RecoveryScreenTest, CodeRepliesAreToastedWhateverTheirStatusAndEveryOneDisarms) {
  struct Case {
    const char* name;
    std::optional<Answer> answer;
    Strings toasts;
  };
  const Case cases[] = {
      {"refused", Answer::json(Dictionary{{"status", 0}, {"msg", "Mã OTP không đúng"}}),
       Strings{"Mã OTP không đúng"}},
      {"without msg", Answer::json(Dictionary{{"status", 1}}), Strings{}},
      {"not an object", Answer::json(Value(Value::List{1, 2})), Strings{}},
      {"no reply", std::nullopt, Strings{}},
  };
  // A success with an empty msg arms the code step in every case without adding a toast.
  server().answer("forgot_password", Answer::json(Dictionary{{"status", 1}, {"msg", ""}}));
  auto screen = open();
  ASSERT_TRUE(screen);
  enter(screen->tfUserName(), "0900");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The no-reply case is served as an empty 404 text body.
    server().answer("input_otp", c.answer.value_or(Answer::text("", 404)));
    confirmRecovery(*screen);
    ASSERT_FALSE(screen->tfInputOTP()->isHidden());
    enter(screen->tfInputOTP(), "1111");
    Recorder bus({"evt_ShowToast"});
    confirmCode(*screen);
    Strings toasts;
    for (const Value& payload : bus.payloadsOf("evt_ShowToast")) {
      // Each toast payload is read as a string under "msg"; the expected lists hold one entry per
      // toast.
      toasts.push_back(*payload["msg"].string());
    }
    EXPECT_EQ(toasts, c.toasts);
    EXPECT_FALSE(warningShown(*screen)) << "code replies never use the warning line";
    EXPECT_FALSE(screen->tfInputOTP()->isHidden());
  }
  // Across the whole loop only the refused case's msg was toasted.
  EXPECT_EQ(driver_->recentToasts(), Strings{"Mã OTP không đúng"})
      << "an empty msg of a successful recovery is not toasted";
}

TEST_F(RecoveryScreenTest, RefusalsGoToTheWarningLineUntilASuccessHidesIt) {
  struct Case {
    const char* name;
    Value reply;
    std::string shown;
  };
  // Any reply without status 1 shows the warning line, including a negative status or a missing
  // status. A reply with no msg shows the line with empty text.
  const Case cases[] = {
      {"status 0", Dictionary{{"status", 0}, {"msg", kNotActivated}}, kNotActivated},
      {"status -1", Dictionary{{"status", -1}, {"msg", "Phiên đăng nhập hết hạn"}},
       "Phiên đăng nhập hết hạn"},
      {"no status", Dictionary{{"msg", "Lỗi máy chủ"}}, "Lỗi máy chủ"},
      {"no msg", Dictionary{{"status", 0}}, ""},
  };
  auto screen = open();
  ASSERT_TRUE(screen);
  enter(screen->tfUserName(), "0900");
  // One recorder spans all cases, so a single toast from any refusal fails the check after the
  // loop.
  Recorder toasts({"evt_ShowToast"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().answer("forgot_password", Answer::json(c.reply));
    confirmRecovery(*screen);
    EXPECT_TRUE(warningShown(*screen));
    EXPECT_EQ(screen->labelNoteWarning()->text(), c.shown);
    EXPECT_FALSE(screen->openOTP()) << "a refused phone request disarms";
    EXPECT_TRUE(screen->tfInputOTP()->isHidden());
    EXPECT_FALSE(driver_->isActivityShownOn(root_vc_->view()));
  }
  EXPECT_FALSE(toasts.contains("evt_ShowToast")) << "refusals are not toasted";
  EXPECT_EQ(server().count("input_otp"), 0u);

  // A mode tab leaves the warning as it is; the next success hides it.
  tap(screen->buttonEmail());
  tap(screen->buttonPhone());
  EXPECT_TRUE(warningShown(*screen));
  enter(screen->tfUserName(), "0900");
  server().answer("forgot_password", Answer::json(Dictionary{{"status", 1}, {"msg", kCodeSent}}));
  confirmRecovery(*screen);
  EXPECT_FALSE(warningShown(*screen));
  EXPECT_FALSE(screen->tfInputOTP()->isHidden());
  EXPECT_TRUE(screen->openOTP());
}

TEST_F(RecoveryScreenTest, EmailRecoveryNeverOpensTheCodeStep) {
  server().answer("forgot_password",
                  Answer::json(Dictionary{{"status", 1}, {"msg", "Vui lòng kiểm tra email"}}));
  auto screen = open();
  ASSERT_TRUE(screen);
  tap(screen->buttonEmail());
  enter(screen->tfUserName(), "an@example.vn");
  // Two rounds show that a confirm after an email success is still a recovery, never a code
  // request.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    confirmRecovery(*screen);
    EXPECT_EQ(server().count("forgot_password"), static_cast<std::size_t>(round));
    EXPECT_EQ(server().last("forgot_password").field("email"), "an@example.vn");
    EXPECT_TRUE(screen->tfInputOTP()->isHidden());
    EXPECT_FALSE(screen->openOTP());
    EXPECT_FALSE(warningShown(*screen));
  }
  // Two identical toasts, one per round.
  EXPECT_EQ(driver_->recentToasts(), Strings(2, "Vui lòng kiểm tra email"));
  EXPECT_EQ(server().count("input_otp"), 0u);
}

TEST_F(RecoveryScreenTest, UnansweredPhoneRequestShowsNothingAndTheNextConfirmAsksAgain) {
  auto screen = open();
  ASSERT_TRUE(screen);
  enter(screen->tfUserName(), "0900");
  Recorder bus({"evt_ShowToast"});
  // The second round proves an unanswered request leaves the screen disarmed: its confirm is
  // counted as a second recovery.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    confirmRecovery(*screen);
    EXPECT_EQ(server().count("forgot_password"), static_cast<std::size_t>(round));
    EXPECT_FALSE(screen->openOTP());
    EXPECT_TRUE(screen->tfInputOTP()->isHidden());
    EXPECT_FALSE(warningShown(*screen));
    EXPECT_FALSE(driver_->isActivityShownOn(root_vc_->view()));
  }
  EXPECT_FALSE(bus.contains("evt_ShowToast"));
  EXPECT_EQ(server().count("input_otp"), 0u);
}

TEST_F(RecoveryScreenTest, EitherTabEndsTheCodeStepAndTheNextConfirmAsksForRecoveryAgain) {
  struct Case {
    const char* tab;
    const char* typed;  // what the player types after the tab
    const char* sentKey;
  };
  // The tab empties the field the code was asked for: the old code must not go out with a new
  // number, an empty one or an e-mail address.
  const Case cases[] = {
      {"buttonPhone", "0911", "phone"},
      {"buttonEmail", "an@example.vn", "email"},
  };
  // Every recovery succeeds, so the first confirm of each case arms the code step.
  server().answer("forgot_password", Answer::json(Dictionary{{"status", 1}, {"msg", kCodeSent}}));
  auto screen = open();
  ASSERT_TRUE(screen);
  // Two recoveries per case: 2 after the phone case, 4 after the email case.
  std::size_t recoveries = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    // Puts the screen in phone mode so the recovery arms the code step; the second case starts
    // after a phone tab anyway.
    tap(screen->buttonPhone());
    enter(screen->tfUserName(), "0900");
    confirmRecovery(*screen);
    ++recoveries;
    ASSERT_TRUE(screen->openOTP());
    ASSERT_FALSE(screen->tfInputOTP()->isHidden());
    enter(screen->tfInputOTP(), "9999");

    // For the phone case this taps the tab that is already selected, and that too must disarm.
    tap(driver_->find<Button>(c.tab));
    EXPECT_FALSE(screen->openOTP());
    EXPECT_TRUE(screen->tfInputOTP()->isHidden());

    enter(screen->tfUserName(), c.typed);
    confirmRecovery(*screen);
    ++recoveries;
    EXPECT_EQ(server().count("forgot_password"), recoveries);
    EXPECT_EQ(server().last("forgot_password").field(c.sentKey), c.typed);
  }
  // The typed code 9999 never went out in either case.
  EXPECT_EQ(server().count("input_otp"), 0u);
}

// --- Keys and leaving ----------------------------------------------------------------------------

TEST_F(RecoveryScreenTest, ReturnKeyDoesNothing) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto name = screen->tfUserName();
  // Focused first so the return key reaches an editing field.
  ASSERT_TRUE(driver_->focus(name));
  Recorder bus;
  const auto pressed = driver_->pressReturn(name);
  EXPECT_TRUE(pressed) << pressed;
  EXPECT_TRUE(name->isEditing()) << "focus stays";
  settle();
  EXPECT_TRUE(bus.names().empty()) << ::testing::PrintToString(bus.names());
  EXPECT_EQ(server().count("forgot_password"), 0u);
}

TEST_F(RecoveryScreenTest, BackPopsToTheLoginAndALateReplyFindsNoScreen) {
  // A refusal that would show the warning line if the screen were still alive when the reply
  // arrives.
  server().answer("forgot_password",
                  Answer::json(Dictionary{{"status", 0}, {"msg", kNotActivated}}));
  auto screen = open();
  ASSERT_TRUE(screen);
  std::weak_ptr<VCForgotPassword> weak = screen;
  auto navigation = login_->navigationController();
  enter(screen->tfUserName(), "0900");
  Recorder bus({"evt_HideLoadingView", "evt_ShowToast", "evt_ATCloseVC"});

  // The busy indicator takes every touch while the request is pending, so back is pressed from
  // code: a pop that races the reply.
  tap(screen->buttonConfirm());
  // Null sender, as a direct call from code rather than a tap.
  screen->onBtnQuit(nullptr);
  // Drops the test's own strong reference, so weak.expired below shows only whether the pending
  // request or the navigation stack still holds the screen.
  screen.reset();
  ASSERT_TRUE(
      platform::RunLoop::main().runUntil([&] { return bus.contains("evt_HideLoadingView"); }, 10));
  settle();

  EXPECT_TRUE(weak.expired()) << "nothing keeps the popped screen alive";
  ASSERT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(driver_->topController(), login_);
  EXPECT_TRUE(navigation->lastChangeAnimated());
  // Back pops one screen; closing the whole kit would post this event.
  EXPECT_FALSE(bus.contains("evt_ATCloseVC")) << "back does not close the kit";
  EXPECT_FALSE(bus.contains("evt_ShowToast"));
}

// Back through a real tap, with no request pending and so no busy indicator in the way.
TEST_F(RecoveryScreenTest, BackButtonIsTappable) {
  auto screen = open();
  ASSERT_TRUE(screen);
  tap(screen->buttonQuit());
  settle();
  EXPECT_EQ(driver_->topController(), login_);
  EXPECT_EQ(login_->navigationController()->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace orvek::testing
