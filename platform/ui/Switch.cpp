/*
 * An on/off control whose state changes silently through setOn or setProperty, and changes with a
 * ValueChanged action only through toggle, which a tracked touch ending inside the switch calls.
 * Drawing paints a pill, capped at 51 by 31, whose fill and knob position follow on_.
 */
#include "platform/ui/Switch.h"

#include <algorithm>

#include "platform/ui/Painter.h"

namespace platform::ui {

// The animated flag is ignored; the state changes at once.
void Switch::setOn(bool on, bool) {
  setNeedsDisplay();
  on_ = on;
}

void Switch::toggle() {
  setNeedsDisplay();
  if (!isEnabled()) {
    return;
  }
  on_ = !on_;
  sendActionsForControlEvents(ControlEvent::ValueChanged);
}

// isTracking is read before Control::touchesEnded runs, so the check uses the tracking state this
// touch had. Only the first touch's location decides whether the tap landed inside.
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
  setNeedsDisplay();
  // A non-numeric "on" falls through to Control::setProperty.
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

bool Switch::draw(Painter& painter, const Rect& bounds) const {
  // The platform's switch keeps its own size whatever its frame: a pill with a round knob at
  // the end that says its state.
  constexpr double kWidth = 51;
  constexpr double kHeight = 31;
  constexpr double kKnobInset = 2;
  const Color kOnGreen = Color::rgba(0.3, 0.85, 0.39);
  const Color kTrackGray = Color::white(0.9);
  const Rect track(0, 0, std::min(bounds.width(), kWidth), std::min(bounds.height(), kHeight));
  const double radius = track.height() / 2;
  if (on_) {
    painter.fill(track, radius, onTintColor_.value_or(kOnGreen));
  } else {
    painter.fill(track, radius, Color::whiteColor());
    painter.border(track, radius, 1.5, kTrackGray);
  }
  // At the full 31-point height the knob is 27 across, and when on its left edge is 51 - 2 - 27 =
  // 22. Heights under 4 give a zero knob, not a negative one.
  const double knob = std::max(track.height() - 2 * kKnobInset, 0.0);
  const double knobLeft = on_ ? track.maxX() - kKnobInset - knob : kKnobInset;
  const Rect knobRect(knobLeft, kKnobInset, knob, knob);
  painter.fill(knobRect, knob / 2, Color::whiteColor());
  painter.border(knobRect, knob / 2, 0.5, Color::white(0, 0.15));
  return true;
}

}  // namespace platform::ui
