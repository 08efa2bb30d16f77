#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/VCConfirmPassDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class TextField;
}

namespace orvek {

// A small popup that asks for the current password and hands it to its listener. The kit's own
// profile screen asks in a panel of its own; this popup serves whoever presents it.
class VCConfirmPass : public platform::ui::ViewController {
 public:
  static constexpr double kSide = 300;

  std::string className() const override { return "VCConfirmPass"; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // The popup's container is kept a 300-point square; presented on its own, the popup itself.
  void viewWillLayoutSubviews() override;

  // Hands the typed text to the listener, then dismisses the popup.
  void confirmPassClicked(const std::shared_ptr<platform::ui::View>& sender);

  std::shared_ptr<VCConfirmPassDelegate> delegate() const { return delegate_.lock(); }
  // Never owned: the listener presents the popup and outlives it.
  void setDelegate(const std::weak_ptr<VCConfirmPassDelegate>& delegate) { delegate_ = delegate; }

  std::shared_ptr<platform::ui::TextField> tfConfirmPass() const { return tfConfirmPass_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::weak_ptr<VCConfirmPassDelegate> delegate_;
  std::weak_ptr<platform::ui::TextField> tfConfirmPass_;
};

}  // namespace orvek
