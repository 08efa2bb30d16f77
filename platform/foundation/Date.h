#pragma once

#include <compare>
#include <functional>

namespace platform {

// A moment in time: seconds since 1 January 1970 00:00:00 UTC, with fractions. Dates carry no
// time zone; a DateFormatter applies one when it turns a date into text.
class Date {
 public:
  using Clock = std::function<double()>;

  // The reference moment itself (1 January 1970 00:00:00 UTC).
  constexpr Date() = default;
  constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

  // The current moment on the wall clock (or on the clock a test installed).
  static Date now();
  static constexpr Date dateWithTimeIntervalSince1970(double seconds) { return Date(seconds); }

  constexpr double timeIntervalSince1970() const { return seconds_; }
  constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
  constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

  constexpr auto operator<=>(const Date&) const = default;
  constexpr bool operator==(const Date&) const = default;

  // Replaces the wall clock: `clock` answers seconds since 1970. Tests pin "now" with this so
  // that expiry checks and "today" do not depend on when they run. An empty clock restores the
  // system's wall clock.
  static void setClock(Clock clock);
  static void setFixedNow(Date moment);
  static void useSystemClock();

 private:
  double seconds_ = 0.0;
};

}  // namespace platform
