/*
 * Thin wrappers over the platform's Crypto and PercentEncoding helpers for hashing, form encoding,
 * random letters and Base64. base64Encode prepends the random letters from getRandomCharAsNString,
 * and checkNULLString is built on setDefaultIfNull, so both treat absent values alike.
 */
#include "Utility/StringHelper.h"

#include "platform/foundation/Crypto.h"
#include "platform/foundation/PercentEncoding.h"

namespace orvek {

namespace {

// The prefix length, so base64Encode output is always five characters longer than plain Base64.
constexpr std::size_t kRandomPrefixLength = 5;

}  // namespace

std::string StringHelper::md5(std::string_view text) {
  return platform::Crypto::md5Hex(text);
}

std::string StringHelper::urlEncode(std::string_view text) {
  return platform::PercentEncoding::formEncode(text);
}

std::string StringHelper::getRandomCharAsNString() {
  return platform::Crypto::randomLowercase(kRandomPrefixLength);
}

std::string StringHelper::base64Encode(std::string_view text) {
  return getRandomCharAsNString() + platform::Crypto::base64Encode(text);
}

std::string StringHelper::setDefaultIfNull(const platform::Value& text) {
  return text.isAbsent() ? std::string() : text.description();
}

bool StringHelper::checkNULLString(const platform::Value& text) {
  return setDefaultIfNull(text).empty();
}

}  // namespace orvek
