#include "platform/ui/ActivityIndicatorView.h"

namespace platform::ui {

ActivityIndicatorView::ActivityIndicatorView(Rect frame) : View(frame) {
  setUserInteractionEnabled(false);
  setHidden(true);
}

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : ActivityIndicatorView(style == ActivityIndicatorViewStyle::WhiteLarge ? Rect(0, 0, 37, 37)
                                                                            : Rect(0, 0, 20, 20)) {
  style_ = style;
}

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  if (hidesWhenStopped_) {
    setHidden(false);
  }
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) {
    setHidden(true);
  }
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  if (hides && !animating_) {
    setHidden(true);
  }
}

std::string ActivityIndicatorView::describe() const {
  return View::describe() + (animating_ ? " animating" : " stopped");
}

bool ActivityIndicatorView::setProperty(std::string_view key, const platform::Value& value) {
  if (key == "color") {
    const auto color = colorFromValue(value);
    if (color) {
      setColor(color);
    }
    return color.has_value();
  }
  if (!value.isNumber()) {
    return View::setProperty(key, value);
  }
  if (key == "animating") {
    value.boolValue() ? startAnimating() : stopAnimating();
  } else if (key == "hidesWhenStopped") {
    setHidesWhenStopped(value.boolValue());
  } else if (key == "style") {
    const int style = value.intValue();
    if (style < 0 || style > 2) {
      return false;
    }
    setStyle(static_cast<ActivityIndicatorViewStyle>(style));
  } else {
    return View::setProperty(key, value);
  }
  return true;
}

}  // namespace platform::ui
