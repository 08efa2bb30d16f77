#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

class View;

// Block animations on the run loop's clock. Nothing moves on screen: the model value changes at
// once, inside the animations block, and the animation only decides when the completion runs.
// - The completion runs on the main queue once `delay + duration` seconds have passed on
//   RunLoop::main()'s clock, with finished = true.
// - A later animation that changes the same property of the same view supersedes the running
//   one: the superseded animation ends there, and its completion is queued on the main queue with
//   finished = false (it runs at the next turn of the loop, no clock time needs to pass).
// - cancelAnimations(view) ends every animation of a view the same way.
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
  // Forgets every running animation without calling a completion (tests start clean).
  static void reset();

  // Called by View's setters before an animatable property changes value.
  static void propertyWillChange(View& view, std::string_view property);
};

}  // namespace platform::ui
