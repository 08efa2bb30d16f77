#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SceneFixture.h"
#include "platform/foundation/TimeZone.h"
#include "platform/packs/ActivityOverlay.h"

namespace platform::ui::testing {
namespace {

class FormSceneTest : public SceneTest {
 protected:
  std::shared_ptr<FormScreen> show(std::string_view identifier) {
    auto screen = open<FormScreen>(identifier);
    window->setRootViewController(screen);
    take();
    return screen;
  }
};

TEST_F(FormSceneTest, TapsReachOnlyEnabledVisibleControlsAndBackgroundTapsEndEditing) {
  const auto login = show("Login");
  login->on("onBackgroundTap:", [](TestScreen& s) { s.view()->endEditing(true); });
  const auto user = login->outlet<TextField>("tfUser");
  const auto password = login->outlet<TextField>("tfPassword");

  // Fields from the storyboard: secure entry and the light-grey placeholder come with the data.
  EXPECT_TRUE(password->isSecureTextEntry());
  EXPECT_EQ(user->placeholderColor(), Color::lightGray());

  // Typing focuses; moving to the next field ends the first one.
  ASSERT_TRUE(driver.type(user, "player1"));
  ASSERT_TRUE(driver.pressReturn(user));
  ASSERT_TRUE(driver.type(password, "secret"));
  EXPECT_EQ(user->text(), "player1");
  EXPECT_EQ(take(), (Journal{"login.shouldReturn(tfUser)", "login.didEndEditing(tfUser)"}));

  // The login button fires its own action and not the background's.
  ASSERT_TRUE(driver.tap(login->outlet("btnLogin")));
  EXPECT_EQ(take(), (Journal{"login.onLogin:"}));
  EXPECT_TRUE(password->isEditing());

  // Neither a disabled nor a hidden button acts; the tap reaches the background, as on a phone.
  const Outcome disabled = driver.tap(login->outlet("btnAccept"));
  EXPECT_FALSE(disabled);
  EXPECT_NE(disabled.message.find("Button 'btnAccept' is disabled"), std::string::npos) << disabled;
  EXPECT_EQ(take(), (Journal{"login.onBackgroundTap:", "login.didEndEditing(tfPassword)"}));
  ASSERT_TRUE(driver.focus(password));
  const Outcome hidden = driver.tap(login->outlet("btnHidden"));
  EXPECT_FALSE(hidden);
  EXPECT_EQ(hidden.hit, login->view());
  EXPECT_EQ(take(), (Journal{"login.onBackgroundTap:", "login.didEndEditing(tfPassword)"}));

  // With nothing editing, ending editing fires nothing.
  ASSERT_TRUE(driver.tapGesture(login->view()));
  EXPECT_FALSE(driver.endEditing(login->view()));
  EXPECT_EQ(take(), (Journal{"login.onBackgroundTap:"}));

  // A busy screen ignores every tap until it is released.
  ActivityOverlay::show(login->view());
  login->view()->setUserInteractionEnabled(false);
  EXPECT_TRUE(driver.isActivityShownOn(login->view()));
  const Outcome busy = driver.tap(login->outlet("btnLogin"));
  EXPECT_FALSE(busy);
  EXPECT_NE(busy.message.find("is inside View 'login', which takes no touches"), std::string::npos)
      << busy;
  EXPECT_FALSE(driver.focus(user));
  ActivityOverlay::hide(login->view());
  login->view()->setUserInteractionEnabled(true);
  EXPECT_TRUE(driver.tap(login->outlet("btnLogin")));
  EXPECT_EQ(take(), (Journal{"login.onLogin:"}));
}

TEST_F(FormSceneTest, OnlyAPersonsPickTellsTheScreenAndDatesStayUnderTheMaximum) {
  driver.setTimeZone(TimeZone::forSecondsFromGMT(7 * 3600));
  // 10 May 2024 12:00 GMT: the birthday picker's maximum is the moment the form loaded.
  driver.setNow(Date(1715342400));
  const auto form = show("Form");
  const auto accounts = form->outlet<PickerView>("accountPicker");
  const auto account = form->outlet<TextField>("tfAccount");
  const auto birthday = form->outlet<TextField>("tfBirthday");

  // Appearing selected the last account from code, which tells nobody.
  EXPECT_EQ(accounts->selectedRowInComponent(0), 2);
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(account->text().empty());

  ASSERT_TRUE(driver.spinPicker(accounts, 1));
  EXPECT_EQ(take(), (Journal{"form.didSelectRow(1)"}));
  EXPECT_EQ(account->text(), "binh");
  const Outcome pastTheEnd = driver.spinPicker(accounts, 3);
  EXPECT_FALSE(pastTheEnd);
  EXPECT_NE(pastTheEnd.message.find("has 3 rows"), std::string::npos) << pastTheEnd;

  // The date picker is the birthday field's keyboard: on screen only while the field edits.
  const auto picker = form->birthdayPicker.lock();
  ASSERT_NE(picker, nullptr);
  const Outcome keyboardDown = driver.pickDate(picker, Date(637200000));
  EXPECT_FALSE(keyboardDown);
  EXPECT_NE(keyboardDown.message.find("is not on screen"), std::string::npos) << keyboardDown;
  EXPECT_TRUE(birthday->text().empty());

  ASSERT_TRUE(driver.focus(birthday));
  // 1 March 1990 00:30 GMT+7 is still 28 February in GMT: the text follows the device's zone.
  ASSERT_TRUE(driver.pickDate(picker, Date(636226200)));
  EXPECT_EQ(birthday->text(), "01/03/1990");
  ASSERT_TRUE(driver.pickDate(picker, Date(1893456000)));
  EXPECT_EQ(picker->date(), Date(1715342400));
  EXPECT_EQ(birthday->text(), "10/05/2024");

  // Set from code, the date changes and the field hears nothing.
  picker->setDate(Date(636226200));
  EXPECT_EQ(birthday->text(), "10/05/2024");
  driver.endEditing(form->view());
  EXPECT_EQ(take(), (Journal{"form.didEndEditing(tfBirthday)"}));
}

}  // namespace
}  // namespace platform::ui::testing
