#include "View/Screen/VCConfirmPass.h"

#include "platform/ui/OutletBinding.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace orvek {

using platform::ui::View;

void VCConfirmPass::viewDidLoad() {
  ViewController::viewDidLoad();
  // An empty view before the text keeps it off the field's edge; when it shows is the layout's
  // choice.
  if (auto field = tfConfirmPass()) {
    field->setLeftView(std::make_shared<View>(platform::ui::Rect(0, 0, 10, 10)));
  }
}

void VCConfirmPass::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto field = tfConfirmPass()) {
    field->setText("");
  }
}

void VCConfirmPass::viewWillLayoutSubviews() {
  ViewController::viewWillLayoutSubviews();
  const auto root = viewIfLoaded();
  auto container = root ? root->superview() : nullptr;
  if (!container) {
    return;
  }
  // Presented on its own, the popup sits straight in the window, which must keep the game's
  // size: the popup's own view is then the square.
  if (std::dynamic_pointer_cast<platform::ui::Window>(container)) {
    container = root;
  }
  container->setBounds(platform::ui::Rect(0, 0, kSide, kSide));
}

void VCConfirmPass::confirmPassClicked(const std::shared_ptr<View>& /*sender*/) {
  // The listener may dismiss whatever presents this popup while it handles the text.
  const auto keepAlive = shared_from_this();
  auto field = tfConfirmPass();
  if (auto listener = delegate()) {
    listener->callUpdateWithConfirmPass(field ? field->text() : std::string());
  }
  dismissViewController(true);
}

bool VCConfirmPass::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  if (name == "tfConfirmPass") {
    return platform::ui::assignOutlet(tfConfirmPass_, view);
  }
  return ViewController::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action VCConfirmPass::actionNamed(std::string_view selector) {
  if (selector == "confirmPassClicked:") {
    return [this](const std::shared_ptr<View>& sender) { confirmPassClicked(sender); };
  }
  return ViewController::actionNamed(selector);
}

}  // namespace orvek
