#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// Fires after `numberOfTapsRequired` taps on its view, each following the previous one within
// `kMultiTapInterval` seconds of run-loop clock time.
class TapGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kMultiTapInterval = 0.35;

  using GestureRecognizer::GestureRecognizer;

  std::string className() const override { return "TapGestureRecognizer"; }

  int numberOfTapsRequired() const { return numberOfTapsRequired_; }
  void setNumberOfTapsRequired(int taps) { numberOfTapsRequired_ = taps < 1 ? 1 : taps; }
  int numberOfTouchesRequired() const { return numberOfTouchesRequired_; }
  void setNumberOfTouchesRequired(int touches) {
    numberOfTouchesRequired_ = touches < 1 ? 1 : touches;
  }

  bool handleTap(const Touch& touch) override;

 private:
  int numberOfTapsRequired_ = 1;
  int numberOfTouchesRequired_ = 1;
  int tapsSoFar_ = 0;
  double lastTapTime_ = 0;
};

}  // namespace platform::ui
