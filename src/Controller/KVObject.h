#pragma once

#include <string>

namespace orvek {

// One request parameter: a key and its text value, fixed when the pair is made.
class KVObject {
 public:
  // A value that already stands in its form-encoded shape is written to the wire unchanged;
  // every other value is form-encoded when the body is built.
  KVObject(std::string key, std::string value, bool valueIsFormEncoded = false);

  static KVObject newWithKey(std::string key, std::string value);

  const std::string& key() const { return key_; }
  const std::string& value() const { return value_; }
  bool valueIsFormEncoded() const { return valueIsFormEncoded_; }

 private:
  std::string key_;
  std::string value_;
  bool valueIsFormEncoded_;
};

}  // namespace orvek
