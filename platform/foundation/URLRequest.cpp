/*
 * Checks and stores a request's header fields and percent-encodes URL text. setValue refuses a bad
 * name or value before it touches the list, so a refused call leaves earlier headers as they were;
 * lookups use the same case-insensitive comparison.
 */
#include "platform/foundation/URLRequest.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/AsciiText.h"
#include "platform/foundation/Log.h"

namespace platform {

namespace {

// RFC 9110 token characters.
bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    return true;
  }
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isValidFieldName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), isTokenChar);
}

bool isValidFieldValue(std::string_view value) {
  // The length 3 keeps the zero byte in the set; without it the literal would end at that byte and
  // only CR and LF would be checked.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool mayStandInURL(unsigned char c) {
  // This range takes out controls, space, DEL and every byte of a multi-byte UTF-8 character.
  if (c <= 0x20 || c >= 0x7f) {
    return false;
  }
  return std::string_view("<>\"{}|\\^`").find(static_cast<char>(c)) == std::string_view::npos;
}

}  // namespace

void URLRequest::setTimeoutInterval(double seconds) {
  // Zero, negatives and NaN fail this test, so setTimeoutInterval(0) gives 60.
  timeout_ = seconds > 0 ? seconds : kDefaultTimeoutInterval;
}

bool URLRequest::setValue(std::string value, std::string_view forHTTPHeaderField) {
  if (!isValidFieldName(forHTTPHeaderField) || !isValidFieldValue(value)) {
    // The value is not logged: headers may carry credentials.
    Log::write("URLRequest: refused a malformed header field");
    return false;
  }
  // Setting "content-type" after "Content-Type" replaces the value but keeps the first spelling of
  // the name.
  for (auto& [name, existing] : headers_) {
    if (AsciiText::equalsIgnoringCase(name, forHTTPHeaderField)) {
      existing = std::move(value);
      return true;
    }
  }
  headers_.emplace_back(std::string(forHTTPHeaderField), std::move(value));
  return true;
}

std::optional<std::string> URLRequest::valueForHTTPHeaderField(std::string_view field) const {
  for (const auto& [name, value] : headers_) {
    if (AsciiText::equalsIgnoringCase(name, field)) {
      return value;
    }
  }
  return std::nullopt;
}

std::string URLRequest::percentEncodeDisallowed(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (mayStandInURL(byte)) {
      out.push_back(c);
      continue;
    }
    char escape[4];
    // A space (0x20) becomes "%20"; the buffer also holds the terminating zero, which is not
    // appended.
    std::snprintf(escape, sizeof escape, "%%%02X", byte);
    out.append(escape, 3);
  }
  return out;
}

}  // namespace platform
