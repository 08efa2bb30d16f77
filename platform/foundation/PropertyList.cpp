/*
 * Reads XML or binary property lists into Values with libplist and writes Values back out as XML.
 * parseExplaining first screens the bytes with PropertyListLimits, then toValue walks the libplist
 * tree recursively into a Value. toPlist builds a libplist tree from a Value the same way.
 * libplist nodes and strings are held by unique_ptr deleters, so every early return frees them.
 * read and writeXML add file access through AtomicFile and log failures.
 */
#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListLimits.h"

namespace platform {

namespace {

// Plist dates count from 1 January 2001 UTC; the kit counts from 1970.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Strings libplist hands out are the caller's to free.
struct CFree {
  void operator()(void* memory) const { std::free(memory); }
};
using CString = std::unique_ptr<char, CFree>;

// Takes ownership of a malloc'd string from libplist; a null pointer becomes the empty string.
std::string takeString(char* raw) {
  CString owned(raw);
  return owned ? std::string(owned.get()) : std::string();
}

std::optional<Value> toValue(plist_t node);

std::optional<Value> dictionaryToValue(plist_t node) {
  Dictionary out;
  plist_dict_iter iterator = nullptr;
  plist_dict_new_iter(node, &iterator);
  // The iterator is freed with std::free on every exit, including the early return when a child
  // cannot be read.
  std::unique_ptr<void, CFree> ownedIterator(iterator);
  for (;;) {
    char* rawKey = nullptr;
    plist_t item = nullptr;
    plist_dict_next_item(node, iterator, &rawKey, &item);
    // The key is taken before the end check, so a key handed out on the final call is freed as
    // well.
    std::string key = takeString(rawKey);
    if (!item) {
      break;
    }
    auto value = toValue(item);
    // One unreadable value anywhere inside fails the whole dictionary, and with it the whole
    // parse.
    if (!value) {
      return std::nullopt;
    }
    // If a key repeats, its last value wins.
    out.insert_or_assign(std::move(key), std::move(*value));
  }
  // Made in place: moving a temporary Value into the optional makes g++ 12 at -O3 warn that the
  // variant's inactive members may be used uninitialised.
  return std::optional<Value>(std::in_place, std::move(out));
}

std::optional<Value> arrayToValue(plist_t node) {
  List out;
  const std::uint32_t count = plist_array_get_size(node);
  out.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    auto value = toValue(plist_array_get_item(node, i));
    if (!value) {
      return std::nullopt;
    }
    out.push_back(std::move(*value));
  }
  return std::optional<Value>(std::in_place, std::move(out));
}

std::optional<Value> toValue(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_DICT:
      return dictionaryToValue(node);
    case PLIST_ARRAY:
      return arrayToValue(node);
    case PLIST_STRING: {
      // By pointer and length: the copying accessor asserts that the text holds no NUL.
      std::uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return Value(text ? std::string(text, length) : std::string());
    }
    case PLIST_BOOLEAN: {
      std::uint8_t flag = 0;
      plist_get_bool_val(node, &flag);
      return Value(flag != 0);
    }
    case PLIST_UINT: {
      // This libplist keeps negative integers as their 64-bit two's complement.
      std::uint64_t bits = 0;
      plist_get_uint_val(node, &bits);
      // The cast brings the sign back: a stored 0xFFFFFFFFFFFFFFFF becomes -1.
      return Value(static_cast<long long>(bits));
    }
    case PLIST_UID: {
      std::uint64_t uid = 0;
      plist_get_uid_val(node, &uid);
      // A UID becomes a plain Integer, so writing it back out produces an integer, since toPlist
      // has no UID case.
      return Value(static_cast<long long>(uid));
    }
    case PLIST_REAL: {
      double real = 0;
      plist_get_real_val(node, &real);
      return Value(real);
    }
    case PLIST_DATA: {
      char* raw = nullptr;
      std::uint64_t length = 0;
      plist_get_data_val(node, &raw, &length);
      CString owned(raw);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(owned.get());
      return Value(Data{bytes ? std::vector<std::uint8_t>(bytes, bytes + length)
                              : std::vector<std::uint8_t>()});
    }
    case PLIST_DATE: {
      std::int32_t seconds = 0;
      std::int32_t microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      // The date is shifted to the 1970 epoch. For example, 0 seconds and 500000 microseconds give
      // 978307200.5.
      return Value(kSecondsFrom1970To2001 + seconds + microseconds / 1e6);
    }
    default:
      // Any other node type makes the whole conversion fail.
      return std::nullopt;
  }
}

