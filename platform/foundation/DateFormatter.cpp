#include "platform/foundation/DateFormatter.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace platform {

namespace {

// About 30000 years either side of 1970: beyond, a date has no calendar year worth showing.
constexpr double kLimitSeconds = 1e12;
// The earliest moment the calendar library handles: set as the Julian-to-Gregorian change, it
// makes the calendar Gregorian all the way back, as the rest of the kit counts days.
constexpr UDate kProlepticGregorian = -184303902528000000.0;

bool inRange(double seconds) {
  return std::isfinite(seconds) && std::fabs(seconds) <= kLimitSeconds;
}

// The process's local zone as the C library sees it (TZ, including POSIX rules, or
// /etc/localtime), handed to the calendar library: its own idea of the host zone is read once
// and does not follow TZ, and it does not read POSIX rules.
class LocalClockZone : public icu::TimeZone {
 public:
  LocalClockZone()
      : icu::TimeZone(icu::UnicodeString::fromUTF8(platform::TimeZone::local().name())) {}

  void getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                 UErrorCode& status) const override {
    if (U_FAILURE(status)) {
      return;
    }
    const double seconds = date / 1000.0;
    const int offset =
        local ? zone_.secondsFromGMTForWallClock(seconds) : zone_.secondsFromGMT(Date(seconds));
    rawOffset = offset * 1000;
    dstOffset = 0;
  }

  int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t /*dayOfWeek*/,
                    int32_t millis, UErrorCode& status) const override {
    if (U_FAILURE(status)) {
      return 0;
    }
    const int32_t gregorianYear = era == icu::GregorianCalendar::BC ? 1 - year : year;
    const double wall =
        static_cast<double>(daysFromCivil(gregorianYear, month + 1, day)) * 86400.0 +
        millis / 1000.0;
    return zone_.secondsFromGMTForWallClock(wall) * 1000;
  }

  int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                    int32_t millis, int32_t /*monthLength*/, UErrorCode& status) const override {
    return getOffset(era, year, month, day, dayOfWeek, millis, status);
  }

  void setRawOffset(int32_t) override {}
  int32_t getRawOffset() const override { return zone_.secondsFromGMT() * 1000; }
  // Offsets are asked of the C library moment by moment; nothing here names a daylight period.
  UBool useDaylightTime() const override { return false; }
  UBool inDaylightTime(UDate, UErrorCode&) const override { return false; }

  // The calendar library's ownership contract: clone() hands over a new object it deletes.
  icu::TimeZone* clone() const override { return new LocalClockZone(*this); }

  static UClassID getStaticClassID() {
    static char classID = 0;
    return &classID;
  }
  UClassID getDynamicClassID() const override { return getStaticClassID(); }

 private:
  // Days from 1 January 1970 to a Gregorian date (month 1-12).
  static std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(y - era * 400);
    const unsigned dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
  }

  platform::TimeZone zone_ = platform::TimeZone::local();
};

std::unique_ptr<icu::TimeZone> calendarZone(const TimeZone& zone) {
  if (zone.isLocal()) {
    return std::make_unique<LocalClockZone>();
  }
  if (const auto identifier = zone.identifier()) {
    return std::unique_ptr<icu::TimeZone>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(*identifier)));
  }
  return std::make_unique<icu::SimpleTimeZone>(zone.secondsFromGMT(Date()) * 1000,
                                               icu::UnicodeString::fromUTF8(zone.name()));
}

// Two-digit years fall within the 100 years that start on 1 January, 80 years before this year.
void placeTwoDigitYears(icu::SimpleDateFormat& format) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(format.getCalendar()->clone());
  calendar->setTime(Date::now().timeIntervalSince1970() * 1000.0, status);
  const int32_t year = calendar->get(UCAL_YEAR, status);
  calendar->clear();
  calendar->set(year - 80, UCAL_JANUARY, 1);
  const UDate start = calendar->getTime(status);
  if (U_SUCCESS(status)) {
    format.set2DigitYearStart(start, status);
  }
}

// English month and weekday names, "AM" and "PM", whatever the player's locale: the texts go to
// the server and into layouts made for them.
std::unique_ptr<icu::SimpleDateFormat> makeFormat(const std::string& pattern,
                                                  const TimeZone& zone) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                        icu::Locale("en_US_POSIX"), status);
  if (U_FAILURE(status)) {
    return nullptr;
  }
  format->adoptTimeZone(calendarZone(zone).release());
  if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(
          const_cast<icu::Calendar*>(format->getCalendar()))) {
    gregorian->setGregorianChange(kProlepticGregorian, status);
  }
  // A literal of the pattern must be there in full. Out-of-range numbers are left to the strict
  // calendar that parsing reads into (dateFromString): the formatter's own strict mode would also
  // refuse numbers shorter than their field ("5/3/2021" for "dd/MM/yyyy").
  format->setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, status);
  placeTwoDigitYears(*format);
  return format;
}

}  // namespace

std::string DateFormatter::stringFromDate(Date date) const {
  const double seconds = date.timeIntervalSince1970();
  const auto format = inRange(seconds) ? makeFormat(pattern_, timeZone()) : nullptr;
  if (!format) {
    return {};
  }
  icu::UnicodeString text;
  // The form that reports an error: the plain one stops at a letter that names no field and
  // hands back the text up to it.
  icu::FieldPositionIterator* noPositions = nullptr;
  UErrorCode status = U_ZERO_ERROR;
  format->format(seconds * 1000.0, text, noPositions, status);
  if (U_FAILURE(status)) {
    return {};
  }
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
  const auto format = makeFormat(pattern_, timeZone());
  if (!format) {
    return std::nullopt;
  }
  const icu::UnicodeString input = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // Read into a strict calendar, so that numbers out of their range (31 February, hour 24) are
  // refused rather than carried over; fields the pattern lacks keep the cleared calendar's 1970.
  std::unique_ptr<icu::Calendar> calendar(format->getCalendar()->clone());
  calendar->clear();
  calendar->setLenient(false);
  icu::ParsePosition position(0);
  format->parse(input, *calendar, position);
  // The whole text, or nothing.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) {
    return std::nullopt;
  }
  UErrorCode status = U_ZERO_ERROR;
  const UDate millis = calendar->getTime(status);
  if (U_FAILURE(status) || !inRange(millis / 1000.0)) {
    return std::nullopt;
  }
  return Date(millis / 1000.0);
}

}  // namespace platform
