#pragma once

#include <optional>

#include "platform/foundation/Date.h"
#include "platform/ui/Control.h"

namespace platform::ui {

enum class DatePickerMode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

// A wheel of dates kept within [minimumDate, maximumDate]. Setting the date from code sends
// nothing; a person's pick sends ValueChanged.
class DatePicker : public Control {
 public:
  explicit DatePicker(Rect frame = {});

  std::string className() const override { return "DatePicker"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  DatePickerMode datePickerMode() const { return mode_; }
  void setDatePickerMode(DatePickerMode mode) {
    mode_ = mode;
    setNeedsDisplay();
  }
  platform::Date date() const { return date_; }
  // Clamped to the bounds, as the wheel cannot show a date outside them.
  void setDate(platform::Date date, bool animated = false);
  std::optional<platform::Date> minimumDate() const { return minimumDate_; }
  void setMinimumDate(std::optional<platform::Date> date);
  std::optional<platform::Date> maximumDate() const { return maximumDate_; }
  void setMaximumDate(std::optional<platform::Date> date);

  // A person spinning to `date`: clamped to the bounds, set, then ValueChanged. Returns the date
  // the wheel settled on.
  platform::Date pickDate(platform::Date date);

  std::string describe() const override;
  // "datePickerMode" (number), "date", "minimumDate", "maximumDate" (seconds since 1970).
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  platform::Date clamped(platform::Date date) const;

  DatePickerMode mode_ = DatePickerMode::DateAndTime;
  platform::Date date_;
  std::optional<platform::Date> minimumDate_;
  std::optional<platform::Date> maximumDate_;
};

}  // namespace platform::ui
