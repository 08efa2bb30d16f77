/*
 * Converts text to and from the application/x-www-form-urlencoded form and splits a form body into
 * decoded name and value pairs. formEncode escapes byte by byte. formDecode undoes that and leaves
 * any malformed escape as it stands. formFields cuts the text at "&" and "=" and passes each part
 * through formDecode.
 */
#include "platform/foundation/PercentEncoding.h"

#include <algorithm>

namespace platform {

namespace {

bool staysAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == '~';
}

}  // namespace

std::string PercentEncoding::formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // In the worst case every byte becomes three characters, so one reservation covers the whole
  // output.
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (staysAsIs(c)) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      // The byte is unsigned, so the shift gives its high nibble: byte 0xE9 becomes "%", "E", "9".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

std::optional<int> PercentEncoding::hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return std::nullopt;
}

std::string PercentEncoding::formDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
      continue;
    }
    // Both digits must exist: for "%41" (size 3) at i = 0, 2 < 3 holds. For a trailing "%4" it
    // does not, and the "%" is copied as is.
    if (c == '%' && i + 2 < text.size()) {
      const auto high = hexDigit(text[i + 1]);
      const auto low = hexDigit(text[i + 2]);
      if (high && low) {
        out.push_back(static_cast<char>(*high * 16 + *low));
        // Together with the loop's ++i, this moves past both digits.
        i += 2;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

std::vector<PercentEncoding::Field> PercentEncoding::formFields(std::string_view text) {
  std::vector<Field> fields;
  std::size_t start = 0;
  // The "<=" lets the last field be read, whether it follows the final "&" or is the whole text.
  // For "a=1&", the field at start 4 is empty and skipped, and start = 5 ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('&', start), text.size());
    const std::string_view field = text.substr(start, end - start);
    if (!field.empty()) {
      const std::size_t equals = field.find('=');
      // With no "=", equals is npos, so the whole field becomes the name.
      fields.emplace_back(
          formDecode(field.substr(0, equals)),
          equals == std::string_view::npos ? std::string() : formDecode(field.substr(equals + 1)));
    }
    start = end + 1;
  }
  return fields;
}

}  // namespace platform
