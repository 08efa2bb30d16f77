#include "platform/ui/TextContent.h"

#include <algorithm>

#include "platform/foundation/UnicodeText.h"

namespace platform::ui {

std::string TextContent::replacing(const std::string& text, TextRange range,
                                   const std::string& replacement) {
  const AttributedString whole(text);
  const std::size_t total = whole.length();
  const std::size_t location = std::min(range.location, total);
  const std::size_t end = std::min(total, location + std::min(range.length, total - location));
  return whole.substring({0, location}) + replacement + whole.substring({end, total - end});
}

std::optional<TextRange> TextContent::lastCharacterRange(const std::string& text) {
  // A broken sequence (a stored name cut in the middle of a character) is counted one way by the
  // text and another by the character rules, and their range would miss the text: such text
  // loses its last code point as the text counts it, so that backspace still empties it.
  if (!UnicodeText::isValidUtf8(text)) {
    return AttributedString(text).lastCodePoint();
  }
  const auto boundaries = UnicodeText::graphemeClusterBoundaries(text);
  if (boundaries.size() < 2) {
    return std::nullopt;
  }
  const std::size_t start = boundaries[boundaries.size() - 2];
  return TextRange{start, boundaries.back() - start};
}

}  // namespace platform::ui
