/*
 * Floating launcher button driven by touch callbacks. touchesBegan, touchesMoved and touchesEnded
 * share previousPoint_, firstDrag_ and isDragged_. On release, endTouch either toggles isOpen_ and
 * posts Event_ATButtonExpand, or starts the edge snap. The snap animates to
 * calculateStickyEdgeDestinationPosition and then writes the origin to UserDefaults, which
 * defaultOrigin reads back when the next button is built.
 */
#include "View/ATControl/ATButton.h"

#include <cmath>

#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"

namespace orvek {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

// Both keys must exist. Otherwise the button starts at the left edge, half the screen height down,
// truncated: a height of 667 gives y 333.
Point defaultOrigin() {
  auto& defaults = platform::UserDefaults::standard();
  if (defaults.contains(ATButton::kPosXKey) && defaults.contains(ATButton::kPosYKey)) {
    return {defaults.doubleForKey(ATButton::kPosXKey), defaults.doubleForKey(ATButton::kPosYKey)};
  }
  return {0, std::trunc(platform::ui::Screen::main().bounds().size.height / 2)};
}

}  // namespace

Size ATButton::buttonSize() {
  return platform::Device::current().isPad() ? Size{65, 61} : Size{44, 40.5};
}

// The saved place is applied at construction, before the button joins any view.
ATButton::ATButton() : Control(Rect(defaultOrigin(), buttonSize())) {
  setBackgroundColor(platform::ui::Color::clear());
}

std::shared_ptr<ATButton> ATButton::create() {
  auto button = std::make_shared<ATButton>();
  // Only create adds the image view, sized to the button's bounds. A button built with the plain
  // constructor has no image.
  button->imgButton_ = std::make_shared<platform::ui::ImageView>(button->bounds());
  button->imgButton_->setImage(XUtility::getInstance()->getImage("ATButton"));
  button->imgButton_->setName("imgButton");
  button->addSubview(button->imgButton_);
  return button;
}

// With no touches, the last point is reused, so the movement is zero. Points are taken in
// superview coordinates, so shifting the center by their difference follows the finger.
Point ATButton::locationOf(const std::vector<platform::ui::Touch>& touches) const {
  if (touches.empty()) {
    return previousPoint_;
  }
  return touches.front().locationInView(superview().get());
}

void ATButton::touchesBegan(const std::vector<platform::ui::Touch>& touches) {
  const Point p = locationOf(touches);
  isDragged_ = false;
  previousPoint_ = p;
  firstDrag_ = p;
}

void ATButton::touchesMoved(const std::vector<platform::ui::Touch>& touches) {
  const Point p = locationOf(touches);
  isDragged_ = true;
  // Starting a drag while open also clears mayOpen_, so the release of this same touch cannot
  // count as a tap.
  if (isOpen_) {
    // The kit is open and the player starts dragging: let the overlay know, once.
    platform::NotificationCenter::defaultCenter().post(Event_ATButtonExpand);
    isOpen_ = false;
    mayOpen_ = false;
  }
  if (!isHidden()) {
    const Point c = center();
    // A hidden button still records points but does not move.
    setCenter({c.x + p.x - previousPoint_.x, c.y + p.y - previousPoint_.y});
  }
  previousPoint_ = p;
}

void ATButton::touchesEnded(const std::vector<platform::ui::Touch>& touches) {
  if (isHidden()) {
    return;
  }
  const Point p = locationOf(touches);
  // Only the last movement decides: a slow drag that ends still is no longer a drag.
  isDragged_ = std::abs(p.x - previousPoint_.x) > kDragTolerance ||
               std::abs(p.y - previousPoint_.y) > kDragTolerance;
  // A tap also needs the release exactly at the point where the touch began.
  endTouch(p == firstDrag_ && !isDragged_ && mayOpen_);
}

void ATButton::touchesCancelled(const std::vector<platform::ui::Touch>& /*touches*/) {
  if (!isHidden()) {
    endTouch(false);
  }
}

void ATButton::endTouch(bool tap) {
  if (tap) {
    isOpen_ = !isOpen_;
    platform::NotificationCenter::defaultCenter().post(Event_ATButtonExpand);
  } else {
    adjustControlPositionWithCompletion();
  }
  // Set after every end, cancelled touches included.
  mayOpen_ = true;
}

void ATButton::didMoveToSuperview() {
  Control::didMoveToSuperview();
  adjustControlPositionWithCompletion();
}

Point ATButton::calculateStickyEdgeDestinationPosition() const {
  const Size screen = platform::ui::Screen::main().bounds().size;
  const double W = screen.width;
  const double H = screen.height;
  const Rect f = frame();
  double x = f.origin.x;
  double y = f.origin.y;
  const double w = f.size.width;
  const double h = f.size.height;

  // Measures the origin's distance to the nearer side and to the nearer top or bottom. Example on
  // a 375 x 667 screen, origin (20, 300): horizontal 20 < vertical 300, so the button goes to the
  // left side with x = 0.
  const double horizontal = x < W / 2 ? x : W - x;
  const double vertical = y < H / 2 ? y : H - y;
  const bool toSide = static_cast<float>(horizontal) < static_cast<float>(vertical);

  // y is clamped onto the screen first, and this applies to both outcomes.
  if (y < 0) {
    y = 0;
  }
  if (y + h > H) {
    y = H - h;
  }
  if (toSide) {
    x = x < W / 2 ? 0 : W - w;
    return {x, y};
  }
  // The top or bottom is chosen by which half the origin lies in.
  y = y < H / 2 ? 0 : H - h;
  // On the top or bottom edge the button must still lie wholly on screen horizontally, or a
  // part of it could be neither seen nor touched, and that place would be saved.
  if (x + w > W) {
    x = W - w;
  }
  if (x < 0) {
    x = 0;
  }
  return {x, y};
}

void ATButton::adjustControlPositionWithCompletion(SnapCompletion completion) {
  if (stickySide_ == 0 || !superview()) {
    if (completion) {
      completion(false);
    }
    return;
  }
  const Point destination = calculateStickyEdgeDestinationPosition();
  if (destination == frame().origin) {
    return;
  }
  // Weak captures mean the animation does not keep the button alive. If it is gone, no frame is
  // set and nothing is saved, but the completion still reports true.
  std::weak_ptr<ATButton> weak = selfAs<ATButton>();
  platform::ui::ViewAnimation::animate(
      kSnapDuration,
      [weak, destination] {
        if (auto self = weak.lock()) {
          self->setFrame(Rect(destination, self->frame().size));
        }
      },
      [weak, completion](bool) {
        if (completion) {
          completion(true);
        }
        if (auto self = weak.lock()) {
          self->saveButtonPosition();
        }
      });
}

void ATButton::saveButtonPosition() const {
  auto& defaults = platform::UserDefaults::standard();
  const Point origin = frame().origin;
  // Truncates toward zero: 12.7 becomes 12 and -11.5 becomes -11.
  defaults.set(kPosXKey, static_cast<std::int64_t>(std::trunc(origin.x)));
  defaults.set(kPosYKey, static_cast<std::int64_t>(std::trunc(origin.y)));
  defaults.synchronize();
}

}  // namespace orvek
