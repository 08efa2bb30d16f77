/*
 * Turns touches into events and events into calls: the touch handlers track whether a touch began
 * on an enabled control and whether it is still inside, update the highlight, and pass event bits
 * to sendActionsForControlEvents, which calls each registered action whose bits overlap them. The
 * enabled, selected and highlighted flags feed state() and describe(), and setProperty sets them
 * from storyboard values.
 */
#include "platform/ui/Control.h"

#include <algorithm>
#include <utility>

namespace platform::ui {

std::optional<ControlEvent> controlEventNamed(std::string_view name) {
  static const std::pair<std::string_view, ControlEvent> kEvents[] = {
      {"touchDown", ControlEvent::TouchDown},
      {"touchDownRepeat", ControlEvent::TouchDownRepeat},
      {"touchDragInside", ControlEvent::TouchDragInside},
      {"touchDragOutside", ControlEvent::TouchDragOutside},
      {"touchDragEnter", ControlEvent::TouchDragEnter},
      {"touchDragExit", ControlEvent::TouchDragExit},
      {"touchUpInside", ControlEvent::TouchUpInside},
      {"touchUpOutside", ControlEvent::TouchUpOutside},
      {"touchCancel", ControlEvent::TouchCancel},
      {"valueChanged", ControlEvent::ValueChanged},
      {"editingDidBegin", ControlEvent::EditingDidBegin},
      {"editingChanged", ControlEvent::EditingChanged},
      {"editingDidEnd", ControlEvent::EditingDidEnd},
      {"editingDidEndOnExit", ControlEvent::EditingDidEndOnExit},
  };
  // Exact, case-sensitive names of single events only; the All masks have no name here, and an
  // unknown name gives nothing.
  for (const auto& [eventName, event] : kEvents) {
    if (eventName == name) {
      return event;
    }
  }
  return std::nullopt;
}

void Control::setEnabled(bool enabled) {
  setNeedsDisplay();
  enabled_ = enabled;
  // Disabling ends a touch in progress: with tracking cleared, later moves and ends return early
  // and send nothing. The highlight field is written directly, so an override of setHighlighted is
  // not called here.
  if (!enabled_) {
    highlighted_ = false;
    tracking_ = false;
  }
}

void Control::setSelected(bool selected) {
  setNeedsDisplay();
  selected_ = selected;
}

void Control::setHighlighted(bool highlighted) {
  setNeedsDisplay();
  highlighted_ = highlighted;
}

ControlState Control::state() const {
  // The first flag that holds wins, so a disabled selected control reads Disabled and a
  // highlighted selected one reads Highlighted, never a combination.
  if (!enabled_) {
    return ControlState::Disabled;
  }
  if (highlighted_) {
    return ControlState::Highlighted;
  }
  return selected_ ? ControlState::Selected : ControlState::Normal;
}

void Control::addAction(Action action, ControlEvent events) {
  if (action) {
    actions_.push_back({events, std::move(action)});
  }
}

void Control::removeActions(ControlEvent events) {
  // A registration goes whole if it shares any bit: one added for TouchDown | TouchUpInside is
  // removed by removeActions(TouchDown) and stops answering TouchUpInside too.
  std::erase_if(actions_, [events](const Registration& r) { return intersects(r.events, events); });
}

std::size_t Control::actionCount(ControlEvent events) const {
  return static_cast<std::size_t>(
      std::count_if(actions_.begin(), actions_.end(),
                    [events](const Registration& r) { return intersects(r.events, events); }));
}

void Control::sendActionsForControlEvents(ControlEvent events) {
  // An action may close the screen that owns this control: keep it alive and call a copy.
  auto self = weak_from_this().lock();
  // When no shared_ptr owns this control, self is null and actions get a null sender. Looping over
  // a copy means actions added or removed by an action take effect from the next send.
  const auto actions = actions_;
  for (const auto& registration : actions) {
    if (intersects(registration.events, events)) {
      registration.action(self);
    }
  }
}

bool Control::isInside(const std::vector<Touch>& touches) const {
  // Only the first touch counts; an empty list counts as outside.
  return !touches.empty() && pointInside(touches.front().locationInView(this));
}

void Control::touchesBegan(const std::vector<Touch>& touches) {
  if (!enabled_ || touches.empty()) {
    return;
  }
  // No position check here: tracking starts wherever the touch is delivered, and the highlight is
  // set before TouchDown so its actions already see it.
  tracking_ = true;
  touchInside_ = true;
  setHighlighted(true);
  sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchesMoved(const std::vector<Touch>& touches) {
  if (!tracking_) {
    return;
  }
  const bool inside = isInside(touches);
  const bool wasInside = touchInside_;
  touchInside_ = inside;
  setHighlighted(inside);
  // Crossing the edge sends Enter or Exit first, then the drag event: leaving gives TouchDragExit
  // then TouchDragOutside, and a further move outside gives only TouchDragOutside.
  if (inside != wasInside) {
    sendActionsForControlEvents(inside ? ControlEvent::TouchDragEnter
                                       : ControlEvent::TouchDragExit);
  }
  sendActionsForControlEvents(inside ? ControlEvent::TouchDragInside
                                     : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const std::vector<Touch>& touches) {
  if (!tracking_) {
    return;
  }
  // Tracking and highlight are cleared before any action runs, so TouchUpInside handlers see the
  // control at rest; inside is judged from the ending touch alone, not from touchInside_.
  tracking_ = false;
  setHighlighted(false);
  const bool inside = isInside(touches);
  touchInside_ = false;
  sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const std::vector<Touch>&) {
  if (!tracking_) {
    return;
  }
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(ControlEvent::TouchCancel);
}

std::string Control::describe() const {
  std::string line = View::describe();
  if (!enabled_) {
    line += " disabled";
  }
  if (selected_) {
    line += " selected";
  }
  if (highlighted_) {
    line += " highlighted";
  }
  return line;
}

bool Control::setProperty(std::string_view key, const platform::Value& value) {
  // These keys take only numbers; any other value, or any other key, goes on to View::setProperty.
  if (key == "enabled" && value.isNumber()) {
    setEnabled(value.boolValue());
    return true;
  }
  if (key == "selected" && value.isNumber()) {
    setSelected(value.boolValue());
    return true;
  }
  if (key == "highlighted" && value.isNumber()) {
    setHighlighted(value.boolValue());
    return true;
  }
  return View::setProperty(key, value);
}

}  // namespace platform::ui
