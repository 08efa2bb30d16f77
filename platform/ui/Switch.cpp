#include "platform/ui/Switch.h"

namespace platform::ui {

void Switch::setOn(bool on, bool) {
  on_ = on;
}

void Switch::toggle() {
  if (!isEnabled()) {
    return;
  }
  on_ = !on_;
  sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::touchesEnded(const std::vector<Touch>& touches) {
  const bool tracked = isTracking();
  Control::touchesEnded(touches);
  if (tracked && !touches.empty() && pointInside(touches.front().locationInView(this))) {
    toggle();
  }
}

std::string Switch::describe() const {
  return Control::describe() + (on_ ? " on" : " off");
}

bool Switch::setProperty(std::string_view key, const platform::Value& value) {
  if (key == "on" && value.isNumber()) {
    setOn(value.boolValue());
    return true;
  }
  if (key == "onTintColor") {
    const auto color = colorFromValue(value);
    if (color) {
      setOnTintColor(color);
    }
    return color.has_value();
  }
  return Control::setProperty(key, value);
}

}  // namespace platform::ui
