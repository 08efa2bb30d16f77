#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Orvek.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "screens/HostHands.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {
namespace {

using platform::ui::View;

// The login screen as a game shows it: the facade opens it, the player types and taps through
// the window, the game pumps. Nothing lays it out but the loop, the touch and the picture.
class LoginByTouchTest : public ScreenFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(true);
  }
};

TEST_F(LoginByTouchTest, ANameAndPasswordTypedAndTheLoginButtonTouchedSendTheLogin) {
  const HostHands hands(window_);
  Orvek::getInstance()->showLoginScreen();
  hands.frames();
  ASSERT_TRUE(hands.type(hands.shownNamed("tfUserName"), "dave")) << hands.dump();
  ASSERT_TRUE(hands.type(hands.shownNamed("tfPassword"), "pässword 1")) << hands.dump();
  ASSERT_TRUE(hands.tap(hands.shownNamed("buttonLogin"))) << hands.dump();

  ASSERT_TRUE(hands.pumpUntil([&] { return server().count("login") > 0; })) << hands.dump();
  const auto form = server().last("login").form;
  EXPECT_TRUE(std::any_of(form.begin(), form.end(), [](const auto& field) {
    return field.second == "dave";
  })) << "the typed name is what the server hears";
}

TEST_F(LoginByTouchTest, TheRegisterFormOpenedByTouchKeepsWhatWasTypedThroughATurn) {
  const HostHands hands(window_);
  Orvek::getInstance()->showLoginScreen();
  hands.frames();
  ASSERT_TRUE(hands.tap(hands.shownNamed("buttonRegister"))) << hands.dump();
  hands.frames();
  EXPECT_FALSE(hands.shownNamed("buttonLogin")) << "the login form is covered\n" << hands.dump();
  ASSERT_TRUE(hands.type(hands.shownNamed("tfUsername"), "dave")) << hands.dump();
  View::firstResponder()->resignFirstResponder();

  // The player turns the device: the register form is rebuilt for the landscape screen.
  platform::ui::Application::shared().rotate(platform::ui::InterfaceOrientation::LandscapeLeft);
  hands.frames();
  const auto name =
      std::dynamic_pointer_cast<platform::ui::TextField>(hands.shownNamed("tfUsername"));
  ASSERT_TRUE(name) << hands.dump();
  EXPECT_EQ(name->text(), "dave");
}

}  // namespace
}  // namespace orvek::testing
