#include "tools/account-server/FormBody.h"

#include <httplib.h>

namespace orvek::server {

namespace {

std::string decode(std::string_view text) {
  return httplib::detail::decode_url(std::string(text), true);
}

}  // namespace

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
        pairs.emplace_back(decode(field), std::string());
      } else {
        pairs.emplace_back(decode(field.substr(0, equals)), decode(field.substr(equals + 1)));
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
