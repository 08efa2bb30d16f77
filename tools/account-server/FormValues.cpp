/*
 * Reads a form value as a signed 64-bit integer. Leading spaces and one plus sign are skipped, and
 * reading stops at the first character that is not a digit.
 */
#include "tools/account-server/FormValues.h"

#include <charconv>

namespace orvek::server {

std::int64_t FormValues::integer(std::string_view text, std::int64_t fallback) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    return fallback;
  }
  text.remove_prefix(start);
  // std::from_chars accepts a minus sign but not a plus sign, so the plus is removed here; for
  // example, " +7" reads as 7.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : fallback;
}

}  // namespace orvek::server
