/*
 * Drives the registration form end to end against a recording loopback server and checks what the
 * player is left with. `openAndFill` walks from the login screen to the form, types a full set of
 * matching entries and ends editing so the screen holds them. Each test first tells the server how
 * to answer "register", then taps accept. It waits on the bus for the event that closes the round
 * trip, then checks the request the server saw, the toasts, the controller stack and the
 * remembered accounts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "View/Screen/CellRegisterHorizotal.h"
#include "View/Screen/VCLogin.h"
#include "View/Screen/VCRegisterNew.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/BusRecorder.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::IndexPath;
using platform::ui::TextField;
using platform::ui::testing::Driver;
using Recorder = platform::ui::testing::BusRecorder;

// The registration form driven to the account server and back: a recording server on loopback
// answers "register", and the kit's own reply handling decides what the player sees.
class RegisterRoadTest : public ScreenFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(true);
  }

  // Opens the form from the login screen and fills it as a player would.
  std::shared_ptr<VCRegisterNew> openAndFill() {
    auto login = openLogin();
    // A failed tap returns null, so the caller's `ASSERT_TRUE(screen)` stops the test instead of
    // reading a screen that never opened.
    if (!login || !driver_->tap(login->buttonRegister())) {
      return nullptr;
    }
    // The push has to finish before `topController` reports the register screen.
    settle();
    auto screen = std::dynamic_pointer_cast<VCRegisterNew>(driver_->topController());
    EXPECT_TRUE(screen) << driver_->dump();
    if (!screen) {
      return nullptr;
    }
    auto cell =
        driver_->cellAt<CellRegisterHorizotal>(screen->tableView(), IndexPath::forRow(0, 0));
    EXPECT_TRUE(cell);
    if (!cell) {
      return nullptr;
    }
    // Password and confirmation are the same so the mismatch check lets the request through; the
    // non-ASCII password shows later that it is remembered exactly as typed.
    const std::pair<std::shared_ptr<TextField>, const char*> entries[] = {
        {cell->tfUsername(), "newbie"},        {cell->tfPassword(), "mật khẩu 1"},
        {cell->tfConfirmPass(), "mật khẩu 1"}, {cell->tfEmail(), "a@b.vn"},
        {cell->tfPhoneNumber(), "0900"},
    };
    for (const auto& [field, text] : entries) {
      EXPECT_TRUE(driver_->type(field, text));
    }
    // Ending editing hands the last field's text to the screen; without it the phone number would
    // not be in the request.
    driver_->endEditing(screen->view());
    return screen;
  }

  // True once the named event has been recorded, false if the run loop reaches its limit of 10
  // first.
  bool waitFor(const Recorder& bus, const char* name) {
    return platform::RunLoop::main().runUntil([&] { return bus.contains(name); }, 10);
  }
};

TEST_F(RegisterRoadTest, RefusedRegistrationToastsTheServersMessageAndKeepsTheForm) {
  server_->answer("register",
                  Answer::json(Dictionary{{"status", 0}, {"msg", "Tên đăng nhập đã tồn tại"}}));
  auto screen = openAndFill();
  ASSERT_TRUE(screen);
  // A snapshot taken before the tap, so the refusal can be shown to leave the handed-over data
  // untouched.
  const Dictionary filled = screen->tempData();
  auto cell = driver_->cellAt<CellRegisterHorizotal>(screen->tableView(), IndexPath::forRow(0, 0));
  ASSERT_TRUE(cell);
  // Made after filling, so only the events that follow the tap are checked.
  Recorder bus;

  ASSERT_TRUE(driver_->tap(cell->buttonAccept()));
  // Hiding the loading view is the last step of handling the refusal, so waiting for it covers the
  // toast too.
  ASSERT_TRUE(waitFor(bus, "evt_HideLoadingView")) << ::testing::PrintToString(bus.names());
  settle();

  EXPECT_EQ(server_->count("register"), 1u);
  // The server sees the e-mail under "mail", while the form's own key is "email".
  EXPECT_EQ(server_->last("register").field("loginName"), "newbie");
  EXPECT_EQ(server_->last("register").field("mail"), "a@b.vn");
  const auto toasts = driver_->recentToasts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Tên đăng nhập đã tồn tại"), toasts.end())
      << ::testing::PrintToString(toasts);
  EXPECT_FALSE(driver_->isActivityShownOn(root_vc_->view()));
  EXPECT_EQ(driver_->topController(), screen) << "the form stays as it was";
  EXPECT_EQ(screen->tempData(), filled);
  EXPECT_EQ(cell->tfUsername()->text(), "newbie");
  // A refused registration stores no account.
  EXPECT_TRUE(APIHandler::getInstance()->loadRememberedAccont().empty());
}

TEST_F(RegisterRoadTest, AcceptedRegistrationLogsInRemembersAndClosesTheScreens) {
  server_->answer("register", Answer::json(Dictionary{{"status", 1},
                                                      {"msg", ""},
                                                      {"accessToken", "tok-abc"},
                                                      {"id", "42"},
                                                      {"username", "newbie"},
                                                      {"coin", "0"}}));
  // Held weakly so the test can prove the success path releases the form.
  std::weak_ptr<VCRegisterNew> weak = openAndFill();
  ASSERT_FALSE(weak.expired());
  auto cell =
      driver_->cellAt<CellRegisterHorizotal>(weak.lock()->tableView(), IndexPath::forRow(0, 0));
  ASSERT_TRUE(cell);
  Recorder bus;

  ASSERT_TRUE(driver_->tap(cell->buttonAccept()));
  // The test drops its own reference to the cell, so `weak.expired()` depends only on the screens'
  // ownership.
  cell.reset();
  ASSERT_TRUE(waitFor(bus, "res_Login_success")) << ::testing::PrintToString(bus.names());
  settle();

  // The root controller on top means both the login and the register screens are gone.
  EXPECT_EQ(driver_->topController(), root_vc_) << driver_->dump();
  EXPECT_TRUE(weak.expired());
  const auto remembered = APIHandler::getInstance()->loadRememberedAccont();
  ASSERT_EQ(remembered.size(), 1u);
  EXPECT_EQ(remembered.front().username(), "newbie");
  // The reply carries no password, so the remembered one is the typed text.
  EXPECT_EQ(remembered.front().password(), "mật khẩu 1") << "kept as typed";
}

}  // namespace
}  // namespace orvek::testing
