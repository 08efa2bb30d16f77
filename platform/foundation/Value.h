#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The placeholder that stands for "no value" inside lists and dictionaries (JSON null).
struct Null {
  bool operator==(const Null&) const = default;
};

// A URL kept as its text; parsing is left to whoever needs the parts.
struct URL {
  std::string absoluteString;
  bool operator==(const URL&) const = default;
};

// Raw bytes (receipts, plist data values).
struct Data {
  std::vector<std::uint8_t> bytes;
  bool operator==(const Data&) const = default;
};

// Base of the platform objects that travel inside payloads (the application, an image, the
// annotation of a URL opening). Compared by identity.
class Object {
 public:
  virtual ~Object() = default;
  virtual std::string describe() const { return "<object>"; }
};

// One dynamically typed value: what replies, bus payloads, property lists and user defaults hold.
// A default-constructed Value is nil: the answer for a key that is missing. Nil is not Null
// (a placeholder that is present) and neither is the empty string.
//
// Copying, comparing and destroying recurse once per level of nesting; values made from outside
// text come through JSON::parse, whose depth bound keeps that recursion within the stack.
class Value {
 public:
  using List = std::vector<Value>;
  using Dictionary = std::map<std::string, Value, std::less<>>;

  enum class Kind {
    Nil,
    Null,
    Boolean,
    Integer,
    Real,
    String,
    Data,
    URL,
    List,
    Dictionary,
    Object
  };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(Null) : storage_(Null{}) {}
  Value(bool b) : storage_(b) {}
  Value(int i) : storage_(static_cast<std::int64_t>(i)) {}
  Value(long i) : storage_(static_cast<std::int64_t>(i)) {}
  Value(long long i) : storage_(static_cast<std::int64_t>(i)) {}
  Value(unsigned i) : storage_(static_cast<std::int64_t>(i)) {}
  // Counts and sizes; beyond the signed range a real number keeps the magnitude.
  Value(unsigned long i);
  Value(unsigned long long i);
  Value(double d) : storage_(d) {}
  // A null C string is nil, not a crash.
  Value(const char* s) {
    if (s) {
      storage_ = std::string(s);
    }
  }
  Value(std::string s) : storage_(std::move(s)) {}
  Value(std::string_view s) : storage_(std::string(s)) {}
  Value(platform::Data d) : storage_(std::move(d)) {}
  Value(platform::URL u) : storage_(std::move(u)) {}
  Value(List l) : storage_(std::move(l)) {}
  Value(Dictionary d) : storage_(std::move(d)) {}
  Value(std::shared_ptr<Object> o);
  template <std::derived_from<Object> T>
  Value(std::shared_ptr<T> o) : Value(std::static_pointer_cast<Object>(std::move(o))) {}

  Kind kind() const { return static_cast<Kind>(storage_.index()); }
  bool isNil() const { return kind() == Kind::Nil; }
  bool isNull() const { return kind() == Kind::Null; }
  // Nil or the Null placeholder: both count as "absent" where a value is optional.
  bool isAbsent() const { return isNil() || isNull(); }
  bool isString() const { return kind() == Kind::String; }
  bool isNumber() const;
  bool isList() const { return kind() == Kind::List; }
  bool isDictionary() const { return kind() == Kind::Dictionary; }

  // Typed views; nullptr when the value is of another kind.
  const std::string* string() const { return std::get_if<std::string>(&storage_); }
  const List* list() const { return std::get_if<List>(&storage_); }
  const Dictionary* dictionary() const { return std::get_if<Dictionary>(&storage_); }
  Dictionary* dictionary() { return std::get_if<Dictionary>(&storage_); }
  List* list() { return std::get_if<List>(&storage_); }
  const platform::Data* data() const { return std::get_if<platform::Data>(&storage_); }
  const platform::URL* url() const { return std::get_if<platform::URL>(&storage_); }
  std::shared_ptr<Object> object() const;
  template <class T>
  std::shared_ptr<T> objectAs() const {
    return std::dynamic_pointer_cast<T>(object());
  }

  // Dictionary lookup; nil when this is not a dictionary or the key is missing.
  const Value& operator[](std::string_view key) const;
  bool contains(std::string_view key) const;

  // Conversions with the platform's number-reading rules:
  // integerValue: text is read after leading white space as an optional sign and leading digits
  //   ("12.7" gives 12, "abc" gives 0); a real number is truncated; nil and Null give 0.
  // boolValue: text is YES when, after leading white space, an optional sign and leading zeros, it
  //   starts with y, Y, t, T or a digit 1-9; a number is YES when non-zero.
  // intValue: integerValue held at the limits of 32 bits, so that a huge count never reads as a
  //   small or negative one.
  // doubleValue: a number, or the text of one; anything unreadable gives 0.
  std::int64_t integerValue() const;
  std::int32_t intValue() const;
  bool boolValue() const;
  double doubleValue() const;

  // The value printed as "%@" would print it: a string as it is, a number in decimal, nil as
  // "(null)", Null as "<null>".
  std::string description() const;

  // The text of a string value, or "" for anything else (the replies' "null means empty" rule).
  std::string textOrEmpty() const;

  bool operator==(const Value& other) const;

 private:
  std::variant<std::monostate, Null, bool, std::int64_t, double, std::string, platform::Data,
               platform::URL, List, Dictionary, std::shared_ptr<Object>>
      storage_;
};

using List = Value::List;
using Dictionary = Value::Dictionary;

// Reads a whole number from text with the platform's rules (see Value::integerValue).
std::int64_t integerFromText(std::string_view text);
// Reads a number from text with the platform's rules (see Value::doubleValue).
double doubleFromText(std::string_view text);
// Reads a boolean from text with the platform's rules (see Value::boolValue).
bool boolFromText(std::string_view text);

}  // namespace platform
