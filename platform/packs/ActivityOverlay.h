#pragma once

#include <memory>

#include "platform/ui/ActivityIndicatorView.h"

namespace platform::ui {

// A spinning activity indicator centred on a view, at most one per view. It only shows that
// something is under way; blocking the view's input is the caller's business. Main thread only.
class ActivityOverlay {
 public:
  // The name the indicator carries, in screen dumps too.
  static constexpr const char* kIndicatorName = "activityOverlay";

  // Puts a running indicator in the centre of `view`, front-most. A view that already has one
  // keeps it (brought to the front and centred again) and gets no second one.
  static std::shared_ptr<ActivityIndicatorView> show(const std::shared_ptr<View>& view);
  // Removes the indicator from `view`; nothing happens when it has none.
  static void hide(const std::shared_ptr<View>& view);

  // The indicator on `view`, or nullptr.
  static std::shared_ptr<ActivityIndicatorView> indicatorOn(const View& view);
  static bool isShowing(const View& view) { return indicatorOn(view) != nullptr; }
};

}  // namespace platform::ui
