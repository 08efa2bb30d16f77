#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class View;

// Block animations on the run loop's clock. The model value changes at once, inside the
// animations block, as on the phone; what moves is the presentation value a renderer that shows
// animations draws (platform/render's FrameRenderer):
// - The completion runs on the main queue once `delay + duration` seconds have passed on
//   RunLoop::main()'s clock, with finished = true.
// - A later animation that changes the same property of the same view supersedes the running
//   one: the superseded animation ends there, and its completion is queued on the main queue with
//   finished = false (it runs at the next turn of the loop, no clock time needs to pass).
// - cancelAnimations(view) ends every animation of a view the same way.
// - While an animation runs, the view's presentation alpha, position and size run with the
//   animation's curve from the value the view showed when the block changed it to the model
//   value; after the delay and duration they are the model values exactly. A later change of
//   the model, animated or not, carries the running presentation with it.
// - Every view whose presentation moves is marked for display (View::setNeedsDisplay) at the end
//   of each turn of the main run loop, and once more when its animation ends; never after.
// Main thread only.
class ViewAnimation {
 public:
  using Completion = std::function<void(bool finished)>;

  enum class Curve { EaseInOut, EaseIn, EaseOut, Linear };

  struct Options {
    double delay = 0;
    Curve curve = Curve::EaseInOut;
    bool allowUserInteraction = false;
    bool beginFromCurrentState = false;
  };

  // What a running animation was asked for, for tests and the packs.
  struct Info {
    double duration = 0;
    double delay = 0;
    Curve curve = Curve::EaseInOut;
    double startTime = 0;
  };

  // A view that has left its superview and still shows over it while it slides away.
  struct Departure {
    std::shared_ptr<View> view;
    // Where it shows now, in the coordinates of the superview it left.
    Rect frame;
  };

  static void animate(double duration, const std::function<void()>& animations,
                      Completion completion = {});
  static void animate(double duration, const Options& options,
                      const std::function<void()>& animations, Completion completion = {});
  // Runs `changes` with no animation, even inside an animations block.
  static void performWithoutAnimation(const std::function<void()>& changes);

  // Whether an animation is running on `view` (on `property` when given). The animated
  // properties are "alpha", "position" (frame origin, center) and "bounds" (size, bounds origin).
  static bool isAnimating(const View& view, std::string_view property = {});
  static std::optional<Info> runningAnimation(const View& view, std::string_view property = {});
  // Ends every animation running on `view`; their completions get finished = false.
  static void cancelAnimations(const View& view);
  static std::size_t runningCount();
  // Forgets every running animation, slide and ticking view without calling a completion (tests
  // start clean).
  static void reset();

  // Called by View's setters before an animatable property changes value.
  static void propertyWillChange(View& view, std::string_view property);

  // --- what a renderer that shows animations draws ---
  // The moment presentation values are taken at: the run loop's time at the end of its last
  // turn. Every picture drawn between two turns shows that one moment, so the views marked at
  // the turn are all that moved since the last picture.
  static double presentationTime();
  // What `view` shows at `time`: its model value moved by the animations running on it.
  static double presentationAlpha(const View& view, double time);
  static Rect presentationFrame(const View& view, double time);
  // How far (0 to 1) `curve` has brought a change at `fraction` (0 to 1) of its duration.
  static double curveProgress(Curve curve, double fraction);

  // Presentation-only slides, which change no model value:
  // - `view` shows moved by an offset that runs from `from` down to nothing over `duration` (a
  //   screen presented with animation rising into place);
  static void slideIn(const std::shared_ptr<View>& view, Size from, double duration);
  // - `view`, about to leave its superview, keeps showing over it from where it shows now, moved
  //   by an offset that runs from nothing to `to` over `duration` (a dismissed screen going down).
  //   It shows while it has no superview, above the superview's subviews.
  static void slideAway(const std::shared_ptr<View>& view, Size to, double duration);
  // The views that slide away over `superview` at `time`.
  static std::vector<Departure> departures(const View& superview, double time);
  // Ends the slide of `view` at once: a screen that leaves or comes back without animation shows
  // where its model puts it from now on, and no longer over a superview it slid away from.
  static void endSlide(const View& view);
  // Whether `view` is still rising into place in the picture of presentationTime().
  static bool isSlidingIn(const View& view);
  // Where the views that slide over `superview` show at `time`, in its coordinates: its subviews
  // rising into place and the views sliding away from it.
  static std::vector<Rect> slidingFrames(const View& superview, double time);

  // A view whose picture follows the clock (a turning spinner): marked for display at each turn
  // whose time lies in another step of `step` seconds than the last mark's, until stopped.
  static void startTicking(const std::shared_ptr<View>& view, double step);
  static void stopTicking(const View& view);
};

}  // namespace platform::ui
