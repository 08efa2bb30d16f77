/*
 * A date control whose value stays within optional bounds: the setters pass through clamped and
 * change the date silently, pickDate alone sends ValueChanged, and draw shows the date as text in
 * a band across the middle.
 */
#include "platform/ui/DatePicker.h"

#include <cstdio>

#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Painter.h"

namespace platform::ui {

DatePicker::DatePicker(Rect frame) : Control(frame), date_(platform::Date::now()) {}

platform::Date DatePicker::clamped(platform::Date date) const {
  // Bounds that cross each other are ignored, as on the phone.
  if (minimumDate_ && maximumDate_ && *minimumDate_ > *maximumDate_) {
    // With minimum 300 and maximum 200, every date passes unchanged.
    return date;
  }
  // With minimum 100 and maximum 200, 50 gives 100, 250 gives 200 and 150 stays.
  if (minimumDate_ && date < *minimumDate_) {
    return *minimumDate_;
  }
  if (maximumDate_ && date > *maximumDate_) {
    return *maximumDate_;
  }
  return date;
}

void DatePicker::setDate(platform::Date date, bool) {
  setNeedsDisplay();
  // The animated flag is ignored and no event is sent.
  date_ = clamped(date);
}

void DatePicker::setMinimumDate(std::optional<platform::Date> date) {
  setNeedsDisplay();
  minimumDate_ = date;
  // Changing a bound re-clamps the current date without sending ValueChanged; nullopt removes that
  // bound.
  date_ = clamped(date_);
}

void DatePicker::setMaximumDate(std::optional<platform::Date> date) {
  setNeedsDisplay();
  maximumDate_ = date;
  date_ = clamped(date_);
}

platform::Date DatePicker::pickDate(platform::Date date) {
  setNeedsDisplay();
  date_ = clamped(date);
  // Sent even when clamping leaves the date where it already was.
  sendActionsForControlEvents(ControlEvent::ValueChanged);
  return date_;
}

std::string DatePicker::describe() const {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, " mode=%d date=%.0f", static_cast<int>(mode_),
                date_.timeIntervalSince1970());
  return Control::describe() + buffer;
}

bool DatePicker::setProperty(std::string_view key, const platform::Value& value) {
  // Every key marks the picker for redisplay, including keys passed on to Control.
  setNeedsDisplay();
  if (!value.isNumber()) {
    return Control::setProperty(key, value);
  }
  const platform::Date date(value.doubleValue());
  if (key == "datePickerMode") {
    const int mode = value.intValue();
    // A mode outside 0 to 3 is refused outright rather than passed on to Control.
    if (mode < 0 || mode > 3) {
      return false;
    }
    setDatePickerMode(static_cast<DatePickerMode>(mode));
  } else if (key == "date") {
    setDate(date);
  } else if (key == "minimumDate") {
    setMinimumDate(date);
  } else if (key == "maximumDate") {
    setMaximumDate(date);
  } else {
    return Control::setProperty(key, value);
  }
  return true;
}

bool DatePicker::draw(Painter& painter, const Rect& bounds) const {
  // The wheels settled on the date: its text in the selection band across the middle.
  constexpr double kRowHeight = 36;
  // CountDownTimer falls through to the date-and-time pattern.
  const char* pattern = mode_ == DatePickerMode::Time   ? "HH:mm"
                        : mode_ == DatePickerMode::Date ? "dd/MM/yyyy"
                                                        : "dd/MM/yyyy HH:mm";
  // For bounds 216 tall starting at y 0, midY is 108 and the band runs from 90 to 126.
  const Rect band(bounds.minX(), bounds.midY() - kRowHeight / 2, bounds.width(), kRowHeight);
  painter.line({band.minX(), band.minY()}, {band.maxX(), band.minY()}, 0.5, Color::lightGray());
  painter.line({band.minX(), band.maxY()}, {band.maxX(), band.maxY()}, 0.5, Color::lightGray());
  painter.text({platform::DateFormatter(pattern).stringFromDate(date_), nullptr,
                Font::systemFont(21), Color::black(), TextAlignment::Center, 1, band});
  return true;
}

}  // namespace platform::ui
