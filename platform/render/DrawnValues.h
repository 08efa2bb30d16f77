#pragma once

#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"

namespace platform::render {

// The values of a view a picture shows. A still picture (Renderer::render: tests, captures, the
// share sheet's picture) shows the model values, what the views' properties say. A picture kept
// from frame to frame (FrameRenderer) shows the presentation values: what the running
// animations have brought each view to, at one moment of the run loop's clock taken when the
// frame begins, so that what a frame measures is what it draws.
class DrawnValues {
 public:
  static DrawnValues model() { return DrawnValues(std::nullopt); }
  static DrawnValues presentation() {
    return DrawnValues(platform::ui::ViewAnimation::presentationTime());
  }

  platform::ui::Rect frame(const platform::ui::View& view) const {
    return time_ ? platform::ui::ViewAnimation::presentationFrame(view, *time_) : view.frame();
  }
  double alpha(const platform::ui::View& view) const {
    return time_ ? platform::ui::ViewAnimation::presentationAlpha(view, *time_) : view.alpha();
  }
  // The moment shown, nothing for the model.
  std::optional<double> time() const { return time_; }
  // Views that left `superview` and still show over it, sliding away; none in the model.
  std::vector<platform::ui::ViewAnimation::Departure> departures(
      const platform::ui::View& superview) const {
    return time_ ? platform::ui::ViewAnimation::departures(superview, *time_)
                 : std::vector<platform::ui::ViewAnimation::Departure>{};
  }

 private:
  explicit DrawnValues(std::optional<double> time) : time_(time) {}

  std::optional<double> time_;
};

}  // namespace platform::render
