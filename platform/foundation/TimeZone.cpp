#include "platform/foundation/TimeZone.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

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

// Far outside what time_t and the zone rules handle, there is no offset.
bool outOfRange(double seconds) {
  return !std::isfinite(seconds) || std::fabs(seconds) > 1e12;
}

int localOffsetAt(double seconds) {
  if (outOfRange(seconds)) {
    return 0;
  }
  const auto t = static_cast<std::time_t>(std::floor(seconds));
  std::tm parts{};
  if (!localtime_r(&t, &parts)) {
    return 0;
  }
  return static_cast<int>(parts.tm_gmtoff);
}

std::unique_ptr<icu::TimeZone> databaseZone(const std::string& identifier) {
  return std::unique_ptr<icu::TimeZone>(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
}

// The offset of a named zone at a moment, or, with `wallClock`, for a reading of its clocks.
int namedOffsetAt(const std::string& identifier, double seconds, bool wallClock) {
  if (outOfRange(seconds)) {
    return 0;
  }
  const auto zone = databaseZone(identifier);
  int32_t raw = 0;
  int32_t daylight = 0;
  UErrorCode status = U_ZERO_ERROR;
  const UDate millis = seconds * 1000.0;
  if (auto* rules = dynamic_cast<icu::BasicTimeZone*>(zone.get()); rules && wallClock) {
    // A reading inside a skipped hour takes the offset after the change, as the local zone's
    // does; a repeated hour reads as its first pass.
    rules->getOffsetFromLocal(millis, UCAL_TZ_LOCAL_LATTER, UCAL_TZ_LOCAL_FORMER, raw, daylight,
                              status);
  } else {
    zone->getOffset(millis, wallClock, raw, daylight, status);
  }
  return U_SUCCESS(status) ? (raw + daylight) / 1000 : 0;
}

}  // namespace

TimeZone TimeZone::local() {
  return TimeZone(Kind::Local, 0);
}

TimeZone TimeZone::utc() {
  return TimeZone(Kind::Fixed, 0);
}

TimeZone TimeZone::forSecondsFromGMT(int seconds) {
  return TimeZone(Kind::Fixed, seconds);
}

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
  // Offsets written as identifiers ("GMT+7") are not zones of the database: forSecondsFromGMT
  // makes those. An alias ("Asia/Saigon") is a zone of its own name with its zone's rules.
  icu::UnicodeString canonical;
  UBool isSystemZone = false;
  UErrorCode status = U_ZERO_ERROR;
  icu::TimeZone::getCanonicalID(icu::UnicodeString::fromUTF8(icu::StringPiece(
                                    identifier.data(), static_cast<int32_t>(identifier.size()))),
                                canonical, isSystemZone, status);
  if (U_FAILURE(status) || !isSystemZone) {
    return std::nullopt;
  }
  return TimeZone(Kind::Named, 0, std::string(identifier));
}

std::optional<std::string> TimeZone::identifier() const {
  if (kind_ != Kind::Named) {
    return std::nullopt;
  }
  return identifier_;
}

TimeZone TimeZone::system() {
  std::lock_guard lock(systemSetting().mutex);
  return systemSetting().zone.value_or(local());
}

void TimeZone::setSystem(TimeZone zone) {
  std::lock_guard lock(systemSetting().mutex);
  systemSetting().zone = std::move(zone);
}

void TimeZone::resetSystem() {
  std::lock_guard lock(systemSetting().mutex);
  systemSetting().zone.reset();
}

int TimeZone::secondsFromGMT(Date date) const {
  switch (kind_) {
    case Kind::Local:
      return localOffsetAt(date.timeIntervalSince1970());
    case Kind::Named:
      return namedOffsetAt(identifier_, date.timeIntervalSince1970(), false);
    case Kind::Fixed:
      break;
  }
  return offset_;
}

int TimeZone::secondsFromGMTForWallClock(double wallSeconds) const {
  switch (kind_) {
    case Kind::Local: {
      // The offset depends on the moment, which depends on the offset: two rounds settle it, also
      // next to a daylight-saving change.
      const int first = localOffsetAt(wallSeconds);
      return localOffsetAt(wallSeconds - first);
    }
    case Kind::Named:
      return namedOffsetAt(identifier_, wallSeconds, true);
    case Kind::Fixed:
      break;
  }
  return offset_;
}

std::string TimeZone::name() const {
  if (kind_ == Kind::Local) {
    const char* tz = std::getenv("TZ");
    return tz && *tz ? std::string(tz) : std::string("localtime");
  }
  if (kind_ == Kind::Named) {
    return identifier_;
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
