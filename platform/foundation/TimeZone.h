#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

namespace platform {

// A time zone: a fixed offset from GMT, a named zone of the zone database ("Asia/Ho_Chi_Minh",
// "America/New_York", with their daylight-saving rules and history), or the process's local zone
// (TZ or /etc/localtime, as the C library reads it, so a POSIX rule in TZ works as well).
class TimeZone {
 public:
  static TimeZone local();
  static TimeZone utc();
  // A zone that is always `seconds` ahead of GMT (east positive), named like "GMT+0700".
  static TimeZone forSecondsFromGMT(int seconds);
  // The zone database's zone of that identifier; nothing for an identifier it does not know.
  static std::optional<TimeZone> named(std::string_view identifier);

  // The device's time zone. A setting: the process's local zone until a host or test sets it.
  static TimeZone system();
  static void setSystem(TimeZone zone);
  static void resetSystem();

  // The offset from GMT that applies at `date`.
  int secondsFromGMT(Date date) const;
  int secondsFromGMT() const { return secondsFromGMT(Date::now()); }
  // The offset for a wall-clock reading in this zone, given as seconds since 1970 as though the
  // reading were GMT. Parsing needs this to turn the fields it read into a moment. A reading
  // inside a skipped hour takes the offset after the change.
  int secondsFromGMTForWallClock(double wallSeconds) const;

  // "GMT" for UTC, "GMT+0700" for a fixed zone, the identifier of a named zone, "localtime" (or
  // the TZ setting) for the local zone.
  std::string name() const;
  bool isLocal() const { return kind_ == Kind::Local; }
  // The zone database's identifier of a named zone; nothing for the others.
  std::optional<std::string> identifier() const;

  bool operator==(const TimeZone&) const = default;

 private:
  enum class Kind { Local, Fixed, Named };

  TimeZone(Kind kind, int offset, std::string identifier = {})
      : kind_(kind), offset_(offset), identifier_(std::move(identifier)) {}

  Kind kind_ = Kind::Fixed;
  int offset_ = 0;
  // The zone database's identifier (Named only).
  std::string identifier_;
};

}  // namespace platform
