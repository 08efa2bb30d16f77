// The HTML text reader takes pages from any web server: no bytes may crash it, and what it hands a
// web view is valid UTF-8 with no control character but its own line breaks, no longer than three
// bytes for each byte read (one broken byte becomes one three-byte replacement mark at most).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/foundation/UnicodeText.h"
#include "platform/ui/HTMLText.h"

namespace {

bool holdsControl(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    const bool wide =
        c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
    if ((c < 0x20 && c != '\n') || c == 0x7F || wide) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string text = platform::ui::HTMLText::plainText(input);
  if (!platform::UnicodeText::isValidUtf8(text) || holdsControl(text) ||
      text.size() > 3 * input.size()) {
    std::abort();
  }
  return 0;
}