PlistPtr toPlist(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
    case Value::Kind::Object:
      // These kinds have no plist form. The nullptr travels up through every enclosing container,
      // so the whole conversion fails.
      return nullptr;
    case Value::Kind::Boolean:
      return PlistPtr(plist_new_bool(value.boolValue() ? 1 : 0));
    case Value::Kind::Integer:
      // A negative integer is stored as its two's complement, mirroring the PLIST_UINT reading so
      // that -1 survives a round trip.
      return PlistPtr(plist_new_uint(static_cast<std::uint64_t>(value.integerValue())));
    case Value::Kind::Real:
      return PlistPtr(plist_new_real(value.doubleValue()));
    case Value::Kind::String:
      return PlistPtr(plist_new_string(value.string()->c_str()));
    case Value::Kind::URL:
      return PlistPtr(plist_new_string(value.url()->absoluteString.c_str()));
    case Value::Kind::Data: {
      const auto& bytes = value.data()->bytes;
      return PlistPtr(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case Value::Kind::List: {
      PlistPtr array(plist_new_array());
      for (const Value& item : *value.list()) {
        PlistPtr child = toPlist(item);
        if (!child) {
          return nullptr;
        }
        // The child is released only after its null check, and the array then owns it. If a later
        // child fails, the array is freed together with the children appended so far.
        plist_array_append_item(array.get(), child.release());
      }
      return array;
    }
    case Value::Kind::Dictionary: {
      PlistPtr dict(plist_new_dict());
      for (const auto& [key, item] : *value.dictionary()) {
        PlistPtr child = toPlist(item);
        if (!child) {
          return nullptr;
        }
        plist_dict_set_item(dict.get(), key.c_str(), child.release());
      }
      return dict;
    }
  }
  // Reached only for a kind the switch does not list.
  return nullptr;
}

// The plist in `bytes`, or nothing with `why` saying what is wrong with them.
std::optional<Value> parseExplaining(std::string_view bytes, std::string& why) {
  if (bytes.empty()) {
    why = "the file is empty";
    return std::nullopt;
  }
  // plist_from_memory takes a 32-bit length, so this check keeps the cast below exact.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    why = "the file is too large";
    return std::nullopt;
  }
  // Checked before the library sees anything: some of what it cannot take aborts the process.
  if (auto refusal = PropertyListLimits::check(bytes)) {
    why = std::move(*refusal);
    return std::nullopt;
  }
  plist_t raw = nullptr;
  // The return code is not examined; a failure shows up as a null root.
  plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
  PlistPtr root(raw);
  if (!root) {
    why = "it is not a well-formed XML or binary property list";
    return std::nullopt;
  }
  auto value = toValue(root.get());
  if (!value) {
    // The empty result is still returned below, now with the reason set.
    why = "it holds a kind of value the kit does not read";
  }
  return value;
}

}  // namespace

std::optional<Value> PropertyList::parse(std::string_view bytes) {
  // The reason is dropped, so parse never logs anything.
  std::string ignored;
  return parseExplaining(bytes, ignored);
}

std::optional<Value> PropertyList::read(const std::filesystem::path& path) {
  const AtomicFile::ReadResult file = AtomicFile::read(path);
  // A missing or unreadable file returns nothing without a log line; only contents that fail to
  // parse are logged.
  if (file.status != AtomicFile::ReadStatus::Ok) {
    return std::nullopt;
  }
  std::string why;
  auto value = parseExplaining(file.contents, why);
  if (!value) {
    Log::write("PropertyList: " + Log::outside(path.string()) +
               " is not a readable property list: " + Log::outside(why));
  }
  return value;
}

std::optional<std::string> PropertyList::xml(const Value& value) {
  PlistPtr root = toPlist(value);
  if (!root) {
    return std::nullopt;
  }
  char* raw = nullptr;
  std::uint32_t length = 0;
  // plist_to_xml allocates the text. It is copied using the returned length, then freed with the
  // matching libplist call.
  plist_to_xml(root.get(), &raw, &length);
  if (!raw) {
    return std::nullopt;
  }
  std::string text(raw, length);
  plist_to_xml_free(raw);
  return text;
}

bool PropertyList::writeXML(const Value& value, const std::filesystem::path& path) {
  const auto text = xml(value);
  if (!text) {
    Log::write("PropertyList: refused to write " + Log::outside(path.string()) +
               ": the value holds something a plist cannot");
    return false;
  }
  // Owner read and write, group and others read only.
  constexpr auto kPermissions =
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
      std::filesystem::perms::group_read | std::filesystem::perms::others_read;
  // A result that converts to true means the write failed, and its message goes into the log.
  if (auto failed = AtomicFile::write(path, *text, kPermissions)) {
    Log::write("PropertyList: could not write " + Log::outside(path.string()) + " (" +
               failed.message() + ")");
    return false;
  }
  return true;
}

}  // namespace platform
