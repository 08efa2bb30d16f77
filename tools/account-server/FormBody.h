#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvek::server {

// An application/x-www-form-urlencoded body, kept in the order the client wrote it: the
// signature covers exactly the parameters that stand before "sign", so order matters.
class FormBody {
 public:
  using Pair = std::pair<std::string, std::string>;

  FormBody() = default;
  explicit FormBody(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

  static FormBody parse(std::string_view body);

  const std::vector<Pair>& pairs() const { return pairs_; }
  // The first value stored under `key` (case matters), or nothing.
  std::optional<std::string> find(std::string_view key) const;
  // The first value under `key`, or the empty string when there is none.
  std::string value(std::string_view key) const;
  bool has(std::string_view key) const { return find(key).has_value(); }

 private:
  std::vector<Pair> pairs_;
};

}  // namespace orvek::server
