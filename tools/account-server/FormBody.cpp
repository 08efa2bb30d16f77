#include "tools/account-server/FormBody.h"

#include "platform/foundation/PercentEncoding.h"

namespace orvek::server {

// Decoded by the kit's own form decoding, so that the server reads a body exactly as the kit
// writes it.
FormBody FormBody::parse(std::string_view body) {
  return FormBody(platform::PercentEncoding::formFields(body));
}

std::optional<std::string> FormBody::find(std::string_view key) const {
  for (const auto& [name, value] : pairs_) {
    if (name == key) {
      return value;
    }
  }
  return std::nullopt;
}

std::string FormBody::value(std::string_view key) const {
  return find(key).value_or(std::string());
}

}  // namespace orvek::server
