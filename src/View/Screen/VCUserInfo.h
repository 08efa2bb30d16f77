#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/ViewController.h"

namespace orvek {

// The older account menu: close, open the short update form, or log out. It runs in a
// navigation controller, on which it pushes the update form. The kit itself never opens it; a
// game's own storyboard flow may.
class VCUserInfo : public platform::ui::ViewController {
 public:
  static constexpr const char* kUpdateIdentifier = "VCUpdateUserInfo";

  std::string className() const override { return "VCUserInfo"; }

  void onBtnClose(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnUpdateUserInfo(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnLogOut(const std::shared_ptr<platform::ui::View>& sender);

  Action actionNamed(std::string_view selector) override;
};

}  // namespace orvek
