#include "platform/foundation/TimeZone.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>

namespace platform {

namespace {

struct SystemSetting {
  std::mutex mutex;
  std::optional<TimeZone> zone;
};

SystemSetting& systemSetting() {
  static SystemSetting setting;
  return setting;
}

int localOffsetAt(double seconds) {
  // Far outside what time_t and the C library handle, fall back to no offset.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12) {
    return 0;
  }
  const auto t = static_cast<std::time_t>(std::floor(seconds));
  std::tm parts{};
  if (!localtime_r(&t, &parts)) {
    return 0;
  }
  return static_cast<int>(parts.tm_gmtoff);
}

}  // namespace

TimeZone TimeZone::local() {
  return TimeZone(true, 0);
}

TimeZone TimeZone::utc() {
  return TimeZone(false, 0);
}

TimeZone TimeZone::forSecondsFromGMT(int seconds) {
  return TimeZone(false, seconds);
}

TimeZone TimeZone::system() {
  std::lock_guard lock(systemSetting().mutex);
  return systemSetting().zone.value_or(local());
}

void TimeZone::setSystem(TimeZone zone) {
  std::lock_guard lock(systemSetting().mutex);
  systemSetting().zone = zone;
}

void TimeZone::resetSystem() {
  std::lock_guard lock(systemSetting().mutex);
  systemSetting().zone.reset();
}

int TimeZone::secondsFromGMT(Date date) const {
  return local_ ? localOffsetAt(date.timeIntervalSince1970()) : offset_;
}

int TimeZone::secondsFromGMTForWallClock(double wallSeconds) const {
  if (!local_) {
    return offset_;
  }
  // The offset depends on the moment, which depends on the offset: two rounds settle it, also
  // next to a daylight-saving change (a reading inside a skipped hour takes the later offset).
  const int first = localOffsetAt(wallSeconds);
  return localOffsetAt(wallSeconds - first);
}

std::string TimeZone::name() const {
  if (local_) {
    const char* tz = std::getenv("TZ");
    return tz && *tz ? std::string(tz) : std::string("localtime");
  }
  if (offset_ == 0) {
    return "GMT";
  }
  const int magnitude = std::abs(offset_);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "GMT%c%02d%02d", offset_ < 0 ? '-' : '+', magnitude / 3600,
                magnitude / 60 % 60);
  return buffer;
}

}  // namespace platform
