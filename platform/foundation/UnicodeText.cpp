#include "platform/foundation/UnicodeText.h"

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <limits>

namespace platform {

std::string UnicodeText::uppercase(std::string_view utf8) {
  if (utf8.empty()) {
    return {};
  }
  // ICU measures text in int32_t units. Nothing that long is a name, and mapping it in pieces
  // could split a character, so it is handed back as it came.
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 4)) {
    return std::string(utf8);
  }
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // The root locale: the same mapping for every player, whatever the device's language.
  text.toUpper(icu::Locale::getRoot());
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace platform
