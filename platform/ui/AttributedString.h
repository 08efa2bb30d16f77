#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace platform::ui {

// A span of text. Locations and lengths count UTF-16 code units, as the screens' ranges do.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  bool operator==(const TextRange&) const = default;
};

// Text with runs of attributes. Later runs override earlier ones where they overlap.
class AttributedString {
 public:
  struct Run {
    TextRange range;
    std::optional<Color> foregroundColor;
    std::optional<Font> font;
    bool operator==(const Run&) const = default;
  };

  AttributedString() = default;
  explicit AttributedString(std::string text, std::optional<Color> foregroundColor = {},
                            std::optional<Font> font = {});

  const std::string& string() const { return text_; }
  // In UTF-16 code units.
  std::size_t length() const;
  // The UTF-16 range of the last code point, as this text counts them (a broken sequence counts
  // as the one its first byte announces); nothing for empty text.
  std::optional<TextRange> lastCodePoint() const;
  const std::vector<Run>& runs() const { return runs_; }

  // A range reaching past the end is cut to the text (and logged: it is a fault of the caller).
  void addForegroundColor(const Color& color, TextRange range);
  void addFont(const Font& font, TextRange range);

  // The attribute in force at a UTF-16 index, or nothing.
  std::optional<Color> foregroundColorAt(std::size_t index) const;
  std::optional<Font> fontAt(std::size_t index) const;
  // The text of a range, as UTF-8.
  std::string substring(TextRange range) const;

  bool operator==(const AttributedString&) const = default;
  // The text followed by its runs: "*Mật khẩu [0,1 FF0000] [1,8 E5C708]".
  std::string describe() const;

 private:
  TextRange clamp(TextRange range) const;

  std::string text_;
  std::vector<Run> runs_;
};

}  // namespace platform::ui
