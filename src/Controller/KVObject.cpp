/*
 * Makes the key-value pairs of a request; the encoded flag passes through unchanged, and
 * newWithKey always leaves it false.
 */
#include "Controller/KVObject.h"

#include <utility>

namespace orvek {

KVObject::KVObject(std::string key, std::string value, bool valueIsFormEncoded)
    : key_(std::move(key)), value_(std::move(value)), valueIsFormEncoded_(valueIsFormEncoded) {}

KVObject KVObject::newWithKey(std::string key, std::string value) {
  return KVObject(std::move(key), std::move(value));
}

}  // namespace orvek
