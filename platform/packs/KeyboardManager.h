#pragma once

#include <atomic>

namespace platform::ui {

// The keyboard-avoidance switch. One switch for the whole application: when on, it covers every
// text field, the game's own included. Nothing is drawn here, so no field is moved; the switch
// is what the kit sets and what tests read.
class KeyboardManager {
 public:
  static KeyboardManager& shared();

  bool isEnabled() const { return enabled_.load(); }
  void setEnabled(bool enabled) { enabled_.store(enabled); }

  // Off, as at start-up.
  void resetForTesting() { setEnabled(false); }

 private:
  KeyboardManager() = default;

  std::atomic<bool> enabled_{false};
};

}  // namespace platform::ui
