/*
 * Counts taps toward numberOfTapsRequired and fires Ended on the tap that reaches it, then resets
 * the count. A tap arriving more than kMultiTapInterval after the previous one starts counting
 * again. Disabled or delegate-refused taps neither count nor reset.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace platform::ui {

bool TapGestureRecognizer::handleTap(const Touch& touch) {
  if (!isEnabled() || !delegateAllows(touch)) {
    return false;
  }
  const double now = RunLoop::main().now();
  if (tapsSoFar_ > 0 && now - lastTapTime_ > kMultiTapInterval) {
    tapsSoFar_ = 0;
  }
  lastTapTime_ = now;
  ++tapsSoFar_;
  setLastLocation(touch.windowLocation);
  if (tapsSoFar_ < numberOfTapsRequired_) {
    return false;
  }
  tapsSoFar_ = 0;
  fire(State::Ended);
  return true;
}

}  // namespace platform::ui
