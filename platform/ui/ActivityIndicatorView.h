#pragma once

#include <optional>

#include "platform/ui/View.h"

namespace platform::ui {

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// A spinner. With hidesWhenStopped (the default) it hides itself while stopped, so a new one is
// hidden until it starts. While it runs on a window it turns, a spoke a step, a turn a second: a
// picture that shows animations draws the step of the clock's moment, a still picture the first.
class ActivityIndicatorView : public View {
 public:
  explicit ActivityIndicatorView(Rect frame = {});
  explicit ActivityIndicatorView(ActivityIndicatorViewStyle style);

  std::string className() const override { return "ActivityIndicatorView"; }
  bool draw(Painter& painter, const Rect& bounds) const override;
  void didMoveToWindow() override;

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);
  ActivityIndicatorViewStyle style() const { return style_; }
  void setStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    setNeedsDisplay();
  }
  std::optional<Color> color() const { return color_; }
  void setColor(std::optional<Color> color) {
    color_ = color;
    setNeedsDisplay();
  }

  // The time the head spoke takes to move on by one.
  static constexpr double kStepSeconds = 1.0 / 12;

  std::string describe() const override;
  // "animating", "hidesWhenStopped", "style", "color".
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  // Marked at each step while it runs on a window, so that a kept picture turns it.
  void followClock();

  bool animating_ = false;
  bool hidesWhenStopped_ = true;
  ActivityIndicatorViewStyle style_ = ActivityIndicatorViewStyle::White;
  std::optional<Color> color_;
};

}  // namespace platform::ui
