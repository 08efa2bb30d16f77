#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/ViewController.h"

namespace platform {
struct Notification;
}

namespace platform::ui {
class Button;
class TextField;
}  // namespace platform::ui

namespace orvek {

// The short account update form: user name, a new password, e-mail and phone, and a button that
// asks for the e-mail's verification. It talks to the account server only through the event bus
// and hears how an update ended only while it is on screen.
//
// Pushed by VCUserInfo, under the storyboard identifier "VCUpdateUserInfo".
class VCUpdateUserInfo : public platform::ui::ViewController {
 public:
  std::string className() const override { return "VCUpdateUserInfo"; }

  // Starts listening for the update's result and fills the form from the player's data.
  void viewWillAppear(bool animated) override;
  // Stops listening: a result that comes while another screen covers this one is not applied.
  void viewDidDisappear(bool animated) override;

  void handleUpdateInfoSuccess(const platform::Notification& notification);
  // No reply came: the form shows the player's data again, dropping the edits.
  void handleUpdateInfoFail(const platform::Notification& notification);

  // Asks for the update when something differs from the player's data or a password is typed.
  void onBtnUpdate(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnActivateEmail(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnBack(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnClose(const std::shared_ptr<platform::ui::View>& sender);

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::TextField> tfUserName() const { return tfUserName_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfPassword() const { return tfPassword_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfEmail() const { return tfEmail_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfPhone() const { return tfPhone_.lock(); }
  std::shared_ptr<platform::ui::Button> btnActivateEmail() const {
    return btnActivateEmail_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<VCUpdateUserInfo> self();
  void fillFromUserData();
  // After an update result the button follows the opposite test from the one on appearing.
  void applyResultButtonRule();

  std::weak_ptr<platform::ui::TextField> tfUserName_;
  std::weak_ptr<platform::ui::TextField> tfPassword_;
  std::weak_ptr<platform::ui::TextField> tfEmail_;
  std::weak_ptr<platform::ui::TextField> tfPhone_;
  std::weak_ptr<platform::ui::Button> btnActivateEmail_;
};

}  // namespace orvek
