#pragma once

#include <string>
#include <vector>

namespace orvek {

// Writes a flat JSON object whose values are all strings, keeping the pairs in the order they
// were added (repeated keys included). The device information sent with every login is one.
class SimpleJSonObject {
 public:
  void addKey(std::string key, std::string value);

  // "{"k":"v",...}" with no spaces; "{}" when empty. Strings are escaped as JSON requires.
  std::string getJSonString() const;

  const std::vector<std::string>& keys() const { return keys_; }
  const std::vector<std::string>& values() const { return values_; }

 private:
  std::vector<std::string> keys_;
  std::vector<std::string> values_;
};

}  // namespace orvek
