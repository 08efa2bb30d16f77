#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/TextView.h"

namespace platform::ui {

// A multi-line text that shows a prompt, in its own colour, while its text is empty (editing or
// not, as a person expects of a form's description box). The typed text keeps the text colour.
class PlaceholderTextView : public TextView {
 public:
  explicit PlaceholderTextView(Rect frame = {}) : TextView(frame) {}

  std::string className() const override { return "PlaceholderTextView"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
  }
  // Light grey unless set.
  Color placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(const Color& color) {
    placeholderColor_ = color;
    setNeedsDisplay();
  }

  // Whether the prompt shows now: the text is empty and there is a prompt.
  bool isShowingPlaceholder() const { return text().empty() && !placeholder_.empty(); }
  // What a person reads in the box: the text, or the prompt while it shows.
  const std::string& displayedText() const;
  // The colour of what a person reads: the placeholder colour while the prompt shows.
  Color displayedTextColor() const;

  std::string describe() const override;
  // "placeholder", "placeholderColor", then the text view's keys.
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  std::string placeholder_;
  Color placeholderColor_ = Color::lightGray();
};

}  // namespace platform::ui
