/*
 * Implements Value's out-of-line constructors, conversions and printing, and the three text
 * readers those conversions share. Each conversion switches on the variant's kind and hands string
 * values to integerFromText, doubleFromText or boolFromText. All three readers first skip leading
 * white space and then an optional sign. A lookup that misses returns one shared static nil, so
 * operator[] can return a const reference without building a temporary.
 */
#include "platform/foundation/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {

namespace {

// A function-local static, so the reference operator[] returns stays valid for the whole run.
const Value& nilValue() {
  static const Value nil;
  return nil;
}

// The unsigned char cast keeps bytes above 0x7F out of isspace's undefined negative range.
std::size_t skipSpaces(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
    ++i;
  }
  return i;
}

// Whole values below 1e15 print without a point: 3.0 gives "3", while 2.5 goes through %.15g and
// gives "2.5". Under 1e15 every whole double converts to long long exactly.
std::string formatReal(double d) {
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
    return std::to_string(static_cast<long long>(d));
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", d);
  return buffer;
}

}  // namespace

std::int64_t integerFromText(std::string_view text) {
  std::size_t i = skipSpaces(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Clamp instead of wrapping: a huge number in a reply must not turn negative.
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t result = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int digit = text[i] - '0';
    // result * 10 + digit stays within kMax only while result <= (kMax - digit) / 10. With result
    // 922337203685477580, digit 7 just reaches kMax, but digit 8 trips the test and clamps.
    // "-9223372036854775808" therefore ends here as min.
    if (result > (kMax - digit) / 10) {
      return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
    }
    result = result * 10 + digit;
  }
  return negative ? -result : result;
}

double doubleFromText(std::string_view text) {
  std::size_t i = skipSpaces(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Only decimal notation counts: "inf", "nan" and hexadecimal read as unreadable.
  const auto isDigit = [&](std::size_t at) {
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
  };
  // A digit, or a point followed by a digit, must come right after the sign. Text after the number
  // is ignored, because `end` is discarded: "12.5kg" reads 12.5.
  if (!isDigit(i) && !(i < text.size() && text[i] == '.' && isDigit(i + 1))) {
    return 0.0;
  }
  double result = 0.0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), result,
                                            std::chars_format::general);
  (void)end;
  // An out-of-range number such as "1e400" is reported as an error here and reads as 0.0, not as
  // infinity.
  if (error != std::errc()) {
    return 0.0;
  }
  return negative ? -result : result;
}

bool boolFromText(std::string_view text) {
  std::size_t i = skipSpaces(text);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  // Leading zeros are skipped, so "007" reads YES. "0" and "000" reach the end and read NO. "0.5"
  // stops at the point and reads NO.
  while (i < text.size() && text[i] == '0') {
    ++i;
  }
  if (i >= text.size()) {
    return false;
  }
  const char c = text[i];
  return c == 'y' || c == 'Y' || c == 't' || c == 'T' || (c >= '1' && c <= '9');
}

Value::Value(unsigned long i) : Value(static_cast<unsigned long long>(i)) {}

// Above the signed range the value becomes a Real. For example, 2^64 - 1 is stored as about
// 1.8446744073709552e19 and keeps only its magnitude.
Value::Value(unsigned long long i) {
  if (i > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())) {
    storage_ = static_cast<double>(i);
  } else {
    storage_ = static_cast<std::int64_t>(i);
  }
}

// A null pointer leaves the value nil. Because of this, the Object kind always holds a pointer
// that description() can dereference.
Value::Value(std::shared_ptr<Object> o) {
  if (o) {
    storage_ = std::move(o);
  }
}

bool Value::isNumber() const {
  const Kind k = kind();
  return k == Kind::Boolean || k == Kind::Integer || k == Kind::Real;
}

std::shared_ptr<Object> Value::object() const {
  const auto* o = std::get_if<std::shared_ptr<Object>>(&storage_);
  return o ? *o : nullptr;
}

