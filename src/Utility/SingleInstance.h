#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orvek {

// Drops every single instance the kit has made, so that a test starts from a fresh kit. Nothing
// but test support calls it: in a game the instances live until the process ends.
class SingleInstanceRegistry {
 public:
  static void add(std::function<void()> reset);
  static void resetAll();
};

// The kit's single instances (`getInstance`): made on first use, once and thread-safely, and kept
// until the process ends (or a test resets the kit).
template <class T>
class SingleInstance {
 public:
  template <class Make>
  static std::shared_ptr<T> get(Make make) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.instance) {
      s.instance = make();
      registerReset();
    }
    return s.instance;
  }
  static std::shared_ptr<T> get() {
    return get([] { return std::make_shared<T>(); });
  }
  static bool exists() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.instance != nullptr;
  }

 private:
  struct State {
    std::recursive_mutex mutex;
    std::shared_ptr<T> instance;
  };

  // The state is never destroyed. An instance released by the exit-time destructors could run
  // its own destructor after the notification centre or the run loop it talks to is gone, and a
  // late getInstance() from another static's destructor would lock a destroyed mutex.
  union Immortal {
    Immortal() : state() {}
    ~Immortal() {}
    State state;
  };
  static State& state() {
    static Immortal immortal;
    return immortal.state;
  }

  static void registerReset() {
    static std::once_flag once;
    std::call_once(once, [] {
      SingleInstanceRegistry::add([] {
        // Released outside the lock: the destructor may itself reach other single instances.
        std::shared_ptr<T> old;
        {
          State& s = state();
          std::lock_guard lock(s.mutex);
          old.swap(s.instance);
        }
      });
    });
  }
};

}  // namespace orvek
