#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace platform::ui {

// What the views that show text (labels, text fields, text views) do alike: they read the same
// storyboard keys the same way, and a person's edit changes their text by the same rule.
class TextContent {
 public:
  // Applies "text" (a string), "textColor" (a colour as View reads one), "font" and
  // "textAlignment" (0 to 4) through the view's own setters, so that a subclass overriding one
  // hears it; for a view that shows a prompt while empty, "placeholder" (a string) and
  // "placeholderColor" (a colour) too. True when applied, false when the value does not fit the
  // key, nothing for any other key.
  template <class TextShowingView>
  static std::optional<bool> setProperty(TextShowingView& view, std::string_view key,
                                         const platform::Value& value) {
    if (key == "text") {
      const auto* text = value.string();
      if (text) {
        view.setText(*text);
      }
      return text != nullptr;
    }
    if (key == "textColor") {
      const auto color = colorFrom(value);
      if (color) {
        view.setTextColor(*color);
      }
      return color.has_value();
    }
    if (key == "font") {
      const auto font = Font::fromValue(value);
      if (font) {
        view.setFont(*font);
      }
      return font.has_value();
    }
    if (key == "textAlignment") {
      const int alignment = value.isNumber() ? value.intValue() : -1;
      if (alignment < 0 || alignment > 4) {
        return false;
      }
      view.setTextAlignment(static_cast<TextAlignment>(alignment));
      return true;
    }
    if constexpr (requires { view.setPlaceholder(std::string()); }) {
      return setPlaceholderProperty(view, key, value);
    }
    return std::nullopt;
  }

  // `text` with `range` (UTF-16 units, cut to the text) replaced by `replacement`.
  static std::string replacing(const std::string& text, TextRange range,
                               const std::string& replacement);
  // The UTF-16 range one press of backspace deletes from `text`: the last character a person
  // sees (a grapheme cluster: a flag, a skin-toned or joined emoji, a letter with its marks),
  // however many code points and units it takes; in text that is not well-formed UTF-8, its last
  // code point as AttributedString counts them. Nothing for empty text.
  static std::optional<TextRange> lastCharacterRange(const std::string& text);

 private:
  template <class PromptingView>
  static std::optional<bool> setPlaceholderProperty(PromptingView& view, std::string_view key,
                                                    const platform::Value& value) {
    if (key == "placeholder") {
      const auto* text = value.string();
      if (text) {
        view.setPlaceholder(*text);
      }
      return text != nullptr;
    }
    if (key == "placeholderColor") {
      const auto color = colorFrom(value);
      if (color) {
        view.setPlaceholderColor(*color);
      }
      return color.has_value();
    }
    return std::nullopt;
  }

  // A colour as View reads one: a string Color understands.
  static std::optional<Color> colorFrom(const platform::Value& value) {
    const auto* text = value.string();
    return text ? Color::fromString(*text) : std::nullopt;
  }
};

}  // namespace platform::ui
