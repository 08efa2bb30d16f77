#include "platform/foundation/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

std::mutex& logMutex() {
  static std::mutex m;
  return m;
}

Log::Sink& sink() {
  static Log::Sink s;
  return s;
}

Assertion::Handler& handler() {
  static Assertion::Handler h;
  return h;
}

}  // namespace

void Log::write(std::string_view line) {
  std::lock_guard lock(logMutex());
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "[orvek] %.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::setSink(Sink s) {
  std::lock_guard lock(logMutex());
  sink() = std::move(s);
}

void Assertion::check(bool condition, const std::string& message) {
  if (!condition) {
    fail(message);
  }
}

void Assertion::fail(const std::string& message) {
  Log::write("Assertion failed: " + message);
  Handler current;
  {
    std::lock_guard lock(logMutex());
    current = handler();
  }
  // Called outside the lock: a test's handler throws, and may log on its way.
  if (current) {
    current(message);
  }
  std::abort();
}

void Assertion::setHandler(Handler h) {
  std::lock_guard lock(logMutex());
  handler() = std::move(h);
}

}  // namespace platform
