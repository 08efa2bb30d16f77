#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"

namespace platform {

namespace {

using nlohmann::json;

// JSON has no data or URL, so those are written as one-member objects whose key names the kind:
// {"$data": "<Base64>"} and {"$url": "<text>"}. A stored dictionary that itself has a single key
// starting with "$" is wrapped as {"$dict": {...}}, so every value reads back as what was stored.
constexpr std::string_view kDataTag = "$data";
constexpr std::string_view kURLTag = "$url";
constexpr std::string_view kDictionaryTag = "$dict";

// Owner-only: the file says which account the player uses, and an older version's file held the
// player's secrets.
constexpr auto kFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

bool looksTagged(const json& object) {
  return object.size() == 1 && object.begin().key().starts_with('$');
}

json tagged(std::string_view tag, json inner) {
  json out = json::object();
  out[std::string(tag)] = std::move(inner);
  return out;
}

// The stored form of a value; nothing when the value (or something inside it) cannot be stored.
std::optional<json> encode(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Object:
      return std::nullopt;
    case Value::Kind::Null:
      return json(nullptr);
    case Value::Kind::Boolean:
      return json(value.boolValue());
    case Value::Kind::Integer:
      return json(value.integerValue());
    case Value::Kind::Real: {
      // JSON has no NaN or infinity; writing one would read back as null.
      const double real = value.doubleValue();
      return std::isfinite(real) ? std::optional<json>(json(real)) : std::nullopt;
    }
    case Value::Kind::String:
      return json(*value.string());
    case Value::Kind::Data:
      return tagged(kDataTag, Crypto::base64Encode(value.data()->bytes));
    case Value::Kind::URL:
      return tagged(kURLTag, value.url()->absoluteString);
    case Value::Kind::List: {
      json out = json::array();
      for (const Value& item : *value.list()) {
        auto encoded = encode(item);
        if (!encoded) {
          return std::nullopt;
        }
        out.push_back(std::move(*encoded));
      }
      return out;
    }
    case Value::Kind::Dictionary: {
      json out = json::object();
      for (const auto& [key, item] : *value.dictionary()) {
        auto encoded = encode(item);
        if (!encoded) {
          return std::nullopt;
        }
        out[key] = std::move(*encoded);
      }
      return looksTagged(out) ? tagged(kDictionaryTag, std::move(out)) : out;
    }
  }
  return std::nullopt;
}

std::optional<Value> decode(const Value& stored);

std::optional<Value> decodeMembers(const Dictionary& members) {
  Dictionary out;
  for (const auto& [key, item] : members) {
    auto decoded = decode(item);
    if (!decoded) {
      return std::nullopt;
    }
    out.emplace_hint(out.end(), key, std::move(*decoded));
  }
  return Value(std::move(out));
}

bool looksTagged(const Dictionary& members) {
  return members.size() == 1 && members.begin()->first.starts_with('$');
}

std::optional<Value> decodeTagged(const Dictionary& members) {
  const auto& [tag, inner] = *members.begin();
  if (tag == kDataTag) {
    const std::string* text = inner.string();
    std::string bytes;
    if (!text || !Crypto::base64Decode(*text, bytes)) {
      return std::nullopt;
    }
    return Value(Data{std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
  }
  if (tag == kURLTag) {
    if (!inner.isString()) {
      return std::nullopt;
    }
    return Value(URL{*inner.string()});
  }
  if (tag == kDictionaryTag) {
    const Dictionary* wrapped = inner.dictionary();
    if (!wrapped) {
      return std::nullopt;
    }
    return decodeMembers(*wrapped);
  }
  // Some other "$" key: a plain dictionary someone wrote by hand.
  return decodeMembers(members);
}

// The file was read by the bounded JSON parse, so the recursion here is bounded too.
std::optional<Value> decode(const Value& stored) {
  if (const List* items = stored.list()) {
    List out;
    out.reserve(items->size());
    for (const Value& item : *items) {
      auto decoded = decode(item);
      if (!decoded) {
        return std::nullopt;
      }
      out.push_back(std::move(*decoded));
    }
    return Value(std::move(out));
  }
  if (const Dictionary* members = stored.dictionary()) {
    return looksTagged(*members) ? decodeTagged(*members) : decodeMembers(*members);
  }
  // Null, booleans, numbers and text are stored as the parse gives them.
  return stored;
}

// JSON text must be UTF-8; a key or string that is not would make the whole file unwritable.
bool isWritable(std::string_view key, const json& encoded) {
  try {
    json probe = json::object();
    probe[std::string(key)] = encoded;
    (void)probe.dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

void logRefused(std::string_view key, std::string_view why) {
  Log::write("UserDefaults: refused the value for key \"" + Log::outside(key) +
             "\": " + std::string(why));
}

}  // namespace

UserDefaults::UserDefaults()
    : file_({
          .name = "UserDefaults",
          .location = [] { return Environment::dataDirectory() / "UserDefaults.json"; },
          .inspect = {},
          // The data folder also holds the secrets and the device identifiers.
          .makeFolder =
              [](const std::filesystem::path& folder) {
                return AtomicFile::createFolder(folder, std::filesystem::perms::owner_all);
              },
          .permissions = kFilePermissions,
          .decode = decode,
          .encode = [](const Value& value) { return *encode(value); },  // set() lets in only these
          .finalNewline = true,
      }) {}

UserDefaults& UserDefaults::standard() {
  static UserDefaults instance;
  return instance;
}

Value UserDefaults::objectForKey(std::string_view key) const {
  return file_.get(key);
}

bool UserDefaults::contains(std::string_view key) const {
  return file_.contains(key);
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
  const Value value = objectForKey(key);
  if (value.isString() || value.isNumber()) {
    return value.description();
  }
  return std::nullopt;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
  return objectForKey(key).integerValue();
}

double UserDefaults::doubleForKey(std::string_view key) const {
  return objectForKey(key).doubleValue();
}

bool UserDefaults::boolForKey(std::string_view key) const {
  return objectForKey(key).boolValue();
}

Dictionary UserDefaults::dictionaryRepresentation() const {
  return file_.values();
}

bool UserDefaults::set(std::string_view key, Value value) {
  if (value.isNil()) {
    return remove(key);
  }
  const auto encoded = encode(value);
  if (!encoded) {
    logRefused(key,
               "only strings, numbers, booleans, data, URLs, null, and lists and dictionaries of "
               "them can be stored");
    return false;
  }
  if (!isWritable(key, *encoded)) {
    logRefused(key, "its text is not UTF-8");
    return false;
  }
  return file_.set(key, std::move(value));
}

bool UserDefaults::remove(std::string_view key) {
  return file_.remove(key);
}

bool UserDefaults::synchronize() {
  return file_.synchronize();
}

void UserDefaults::reload() {
  file_.reload();
}

void UserDefaults::resetForTesting() {
  file_.forget();
}

std::filesystem::path UserDefaults::filePath() const {
  return file_.filePath();
}

}  // namespace platform
