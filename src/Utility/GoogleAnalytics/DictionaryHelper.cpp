/*
 * Writes values into dictionaries so that a nil value is stored as an empty string and the key is
 * always present.
 */
#include "Utility/GoogleAnalytics/DictionaryHelper.h"

#include <utility>

namespace orvek {

void DictionaryHelper::setCustomObject(platform::Dictionary& dict, platform::Value value,
                                       std::string key) {
  // An existing entry under the key is replaced.
  dict.insert_or_assign(std::move(key), checkNULL(std::move(value)));
}

platform::Value DictionaryHelper::checkNULL(platform::Value value) {
  return value.isNil() ? platform::Value("") : value;
}

}  // namespace orvek
