/*
 * Reads a font from a number, a dictionary or "name size" text, and writes it back as "name size".
 */
#include "platform/ui/Font.h"

#include <cstdio>
#include <cstdlib>

namespace platform::ui {

std::optional<Font> Font::fromValue(const platform::Value& value) {
  if (value.isNumber()) {
    return systemFont(value.doubleValue());
  }
  if (value.isDictionary()) {
    const auto* name = value["name"].string();
    if (!value["size"].isNumber()) {
      return std::nullopt;
    }
    // A name that is not a string falls back to kSystemName; a size that is not a number was
    // refused above.
    return Font(name ? *name : kSystemName, value["size"].doubleValue());
  }
  const auto* text = value.string();
  if (!text) {
    return std::nullopt;
  }
  // Splits at the last space so names may hold spaces: "Body Bold 17" gives name "Body Bold" and
  // size 17; a space at index 0 leaves no name.
  const auto space = text->rfind(' ');
  if (space == std::string::npos || space == 0) {
    return std::nullopt;
  }
  const std::string sizeText = text->substr(space + 1);
  char* end = nullptr;
  const double size = std::strtod(sizeText.c_str(), &end);
  // Trailing characters ("17pt") or a size of zero or less are refused.
  if (end == sizeText.c_str() || *end != '\0' || size <= 0) {
    return std::nullopt;
  }
  return Font(text->substr(0, space), size);
}

std::string Font::describe() const {
  char size[32];
  // %g drops trailing zeros: 17 prints as "17", 12.5 as "12.5".
  std::snprintf(size, sizeof size, "%g", size_);
  return name_ + " " + size;
}

}  // namespace platform::ui
