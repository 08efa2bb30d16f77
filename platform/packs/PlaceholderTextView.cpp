#include "platform/packs/PlaceholderTextView.h"

namespace platform::ui {

const std::string& PlaceholderTextView::displayedText() const {
  return isShowingPlaceholder() ? placeholder_ : text();
}

Color PlaceholderTextView::displayedTextColor() const {
  return isShowingPlaceholder() ? placeholderColor_ : textColor();
}

std::string PlaceholderTextView::describe() const {
  std::string line = TextView::describe();
  if (isShowingPlaceholder()) {
    line += " placeholder=\"" + placeholder_ + "\"";
  }
  return line;
}

bool PlaceholderTextView::setProperty(std::string_view key, const platform::Value& value) {
  if (key == "placeholder") {
    const auto* text = value.string();
    if (text) {
      setPlaceholder(*text);
    }
    return text != nullptr;
  }
  if (key == "placeholderColor") {
    const auto color = colorFromValue(value);
    if (color) {
      setPlaceholderColor(*color);
    }
    return color.has_value();
  }
  return TextView::setProperty(key, value);
}

}  // namespace platform::ui
