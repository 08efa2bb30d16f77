#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace orvek {

// Filling dictionaries that go into payloads and requests, where a key must always be present.
class DictionaryHelper {
 public:
  // Stores checkNULL(value) under `key`, replacing what was there.
  static void setCustomObject(platform::Dictionary& dict, platform::Value value, std::string key);
  // "" for a missing value; any other value, the null placeholder included, unchanged.
  static platform::Value checkNULL(platform::Value value);
};

}  // namespace orvek
