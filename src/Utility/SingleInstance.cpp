#include "Utility/SingleInstance.h"

namespace orvek {

namespace {

struct Resets {
  std::mutex mutex;
  std::vector<std::function<void()>> functions;
};

// Never destroyed, like the instances it resets: an instance first made while the process exits
// still registers safely.
Resets& resets() {
  union Immortal {
    Immortal() : value() {}
    ~Immortal() {}
    Resets value;
  };
  static Immortal immortal;
  return immortal.value;
}

}  // namespace

void SingleInstanceRegistry::add(std::function<void()> reset) {
  std::lock_guard lock(resets().mutex);
  resets().functions.push_back(std::move(reset));
}

void SingleInstanceRegistry::resetAll() {
  std::vector<std::function<void()>> functions;
  {
    std::lock_guard lock(resets().mutex);
    functions = resets().functions;
  }
  for (const auto& reset : functions) {
    reset();
  }
}

}  // namespace orvek
