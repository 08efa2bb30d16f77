#include "Controller/SimpleJSonObject.h"

#include <utility>

#include "platform/foundation/JSON.h"

namespace orvek {

void SimpleJSonObject::addKey(std::string key, std::string value) {
  keys_.push_back(std::move(key));
  values_.push_back(std::move(value));
}

std::string SimpleJSonObject::getJSonString() const {
  // Written pair by pair rather than through a dictionary, which would sort the keys and merge
  // repeated ones.
  std::string out = "{";
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (i > 0) {
      out += ',';
    }
    out += platform::JSON::serialize(platform::Value(keys_[i]));
    out += ':';
    out += platform::JSON::serialize(platform::Value(values_[i]));
  }
  out += '}';
  return out;
}

}  // namespace orvek