const Value& Value::operator[](std::string_view key) const {
  const Dictionary* d = dictionary();
  if (!d) {
    return nilValue();
  }
  const auto it = d->find(key);
  return it == d->end() ? nilValue() : it->second;
}

bool Value::contains(std::string_view key) const {
  const Dictionary* d = dictionary();
  return d && d->find(key) != d->end();
}

std::int64_t Value::integerValue() const {
  switch (kind()) {
    case Kind::Boolean:
      return std::get<bool>(storage_) ? 1 : 0;
    case Kind::Integer:
      return std::get<std::int64_t>(storage_);
    case Kind::Real: {
      const double d = std::get<double>(storage_);
      if (!std::isfinite(d)) {
        return 0;
      }
      // Clamped at 2^63, where the conversion itself would be undefined.
      if (d >= 0x1p63) {
        return std::numeric_limits<std::int64_t>::max();
      }
      if (d < -0x1p63) {
        return std::numeric_limits<std::int64_t>::min();
      }
      // The cast truncates toward zero: -2.7 gives -2.
      return static_cast<std::int64_t>(d);
    }
    case Kind::String:
      return integerFromText(std::get<std::string>(storage_));
    default:
      return 0;
  }
}

std::int32_t Value::intValue() const {
  using Limits = std::numeric_limits<std::int32_t>;
  // The value is clamped before narrowing: 5e9 gives 2147483647, not a wrapped negative number.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(integerValue(), Limits::min(), Limits::max()));
}

bool Value::boolValue() const {
  switch (kind()) {
    case Kind::Boolean:
      return std::get<bool>(storage_);
    case Kind::Integer:
      return std::get<std::int64_t>(storage_) != 0;
    case Kind::Real:
      return std::get<double>(storage_) != 0.0;
    case Kind::String:
      return boolFromText(std::get<std::string>(storage_));
    default:
      return false;
  }
}

double Value::doubleValue() const {
  switch (kind()) {
    case Kind::Boolean:
      return std::get<bool>(storage_) ? 1.0 : 0.0;
    case Kind::Integer:
      return static_cast<double>(std::get<std::int64_t>(storage_));
    case Kind::Real:
      return std::get<double>(storage_);
    case Kind::String:
      return doubleFromText(std::get<std::string>(storage_));
    default:
      return 0.0;
  }
}

std::string Value::description() const {
  switch (kind()) {
    case Kind::Nil:
      return "(null)";
    case Kind::Null:
      return "<null>";
    case Kind::Boolean:
      // Booleans print as 1 and 0, as a number would.
      return std::get<bool>(storage_) ? "1" : "0";
    case Kind::Integer:
      return std::to_string(std::get<std::int64_t>(storage_));
    case Kind::Real:
      return formatReal(std::get<double>(storage_));
    case Kind::String:
      return std::get<std::string>(storage_);
    case Kind::URL:
      return std::get<platform::URL>(storage_).absoluteString;
    case Kind::Data:
      return "<" + std::to_string(std::get<platform::Data>(storage_).bytes.size()) + " bytes>";
    case Kind::List: {
      std::string out = "(";
      const List& l = std::get<List>(storage_);
      for (std::size_t i = 0; i < l.size(); ++i) {
        out += (i ? ", " : "") + l[i].description();
      }
      return out + ")";
    }
    case Kind::Dictionary: {
      std::string out = "{";
      bool first = true;
      // Keys come out in the map's sorted order, not the order they were inserted.
      for (const auto& [k, v] : std::get<Dictionary>(storage_)) {
        out += (first ? "" : "; ") + k + " = " + v.description();
        first = false;
      }
      return out + "}";
    }
    case Kind::Object:
      return std::get<std::shared_ptr<Object>>(storage_)->describe();
  }
  return "";
}

std::string Value::textOrEmpty() const {
  const std::string* s = string();
  return s ? *s : std::string();
}

// Variant equality needs the same kind first. Integer 1, Real 1.0 and Boolean true all differ, and
// Objects match only when they are the same pointer.
bool Value::operator==(const Value& other) const {
  return storage_ == other.storage_;
}

}  // namespace platform
