/*
 * Draws a twelve-spoke spinner that ticks only while it is animating and in a window.
 * startAnimating, stopAnimating and didMoveToWindow all end in followClock, which starts or stops
 * ViewAnimation ticking from the current state, so the order of these calls does not matter. Each
 * frame's head spoke comes from the painter's presentation time, so the view stores no animation
 * step of its own.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Painter.h"
#include "platform/ui/ViewAnimation.h"

namespace platform::ui {

ActivityIndicatorView::ActivityIndicatorView(Rect frame) : View(frame) {
  // A new indicator takes no touches and stays hidden until it is started.
  setUserInteractionEnabled(false);
  setHidden(true);
}

// The large style is 37 points square and the others are 20. The style is set after the delegated
// constructor has already hidden the view.
ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : ActivityIndicatorView(style == ActivityIndicatorViewStyle::WhiteLarge ? Rect(0, 0, 37, 37)
                                                                            : Rect(0, 0, 20, 20)) {
  style_ = style;
}

void ActivityIndicatorView::startAnimating() {
  setNeedsDisplay();
  animating_ = true;
  if (hidesWhenStopped_) {
    setHidden(false);
  }
  followClock();
}

void ActivityIndicatorView::stopAnimating() {
  setNeedsDisplay();
  animating_ = false;
  if (hidesWhenStopped_) {
    setHidden(true);
  }
  followClock();
}

void ActivityIndicatorView::didMoveToWindow() {
  followClock();
}

void ActivityIndicatorView::followClock() {
  // For a view not owned by a shared_ptr, lock() fails, so ticking can only be stopped, never
  // started.
  const auto self = weak_from_this().lock();
  if (self && animating_ && window()) {
    ViewAnimation::startTicking(self, kStepSeconds);
  } else {
    ViewAnimation::stopTicking(*this);
  }
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  setNeedsDisplay();
  hidesWhenStopped_ = hides;
  if (hides && !animating_) {
    setHidden(true);
  }
}

std::string ActivityIndicatorView::describe() const {
  return View::describe() + (animating_ ? " animating" : " stopped");
}

bool ActivityIndicatorView::setProperty(std::string_view key, const platform::Value& value) {
  setNeedsDisplay();
  // "color" is checked first because its value is not a number. A value that is not a color
  // returns false and leaves the color unchanged.
  if (key == "color") {
    const auto color = colorFromValue(value);
    if (color) {
      setColor(color);
    }
    return color.has_value();
  }
  // A key given a non-number value is passed on to View.
  if (!value.isNumber()) {
    return View::setProperty(key, value);
  }
  if (key == "animating") {
    value.boolValue() ? startAnimating() : stopAnimating();
  } else if (key == "hidesWhenStopped") {
    setHidesWhenStopped(value.boolValue());
  } else if (key == "style") {
    const int style = value.intValue();
    // A style number outside 0 to 2 returns false and leaves the style unchanged.
    if (style < 0 || style > 2) {
      return false;
    }
    setStyle(static_cast<ActivityIndicatorViewStyle>(style));
  } else {
    return View::setProperty(key, value);
  }
  return true;
}

bool ActivityIndicatorView::draw(Painter& painter, const Rect& bounds) const {
  if (!animating_ && hidesWhenStopped_) {
    return true;
  }
  // Twelve spokes round the middle, fading behind the head spoke as it goes round clockwise; a
  // still picture shows the head at the top.
  constexpr int kSpokes = 12;
  const auto time = painter.presentationTime();
  // The head steps once per kStepSeconds and wraps at 12. For example, time / kStepSeconds = 25.4
  // floors to 25, and fmod gives 1, so spoke 1 leads.
  const int head = animating_ && time
                       ? static_cast<int>(std::fmod(std::floor(*time / kStepSeconds), kSpokes))
                       : 0;
  const bool large = style_ == ActivityIndicatorViewStyle::WhiteLarge;
  // The spinner is capped at its style's size and also shrinks to fit the bounds. The stroke width
  // is a tenth of the size, but never under 1.
  const double size = std::min({large ? 37.0 : 20.0, bounds.width(), bounds.height()});
  const Color base = color_.value_or(
      style_ == ActivityIndicatorViewStyle::Gray ? Color::gray() : Color::whiteColor());
  const Point middle = bounds.center();
  const double outer = size / 2;
  const double inner = outer / 2;
  const double width = std::max(size / 10, 1.0);
  for (int spoke = 0; spoke < kSpokes; ++spoke) {
    const double angle = 2 * M_PI * spoke / kSpokes;
    const double dx = std::sin(angle);
    const double dy = -std::cos(angle);
    Color color = base;
    // This counts how many steps the spoke trails the head, wrapped into 0 to 11 even when head -
    // spoke is negative. With head 1 and spoke 3, behind is 10 and alpha is scaled by 0.25 + 0.75
    // × 2 / 12 = 0.375. The head itself keeps full alpha.
    const int behind = ((head - spoke) % kSpokes + kSpokes) % kSpokes;
    color.alpha *= 0.25 + 0.75 * (kSpokes - behind) / kSpokes;
    painter.line({middle.x + dx * inner, middle.y + dy * inner},
                 {middle.x + dx * (outer - width / 2), middle.y + dy * (outer - width / 2)}, width,
                 color);
  }
  return true;
}

}  // namespace platform::ui
