#pragma once

#include <string>

#include "platform/foundation/Date.h"

namespace platform {

// A time zone: either a fixed offset from GMT or the process's local zone (TZ or /etc/localtime,
// with its daylight-saving rules). Named zones beyond these are not needed by the kit.
class TimeZone {
 public:
  static TimeZone local();
  static TimeZone utc();
  // A zone that is always `seconds` ahead of GMT (east positive), named like "GMT+0700".
  static TimeZone forSecondsFromGMT(int seconds);

  // The device's time zone. A setting: the process's local zone until a host or test sets it.
  static TimeZone system();
  static void setSystem(TimeZone zone);
  static void resetSystem();

  // The offset from GMT that applies at `date`.
  int secondsFromGMT(Date date) const;
  int secondsFromGMT() const { return secondsFromGMT(Date::now()); }
  // The offset for a wall-clock reading in this zone, given as seconds since 1970 as though the
  // reading were GMT. Parsing needs this to turn the fields it read into a moment.
  int secondsFromGMTForWallClock(double wallSeconds) const;

  // "GMT" for UTC, "GMT+0700" for a fixed zone, "localtime" (or the TZ setting) for the local zone.
  std::string name() const;
  bool isLocal() const { return local_; }

  bool operator==(const TimeZone&) const = default;

 private:
  TimeZone(bool local, int offset) : local_(local), offset_(offset) {}

  bool local_ = false;
  int offset_ = 0;
};

}  // namespace platform
