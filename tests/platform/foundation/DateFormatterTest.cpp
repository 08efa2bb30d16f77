/*
 * Tests Date, TimeZone and DateFormatter together, mostly on one fixed moment read in
 * fixed-offset, process-local and named zones. Date counts seconds since 1970, and tests can pin
 * its clock or replace it. DateFormatter turns a pattern and a zone into text and back; without a
 * zone it follows the device zone, which tests set through TimeZone::setSystem. The fixture's
 * TearDown restores the device zone and the system clock, so a test may leave either changed, and
 * LocalZone puts the process's TZ variable back when it goes out of scope.
 */
#include "platform/foundation/DateFormatter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace platform {

// Readable failure messages.
void PrintTo(const Date& date, std::ostream* out) {
  *out << "Date(" << std::to_string(date.timeIntervalSince1970()) << ")";
}

namespace {

// 2021-03-04 23:30:15.250 UTC, a Thursday.
constexpr Date kMoment(1614900615.25);
const TimeZone kHanoi = TimeZone::forSecondsFromGMT(7 * 3600);
// A negative offset with half an hour, 3 h 30 min west of GMT, which checks both the minutes and
// the sign in offsets.
const TimeZone kNewfoundland = TimeZone::forSecondsFromGMT(-(3 * 3600 + 1800));

// Runs the process under another local zone for the length of a test. POSIX rules need no
// zone database on the machine.
class LocalZone {
 public:
  // Saves any existing TZ before overwriting it; tzset makes the C library reread the variable, so
  // local time follows the new rule at once.
  explicit LocalZone(const char* rule) {
    if (const char* old = std::getenv("TZ")) {
      previous_ = old;
    }
    setenv("TZ", rule, 1);
    tzset();
  }
  ~LocalZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

class DateFormatterTest : public ::testing::Test {
 protected:
  // Restores the device zone and the wall clock, which some tests change.
  void TearDown() override {
    TimeZone::resetSystem();
    Date::useSystemClock();
  }
};

TEST_F(DateFormatterTest, DateIsSecondsSince1970AndComparesByMoment) {
  const Date expiry = Date::dateWithTimeIntervalSince1970(1000.5);
  EXPECT_DOUBLE_EQ(expiry.timeIntervalSince1970(), 1000.5);
  EXPECT_EQ(expiry.addingTimeInterval(-0.5), Date(1000));
  EXPECT_DOUBLE_EQ(expiry.timeIntervalSince(Date(1000)), 0.5);
  EXPECT_LT(Date(1000), expiry);
  EXPECT_FALSE(Date(1000.5) < expiry);  // equal is not earlier: an expiry at now has expired
}

TEST_F(DateFormatterTest, NowReadsTheWallClockUnlessATestPinsIt) {
  const double wall =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LT(std::fabs(Date::now().timeIntervalSince1970() - wall), 60.0);
  Date::setFixedNow(kMoment);
  EXPECT_EQ(Date::now(), kMoment);
  double ticking = 100.0;
  // The clock is called on each now(), not read once: the value changed after setClock is the one
  // that comes back.
  Date::setClock([&] { return ticking; });
  ticking = 250.0;
  EXPECT_EQ(Date::now(), Date(250.0));
  Date::useSystemClock();
  EXPECT_LT(std::fabs(Date::now().timeIntervalSince1970() - wall), 60.0);
}

TEST_F(DateFormatterTest, FormatsTheSameMomentInEachZone) {
  struct Case {
    const char* pattern;
    TimeZone zone;
    const char* expected;
  };
  // With kMoment, Hanoi at +7 reads 06:30:15 on the 5th and Newfoundland at -3:30 reads 20:00:15
  // on the 4th. Under +00:30 the moment is 00:00:15 on the 5th, so k (hours 1 to 24) shows 24 and
  // K (hours 0 to 11) shows 0. Quoted text is copied as it stands, and two single quotes give one
  // quote.
  const Case cases[] = {
      {"dd/MM/yyyy", TimeZone::utc(), "04/03/2021"},
      {"dd/MM/yyyy", kHanoi, "05/03/2021"},
      {"yyyy-MM-dd HH:mm:ss", TimeZone::utc(), "2021-03-04 23:30:15"},
      {"yyyy-MM-dd HH:mm:ss", kHanoi, "2021-03-05 06:30:15"},
      {"yyyy-MM-dd HH:mm:ss", kNewfoundland, "2021-03-04 20:00:15"},
      {"d/M/yy h:mm a", kHanoi, "5/3/21 6:30 AM"},
      {"EEEE, d MMMM yyyy hh:mm a", TimeZone::utc(), "Thursday, 4 March 2021 11:30 PM"},
      {"EEE MMM dd", kHanoi, "Fri Mar 05"},
      {"HH:mm:ss.SSS", TimeZone::utc(), "23:30:15.250"},
      {"yyyyMMddHHmmss", TimeZone::utc(), "20210304233015"},
      {"'Ngày' dd 'lúc' HH'h' ''yy", kHanoi, "Ngày 05 lúc 06h '21"},
      {"Z|ZZZZ|ZZZZZ", kNewfoundland, "-0330|GMT-03:30|-03:30"},
      {"Z|ZZZZ|ZZZZZ", TimeZone::utc(), "+0000|GMT|Z"},
      {"k K", TimeZone::forSecondsFromGMT(1800), "24 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateFormatter(c.pattern, c.zone).stringFromDate(kMoment), c.expected)
        << c.pattern << " in " << c.zone.name();
  }
}

TEST_F(DateFormatterTest, ParsesInTheFormattersZone) {
  const DateFormatter hanoi("dd/MM/yyyy", kHanoi);
  // Midnight in Hanoi is 17:00 the day before in GMT.
  EXPECT_EQ(hanoi.dateFromString("05/03/2021"), Date(1614877200));
  EXPECT_EQ(DateFormatter("dd/MM/yyyy", TimeZone::utc()).dateFromString("05/03/2021"),
            Date(1614877200 + 7 * 3600));
  EXPECT_EQ(hanoi.dateFromString("5/3/2021"), hanoi.dateFromString("05/03/2021"));

  const DateFormatter full("yyyy-MM-dd HH:mm:ss.SSS", kNewfoundland);
  // A round trip through the full pattern in Newfoundland gets back the exact moment, quarter
  // second included.
  EXPECT_EQ(full.dateFromString(full.stringFromDate(kMoment)), kMoment);
  const DateFormatter twelveHour("d MMM yyyy h:mm:ss a", kHanoi);
  // Month names and the AM/PM marker match without regard to case; 6:30:15 am in Hanoi is 23:30:15
  // UTC the day before, 1614900615. Noon is 12 PM: 12:00 in Hanoi is 05:00 UTC on the 5th,
  // 1614920400.
  EXPECT_EQ(twelveHour.dateFromString("5 mar 2021 6:30:15 am"), Date(1614900615));
  EXPECT_EQ(twelveHour.dateFromString("5 March 2021 12:00:00 PM"), Date(1614920400));
  // An offset in the text wins over the formatter's zone.
  EXPECT_EQ(
      DateFormatter("yyyy-MM-dd'T'HH:mm:ssZZZZZ", kHanoi).dateFromString("2021-03-04T23:30:15Z"),
      Date(1614900615));
  // The -0330 in the text puts 20:00:15 back at 23:30:15 UTC, whatever the formatter's Hanoi zone
  // says.
  EXPECT_EQ(DateFormatter("yyyyMMddHHmmss Z", kHanoi).dateFromString("20210304200015 -0330"),
            Date(1614900615));
}

TEST_F(DateFormatterTest, RefusesTextThatDoesNotFitThePattern) {
  const DateFormatter formatter("dd/MM/yyyy", TimeZone::utc());
  // Refused in turn: empty text, a trailing space, other separators, letters, day 32, day 0, 29
  // February of a non-leap year, month 13, a missing year and a missing day.
  const char* refused[] = {"",           "05/03/2021 ", "05-03-2021", "aa/bb/cccc", "32/01/2021",
                           "00/01/2021", "29/02/2021",  "05/13/2021", "05/03",      "/03/2021"};
  for (const char* text : refused) {
    EXPECT_FALSE(formatter.dateFromString(text).has_value()) << text;
  }
  EXPECT_TRUE(formatter.dateFromString("29/02/2020").has_value());
  // HH runs from 0 to 23, and a seven-digit run is one short of the eight digits that yyyyMMdd
  // reads.
  EXPECT_FALSE(DateFormatter("HH:mm", TimeZone::utc()).dateFromString("24:00").has_value());
  EXPECT_FALSE(DateFormatter("yyyyMMdd", TimeZone::utc()).dateFromString("2021034").has_value());
}

TEST_F(DateFormatterTest, TwoDigitYearsFallWithinEightyYearsBeforeAndTwentyAfterNow) {
  Date::setFixedNow(kMoment);
  const DateFormatter formatter("dd/MM/yy", TimeZone::utc());
  const auto year = [&](const char* text) {
    return DateFormatter("yyyy", TimeZone::utc()).stringFromDate(*formatter.dateFromString(text));
  };
  // With now pinned in 2021, the window runs from 1941 to 2040, so 41 and 40 fall on either side
  // of the cut.
  EXPECT_EQ(year("01/01/99"), "1999");
  EXPECT_EQ(year("01/01/41"), "1941");
  EXPECT_EQ(year("01/01/40"), "2040");
  EXPECT_EQ(year("01/01/21"), "2021");
}

TEST_F(DateFormatterTest, FollowsTheDeviceZoneUnlessGivenOne) {
  // Made with no zone, so each format reads the device zone at that moment, until setTimeZone
  // fixes one.
  DateFormatter device("dd/MM/yyyy HH:mm");
  TimeZone::setSystem(kHanoi);
  EXPECT_EQ(TimeZone::system(), kHanoi);
  EXPECT_EQ(device.stringFromDate(kMoment), "05/03/2021 06:30");
  TimeZone::setSystem(TimeZone::utc());
  EXPECT_EQ(device.stringFromDate(kMoment), "04/03/2021 23:30");
  device.setTimeZone(kNewfoundland);
  TimeZone::setSystem(kHanoi);
  EXPECT_EQ(device.stringFromDate(kMoment), "04/03/2021 20:00");
  TimeZone::resetSystem();
  EXPECT_TRUE(TimeZone::system().isLocal());
}

TEST_F(DateFormatterTest, LocalZoneFollowsTheProcessZoneAndItsDaylightSaving) {
  const Date winter(1610712000);  // 2021-01-15 12:00 UTC
  const Date summer(1625140800);  // 2021-07-01 12:00 UTC
  {
    // POSIX TZ rules count west as positive, so ICT-7 is seven hours east of GMT.
    const LocalZone zone("ICT-7");
    EXPECT_EQ(TimeZone::local().secondsFromGMT(summer), 7 * 3600);
    EXPECT_EQ(DateFormatter("dd/MM/yyyy", TimeZone::local()).stringFromDate(kMoment), "05/03/2021");
  }
  {
    // Standard time at -5 and daylight time at -4, from the second Sunday of March to the first
    // Sunday of November; 12:00 UTC reads 07:00 in January and 08:00 in July.
    const LocalZone zone("EST5EDT,M3.2.0,M11.1.0");
    const DateFormatter local("yyyy-MM-dd HH:mm", TimeZone::local());
    EXPECT_EQ(local.stringFromDate(winter), "2021-01-15 07:00");
    EXPECT_EQ(local.stringFromDate(summer), "2021-07-01 08:00");
    EXPECT_EQ(local.dateFromString("2021-01-15 07:00"), winter);
    EXPECT_EQ(local.dateFromString("2021-07-01 08:00"), summer);
  }
}

TEST_F(DateFormatterTest, ZoneNames) {
  EXPECT_EQ(TimeZone::utc().name(), "GMT");
  EXPECT_EQ(kHanoi.name(), "GMT+0700");
  EXPECT_EQ(kNewfoundland.name(), "GMT-0330");
  EXPECT_EQ(kHanoi.secondsFromGMT(kMoment), 25200);
}

TEST_F(DateFormatterTest, MomentsBeyondTheCalendarGiveEmptyText) {
  const DateFormatter formatter("yyyy", TimeZone::utc());
  // 1e300 seconds and NaN lie outside any year the calendar can show, while one second before 1970
  // is still in 1969 in UTC.
  EXPECT_EQ(formatter.stringFromDate(Date(1e300)), "");
  EXPECT_EQ(formatter.stringFromDate(Date(std::nan(""))), "");
  EXPECT_EQ(formatter.stringFromDate(Date(-1)), "1969");
  // A letter that names no field makes the pattern unusable, rather than text of the wrong form.
  EXPECT_EQ(DateFormatter("yyyy-MM-ddTHH:mm", TimeZone::utc()).stringFromDate(kMoment), "");
  EXPECT_FALSE(DateFormatter("yyyy-MM-ddTHH:mm", TimeZone::utc())
                   .dateFromString("2021-03-04T23:30")
                   .has_value());
}

TEST_F(DateFormatterTest, NamedZonesFollowTheirRulesAndHistory) {
  const auto hoChiMinh = TimeZone::named("Asia/Ho_Chi_Minh");
  const auto newYork = TimeZone::named("America/New_York");
  ASSERT_TRUE(hoChiMinh && newYork);
  EXPECT_EQ(hoChiMinh->name(), "Asia/Ho_Chi_Minh");
  // An alias keeps its name and takes its zone's rules.
  const auto saigon = TimeZone::named("Asia/Saigon");
  ASSERT_TRUE(saigon);
  EXPECT_EQ(saigon->name(), "Asia/Saigon");
  EXPECT_EQ(saigon->secondsFromGMT(kMoment), 7 * 3600);
  // An empty name, an unknown region, an offset spelling and a path-like name are all refused.
  for (const char* unknown : {"", "Mars/Olympus_Mons", "GMT+7", "../../etc/passwd"}) {
    EXPECT_FALSE(TimeZone::named(unknown).has_value()) << unknown;
  }

  const Date winter(1610712000);  // 2021-01-15 12:00 UTC
  const Date summer(1625140800);  // 2021-07-01 12:00 UTC
  struct Case {
    const char* name;
    TimeZone zone;
    Date moment;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"Hanoi", *hoChiMinh, Date(1614900600), "dd/MM/yyyy HH:mm ZZZZZ", "05/03/2021 06:30 +07:00"},
      {"New York winter", *newYork, winter, "yyyy-MM-dd HH:mm Z", "2021-01-15 07:00 -0500"},
      {"New York summer", *newYork, summer, "yyyy-MM-dd HH:mm Z", "2021-07-01 08:00 -0400"},
      // Saigon ran on GMT+08:00 until 1975: a named zone knows its history, an offset does not.
      {"Saigon 1970", *hoChiMinh, Date(0), "dd/MM/yyyy HH:mm", "01/01/1970 08:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DateFormatter formatter(c.pattern, c.zone);
    EXPECT_EQ(formatter.stringFromDate(c.moment), c.expected);
    EXPECT_EQ(formatter.dateFromString(c.expected), c.moment);
    // Going from moment to wall clock with secondsFromGMT, then back with
    // secondsFromGMTForWallClock, gives the same offset; for Hanoi, 1614900600 plus 25200 reads
    // back +7 hours.
    EXPECT_EQ(c.zone.secondsFromGMT(c.moment),
              c.zone.secondsFromGMTForWallClock(c.moment.timeIntervalSince1970() +
                                                c.zone.secondsFromGMT(c.moment)));
  }
  // Without an offset in the text, the zone's rules place the reading.
  const DateFormatter local("yyyy-MM-dd HH:mm", *newYork);
  EXPECT_EQ(local.dateFromString("2021-01-15 07:00"), winter);
  EXPECT_EQ(local.dateFromString("2021-07-01 08:00"), summer);
  // 02:30 on 14 March 2021 never showed in New York: the offset after the change applies, and a
  // formatter refuses the reading.
  EXPECT_EQ(newYork->secondsFromGMTForWallClock(1615689000), -4 * 3600);
  EXPECT_FALSE(local.dateFromString("2021-03-14 02:30").has_value());
  // The device may be in a named zone.
  TimeZone::setSystem(*hoChiMinh);
  // TearDown puts the device zone back after this check.
  EXPECT_EQ(DateFormatter("dd/MM/yyyy HH:mm").stringFromDate(kMoment), "05/03/2021 06:30");
}

}  // namespace
}  // namespace platform
