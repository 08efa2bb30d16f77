#pragma once

namespace platform::ui {

// Raises a flag for the length of a scope and lowers it however the scope ends, so that an early
// return cannot leave a view stuck in, say, its layout pass.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace platform::ui
