#include "platform/ui/TextView.h"

#include <algorithm>

namespace platform::ui {

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) {
    return true;
  }
  auto self = selfAs<TextView>();
  if (!self || !canBecomeFirstResponder()) {
    return false;
  }
  if (auto d = delegate(); d && !d->textViewShouldBeginEditing(self)) {
    return false;
  }
  if (!View::becomeFirstResponder()) {
    return false;
  }
  editing_ = true;
  editingDidBegin();
  if (auto d = delegate()) {
    d->textViewDidBeginEditing(self);
  }
  return true;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) {
    return true;
  }
  auto self = selfAs<TextView>();
  if (auto d = delegate(); d && !isForcingResign() && !d->textViewShouldEndEditing(self)) {
    return false;
  }
  View::resignFirstResponder();
  editing_ = false;
  editingDidEnd();
  if (auto d = delegate()) {
    d->textViewDidEndEditing(self);
  }
  return true;
}

bool TextView::typeText(const std::string& text) {
  return replaceText({AttributedString(text_).length(), 0}, text);
}

bool TextView::replaceText(TextRange range, const std::string& replacement) {
  auto self = selfAs<TextView>();
  if (auto d = delegate(); d && !d->textViewShouldChangeTextInRange(self, range, replacement)) {
    return false;
  }
  const AttributedString whole(text_);
  const std::size_t total = whole.length();
  const std::size_t location = std::min(range.location, total);
  const std::size_t end = std::min(total, location + std::min(range.length, total - location));
  text_ = whole.substring({0, location}) + replacement + whole.substring({end, total - end});
  textDidChange();
  if (auto d = delegate()) {
    d->textViewDidChange(self);
  }
  return true;
}

std::string TextView::describe() const {
  std::string line = View::describe() + " text=\"" + text_ + "\"";
  if (!editable_) {
    line += " readOnly";
  }
  if (editing_) {
    line += " editing";
  }
  return line;
}

bool TextView::setProperty(std::string_view key, const platform::Value& value) {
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
  if (key == "editable" && value.isNumber()) {
    setEditable(value.boolValue());
    return true;
  }
  if (key == "textAlignment" && value.isNumber()) {
    const int alignment = value.intValue();
    if (alignment < 0 || alignment > 4) {
      return false;
    }
    setTextAlignment(static_cast<TextAlignment>(alignment));
    return true;
  }
  return View::setProperty(key, value);
}

}  // namespace platform::ui
