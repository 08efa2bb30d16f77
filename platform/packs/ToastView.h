#pragma once

#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace platform::ui {

// The box a toast shows: an opaque white rounded box with dark text, sized to its text and
// centred on the view it was shown on. It takes no touches, so the screen below stays usable.
class ToastView : public View {
 public:
  // How far the box keeps from the edges of the view it is shown on.
  static constexpr double kMargin = 20;
  static constexpr double kPadding = 12;

  explicit ToastView(std::string text);

  std::string className() const override { return "ToastView"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  const std::string& text() const { return text_; }
  Color textColor() const { return textColor_; }
  Font font() const { return font_; }

  // Sizes the box to its text and centres it in `bounds` (the host's bounds).
  void placeIn(const Rect& bounds);

  // The run-loop timer that removes this toast; Toast cancels it when a newer toast replaces it.
  RunLoop::TimerId removalTimer() const { return removalTimer_; }
  void setRemovalTimer(RunLoop::TimerId timer) { removalTimer_ = timer; }

  std::string describe() const override;

 private:
  std::string text_;
  Color textColor_ = Color::black();
  Font font_ = Font::systemFont(15);
  RunLoop::TimerId removalTimer_ = 0;
};

}  // namespace platform::ui
