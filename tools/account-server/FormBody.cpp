#include "tools/account-server/FormBody.h"

#include "platform/foundation/PercentEncoding.h"

namespace orvek::server {

// Decoded by the kit's own form decoding, so that the server reads a body exactly as the kit
// writes it.
FormBody FormBody::parse(std::string_view body) {
  std::vector<Pair> pairs;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) {
      end = body.size();
    }
    const std::string_view field = body.substr(start, end - start);
    if (!field.empty()) {
      const std::size_t equals = field.find('=');
      if (equals == std::string_view::npos) {
        pairs.emplace_back(platform::PercentEncoding::formDecode(field), std::string());
      } else {
        pairs.emplace_back(platform::PercentEncoding::formDecode(field.substr(0, equals)),
                           platform::PercentEncoding::formDecode(field.substr(equals + 1)));
      }
    }
    start = end + 1;
  }
  return FormBody(std::move(pairs));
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
