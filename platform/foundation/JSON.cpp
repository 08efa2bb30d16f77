/*
 * Converts JSON text to the kit's Value tree and back, with nlohmann::json in between. parse()
 * first counts brackets over the raw text to refuse deep nesting, then lets the library parse
 * without exceptions, and only then recurses through fromJson(). serialize() recurses through
 * toJson() and dumps the result compactly.
 */
#include "platform/foundation/JSON.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/foundation/Crypto.h"

namespace platform {

namespace {

using nlohmann::json;

// Replies nested deeper than this are refused: turning one into a Value, and destroying it,
// recurses once per level, and a hostile reply must not be able to exhaust the stack.
constexpr int kMaxDepth = 512;

// Counts open brackets outside string literals in one pass, with no real parsing. Inside a string
// a backslash skips the next character, so an escaped quote does not end the string. With
// kMaxDepth 512, a run of 513 '[' returns true at the 513th, while brackets inside "..." are never
// counted.
bool nestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) {
        return true;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

Value fromJson(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return Null{};
    case json::value_t::boolean:
      return j.get<bool>();
    case json::value_t::number_integer:
      return Value(static_cast<long long>(j.get<std::int64_t>()));
    // Values above INT64_MAX cannot fit the signed integer Value, so they become a double:
    // 18446744073709551615 comes out as about 1.8447e19 and loses its low digits.
    case json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<double>(u);
      }
      return Value(static_cast<long long>(u));
    }
    case json::value_t::number_float:
      return j.get<double>();
    case json::value_t::string:
      return j.get<std::string>();
    case json::value_t::array: {
      List list;
      list.reserve(j.size());
      for (const auto& item : j) {
        list.push_back(fromJson(item));
      }
      return list;
    }
    case json::value_t::object: {
      Dictionary dict;
      for (const auto& [key, item] : j.items()) {
        dict.insert_or_assign(key, fromJson(item));
      }
      return dict;
    }
    // Any kind not handled above, such as the library's discarded or binary values, reads as Null.
    default:
      return Null{};
  }
}

// Kinds that JSON has no form for (nil and opaque objects) become null, as does any kind not
// covered by the cases.
json toJson(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
    case Value::Kind::Object:
      return nullptr;
    case Value::Kind::Boolean:
      return v.boolValue();
    case Value::Kind::Integer:
      return v.integerValue();
    case Value::Kind::Real:
      return v.doubleValue();
    case Value::Kind::String:
      return *v.string();
    case Value::Kind::URL:
      return v.url()->absoluteString;
    case Value::Kind::Data:
      return Crypto::base64Encode(v.data()->bytes);
    case Value::Kind::List: {
      json out = json::array();
      for (const Value& item : *v.list()) {
        out.push_back(toJson(item));
      }
      return out;
    }
    case Value::Kind::Dictionary: {
      json out = json::object();
      for (const auto& [key, item] : *v.dictionary()) {
        out[key] = toJson(item);
      }
      return out;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<Value> JSON::parse(std::string_view text) {
  if (nestsTooDeep(text)) {
    return std::nullopt;
  }
  // The library reports broken text as a discarded value rather than throwing. nestsTooDeep ran
  // first, so the recursive parser never meets deep input.
  json j = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !(j.is_object() || j.is_array())) {
    return std::nullopt;
  }
  return fromJson(j);
}

std::string JSON::serialize(const Value& value) {
  // Invalid UTF-8 is replaced rather than thrown on: the kit never lets a reply crash the game.
  return toJson(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace platform
