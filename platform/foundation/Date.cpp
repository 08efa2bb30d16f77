/*
 * Gives now() from the system clock or from a replaceable clock function, held in a mutex-guarded
 * shared pointer. setFixedNow and useSystemClock are shorthands for setClock. now() copies the
 * pointer under the lock and calls the clock after releasing it, so a slow clock never blocks a
 * setter.
 */
#include "platform/foundation/Date.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace platform {

namespace {

struct ClockSetting {
  std::mutex mutex;
  // Shared so that now() can call it outside the lock while another thread replaces it.
  std::shared_ptr<const Date::Clock> clock;
};

ClockSetting& clockSetting() {
  static ClockSetting setting;
  return setting;
}

double systemSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

Date Date::now() {
  std::shared_ptr<const Clock> clock;
  {
    std::lock_guard lock(clockSetting().mutex);
    clock = clockSetting().clock;
  }
  return Date(clock ? (*clock)() : systemSeconds());
}

void Date::setClock(Clock clock) {
  std::lock_guard lock(clockSetting().mutex);
  // An empty function clears the setting, and now() falls back to system time.
  clockSetting().clock = clock ? std::make_shared<const Clock>(std::move(clock)) : nullptr;
}

void Date::setFixedNow(Date moment) {
  setClock([seconds = moment.timeIntervalSince1970()] { return seconds; });
}

void Date::useSystemClock() {
  setClock(nullptr);
}

}  // namespace platform
