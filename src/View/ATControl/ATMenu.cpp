/*
 * A bar of buttons over a stretched background image, sized from device-dependent metrics. Every
 * add path goes through addButton, which hides the button and appends it to buttons_ without
 * giving it a frame. Button frames and the bar width are set only by recalculateSize, which lays
 * buttons out by their index in buttons_. After adding or hiding buttons, recalculateSize must run
 * again for positions to match.
 */
#include "View/ATControl/ATMenu.h"

#include <algorithm>

#include "Utility/XUtility.h"
#include "platform/foundation/Device.h"
#include "platform/packs/ImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace orvek {

using platform::ui::Button;
using platform::ui::ControlEvent;
using platform::ui::ControlState;
using platform::ui::Rect;

// One set of sizes for a pad and one for a phone.
ATMenu::Metrics ATMenu::metrics() {
  if (platform::Device::current().isPad()) {
    return {72, 48, 48, 15, 21, 12};
  }
  return {48, 32, 33, 10, 14, 8};
}

// The width stays 0 until recalculateSize runs.
ATMenu::ATMenu() : Control(Rect(0, 0, 0, metrics().barHeight)) {}

std::shared_ptr<ATMenu> ATMenu::create() {
  auto menu = std::make_shared<ATMenu>();
  auto image = XUtility::getInstance()->getImage("ATMenuBG");
  if (image) {
    // Stretch mode keeps the 22/21-point edge insets fixed while the middle stretches with the
    // bar.
    image = image->resizableImage({22, 21, 22, 21}, platform::ui::Image::ResizingMode::Stretch);
  }
  menu->background_ = std::make_shared<platform::ui::ImageView>(Rect(0, 0, 0, metrics().barHeight));
  menu->background_->setImage(image);
  menu->background_->setName("imgMenuBackground");
  menu->addSubview(menu->background_);
  return menu;
}

std::shared_ptr<Button> ATMenu::addButton(Action action, int tag) {
  auto button = Button::buttonWithType(Button::Type::Custom);
  button->addAction(std::move(action), ControlEvent::TouchUpInside);
  button->setTag(tag);
  // The bar has no expansion, so its buttons are never shown.
  button->setHidden(true);
  buttons_.push_back(button);
  addSubview(button);
  return button;
}

std::shared_ptr<Button> ATMenu::addButtonWithNormal(const std::string& normal,
                                                    const std::string& selected, Action action,
                                                    int tag) {
  auto utility = XUtility::getInstance();
  auto button = addButton(std::move(action), tag);
  button->setBackgroundImage(utility->getImage(normal), ControlState::Normal);
  button->setBackgroundImage(utility->getImage(selected), ControlState::Highlighted);
  return button;
}

std::shared_ptr<Button> ATMenu::addButtonWithURLNormal(const std::string& normalURL,
                                                       const std::string& selectedURL,
                                                       Action action, int tag) {
  auto button = addButton(std::move(action), tag);
  auto& loader = platform::ui::ImageLoader::shared();
  // Both images come through the shared ImageLoader from their URLs instead of the kit's bundle.
  loader.setBackgroundImage(button, normalURL, ControlState::Normal);
  loader.setBackgroundImage(button, selectedURL, ControlState::Highlighted);
  return button;
}

void ATMenu::recalculateSize() {
  const Metrics m = metrics();
  const auto n = static_cast<double>(buttons_.size());
  // Slot 0 is left empty, hence n + 1 widths. For illustration, with width 40, gap 10, margin 5
  // and 2 buttons: 40*3 + 2*10 + 2*5 = 150. The buttons sit at x 55 and 105, and the second ends
  // at 145, leaving the margin.
  menuWidth_ = static_cast<float>(m.buttonWidth * (n + 1) + n * m.gap + 2 * m.margin);
  setFrame(Rect(0, 0, menuWidth_, m.barHeight));
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const auto slot = static_cast<double>(i + 1);
    buttons_[i]->setFrame(Rect(slot * (m.buttonWidth + m.gap) + m.margin, m.buttonTop,
                               m.buttonWidth, m.buttonHeight));
  }
}

void ATMenu::hideButtonWithTag(int tag) {
  // Only the first button with that tag is removed; any duplicates stay.
  auto found = std::find_if(buttons_.begin(), buttons_.end(),
                            [tag](const auto& button) { return button->tag() == tag; });
  if (found == buttons_.end()) {
    return;
  }
  auto button = *found;
  // The local copy keeps the button alive until it leaves its superview. The buttons after it
  // shift down one index, but their frames stay put until recalculateSize.
  buttons_.erase(found);
  button->removeFromSuperview();
}

std::optional<std::size_t> ATMenu::getButtonIndex(const std::shared_ptr<Button>& button) const {
  // Matches by pointer identity. The index it gives changes whenever an earlier button is removed.
  auto found = std::find(buttons_.begin(), buttons_.end(), button);
  if (found == buttons_.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - buttons_.begin());
}

}  // namespace orvek
