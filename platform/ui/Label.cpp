#include "platform/ui/Label.h"

namespace platform::ui {

Label::Label(Rect frame) : View(frame) {
  setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
  text_ = std::move(text);
  attributedText_.reset();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  attributedText_ = std::move(text);
  text_ = attributedText_ ? attributedText_->string() : std::string();
}

std::string Label::describe() const {
  std::string line = View::describe() + " text=\"" + text_ + "\"";
  if (attributedText_ && !attributedText_->runs().empty()) {
    line += " attributed=\"" + attributedText_->describe() + "\"";
  }
  return line;
}

bool Label::setProperty(std::string_view key, const platform::Value& value) {
  if (key == "text") {
    const auto* text = value.string();
    if (text) {
      setText(*text);
    }
    return text != nullptr;
  }
  if (key == "textColor") {
    const auto color = colorFromValue(value);
    if (color) {
      setTextColor(*color);
    }
    return color.has_value();
  }
  if (key == "font") {
    const auto font = Font::fromValue(value);
    if (font) {
      setFont(*font);
    }
    return font.has_value();
  }
  if (key == "textAlignment" && value.isNumber()) {
    const auto alignment = value.intValue();
    if (alignment < 0 || alignment > 4) {
      return false;
    }
    setTextAlignment(static_cast<TextAlignment>(alignment));
    return true;
  }
  if (key == "numberOfLines" && value.isNumber()) {
    setNumberOfLines(value.intValue());
    return true;
  }
  return View::setProperty(key, value);
}

}  // namespace platform::ui
