/*
 * Shows the alert's message, styles its root view as a bordered rounded card, and closes the
 * screen on a tap or on the close button. viewWillAppear does the styling each time the screen
 * appears but adds the tap recogniser only the first time.
 */
#include "View/Screen/AlertVC.h"

#include "Utility/XUtility.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace orvek {

void AlertVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto label = labelMessage()) {
    // Set on every appearance, so a text given with setLabelStr before the screen shows is the one
    // displayed.
    label->setText(labelStr_);
  }
  auto root = view();
  root->setClipsToBounds(true);
  auto& layer = root->layer();
  layer.masksToBounds = true;
  layer.cornerRadius = kCornerRadius;
  layer.borderWidth = kBorderWidth;
  layer.borderColor = XUtility::getInstance()->colorWithHexString(kBorderColor);
  // One recogniser for the life of the screen, however often it appears.
  if (!tapOutside_) {
    // Captured weakly because the recogniser is held in tapOutside_ and on this controller's view,
    // so a strong capture would keep the controller alive through its own recogniser.
    std::weak_ptr<ViewController> weak = weak_from_this();
    tapOutside_ = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](const std::shared_ptr<platform::ui::GestureRecognizer>&) {
          if (auto self = std::dynamic_pointer_cast<AlertVC>(weak.lock())) {
            self->TapOutSide();
          }
        });
    tapOutside_->setDelegate(
        std::dynamic_pointer_cast<GestureRecognizerDelegate>(shared_from_this()));
    root->addGestureRecognizer(tapOutside_);
  }
}

void AlertVC::TapOutSide() {
  closeButtonClicked(nullptr);
}

void AlertVC::closeButtonClicked(const std::shared_ptr<platform::ui::View>& /*sender*/) {
  dismissViewController(true);
}

bool AlertVC::connectOutlet(std::string_view name,
                            const std::shared_ptr<platform::ui::View>& view) {
  if (name == "labelMessage") {
    labelMessage_ = std::dynamic_pointer_cast<platform::ui::Label>(view);
    // False when the view is not a Label, since the cast then leaves the pointer empty.
    return !labelMessage_.expired();
  }
  return ViewController::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action AlertVC::actionNamed(std::string_view selector) {
  if (selector == "closeButtonClicked:") {
    return
        [this](const std::shared_ptr<platform::ui::View>& sender) { closeButtonClicked(sender); };
  }
  return ViewController::actionNamed(selector);
}

}  // namespace orvek
