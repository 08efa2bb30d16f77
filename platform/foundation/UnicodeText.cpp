#include "platform/foundation/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <limits>
#include <memory>

namespace platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The character that starts at `at`: how many bytes it takes, or, when it is ill-formed, how many
// bytes make its ill-formed part (the longest start of a character that cannot go on, at least
// the one stray byte).
struct Sequence {
  std::size_t length = 1;
  bool wellFormed = true;
};

Sequence sequenceAt(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    return {1, true};
  }
  std::size_t length = 0;
  // The range the second byte must fall in; the later ones are always 80..BF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
  } else {
    return {1, false};
  }
  std::size_t matched = 1;
  while (matched < length && at + matched < bytes.size()) {
    const unsigned char next = byte(at + matched);
    const bool fits = matched == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
    if (!fits) {
      break;
    }
    ++matched;
  }
  return {matched, matched == length};
}

}  // namespace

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

bool UnicodeText::isValidUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const Sequence sequence = sequenceAt(bytes, at);
    if (!sequence.wellFormed) {
      return false;
    }
    at += sequence.length;
  }
  return true;
}

std::string UnicodeText::validUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t copied = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const Sequence sequence = sequenceAt(bytes, at);
    if (!sequence.wellFormed) {
      out.append(bytes.substr(copied, at - copied));
      out.append(kReplacement);
      copied = at + sequence.length;
    }
    at += sequence.length;
  }
  out.append(bytes.substr(copied));
  return out;
}

std::vector<std::size_t> UnicodeText::graphemeClusterBoundaries(std::string_view utf8) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::vector<std::size_t> boundaries{0};
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !breaks) {
    // Without ICU's rules, code points are the nearest thing to characters.
    for (int32_t at = 0; at < text.length();) {
      at = text.moveIndex32(at, 1);
      boundaries.push_back(static_cast<std::size_t>(at));
    }
    return boundaries;
  }
  breaks->setText(text);
  for (int32_t at = breaks->next(); at != icu::BreakIterator::DONE; at = breaks->next()) {
    boundaries.push_back(static_cast<std::size_t>(at));
  }
  return boundaries;
}

}  // namespace platform
