#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace platform {

// Turns dates into text and back with a pattern such as "dd/MM/yyyy" or "yyyy-MM-dd HH:mm:ss",
// in a time zone, with English month and weekday names. The calendar library (ICU) does the work.
//
// Common pattern letters (the count of repeated letters sets the width):
//   y   year: "yy" its last two digits, otherwise at least as many digits as letters
//   M L month: 1-2 letters a number, "MMM" "Jan", "MMMM" "January"
//   d   day of the month            E   weekday: "EEE" "Mon", "EEEE" "Monday"
//   H   hour 0-23   k hour 1-24     h   hour 1-12   K hour 0-11   a   "AM" / "PM"
//   m   minute      s second        S   fraction of a second, as many digits as letters
//   Z   offset: "Z" "+0700", "ZZZZ" "GMT+07:00", "ZZZZZ" "+07:00" ("Z" at GMT)
// Text in single quotes is copied as it is ('' is one quote); other letters are the calendar
// library's own fields, and other characters are literal text. A pattern holding a letter that
// names no field gives empty text and parses nothing.
//
// Parsing reads the whole text or gives nothing. Numbers may be shorter than the pattern
// ("1/2/2020" reads as "dd/MM/yyyy") unless two number fields touch ("yyyyMMdd"), where each takes
// exactly its width. Out-of-range fields (31/02) give nothing. A field the pattern lacks takes its
// value from 1 January 1970 00:00:00. "yy" places the year within 80 years before and 20 after now.
class DateFormatter {
 public:
  DateFormatter() = default;
  explicit DateFormatter(std::string pattern) : pattern_(std::move(pattern)) {}
  DateFormatter(std::string pattern, TimeZone zone) : pattern_(std::move(pattern)), zone_(zone) {}

  const std::string& dateFormat() const { return pattern_; }
  void setDateFormat(std::string pattern) { pattern_ = std::move(pattern); }

  // Unless one is set, the formatter follows the device's time zone (TimeZone::system()) as
  // it is at the moment of each use.
  TimeZone timeZone() const { return zone_.value_or(TimeZone::system()); }
  void setTimeZone(TimeZone zone) { zone_ = zone; }

  // Empty for a date too far from 1970 to have a calendar year (beyond about 30000 years).
  std::string stringFromDate(Date date) const;
  std::optional<Date> dateFromString(std::string_view text) const;

 private:
  std::string pattern_;
  std::optional<TimeZone> zone_;
};

}  // namespace platform
