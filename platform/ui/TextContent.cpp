#include "platform/ui/TextContent.h"

#include <algorithm>

namespace platform::ui {

std::string TextContent::replacing(const std::string& text, TextRange range,
                                   const std::string& replacement) {
  const AttributedString whole(text);
  const std::size_t total = whole.length();
  const std::size_t location = std::min(range.location, total);
  const std::size_t end = std::min(total, location + std::min(range.length, total - location));
  return whole.substring({0, location}) + replacement + whole.substring({end, total - end});
}

}  // namespace platform::ui
