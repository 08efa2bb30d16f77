#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/PopUpPasswordViewControllerDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class TextField;
}

namespace orvek {

// The small box that asks for the current password before a profile update that changes an
// account which already has one. It shows over its listener's card and has no cancel: its
// listener takes it down when the update's reply comes.
class PopUpPasswordViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kStoryboardIdentifier = "PopUpPasswordViewController";

  std::string className() const override { return "PopUpPasswordViewController"; }

  // Passes the typed password to the listener (every press: each sends another update).
  void buttonClicked(const std::shared_ptr<platform::ui::View>& sender);

  std::shared_ptr<PopUpPasswordViewControllerDelegate> delegate() const { return delegate_.lock(); }
  // Never owned: the listener owns this controller as its child.
  void setDelegate(std::weak_ptr<PopUpPasswordViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::View> viewPopUp() const { return viewPopUp_.lock(); }
  std::shared_ptr<platform::ui::TextField> password() const { return password_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::weak_ptr<PopUpPasswordViewControllerDelegate> delegate_;
  std::weak_ptr<platform::ui::View> viewPopUp_;
  std::weak_ptr<platform::ui::TextField> password_;
};

}  // namespace orvek
