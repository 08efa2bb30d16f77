#pragma once

#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace platform::ui {

enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

// Read-only text. Takes no touches unless interaction is turned on (as a tappable label does).
class Label : public View {
 public:
  explicit Label(Rect frame = {});

  std::string className() const override { return "Label"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  const std::string& text() const { return text_; }
  // Replaces any attributed text.
  void setText(std::string text);
  Color textColor() const { return textColor_; }
  void setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
  }
  Font font() const { return font_; }
  void setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
  }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
  }
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines) {
    numberOfLines_ = lines;
    setNeedsDisplay();
  }

  // Set: the text becomes its string. Reading gives what was set, or nothing after setText.
  const std::optional<AttributedString>& attributedText() const { return attributedText_; }
  void setAttributedText(std::optional<AttributedString> text);

  std::string describe() const override;
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  std::string text_;
  std::optional<AttributedString> attributedText_;
  Color textColor_ = Color::black();
  Font font_ = Font::systemFont(17);
  TextAlignment alignment_ = TextAlignment::Natural;
  int numberOfLines_ = 1;
};

}  // namespace platform::ui
