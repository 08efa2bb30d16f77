/*
 * Computes and checks the MD5 request signature. signedText takes the keys that come before "sign"
 * in form order, sorts them by lower-cased key, and joins their values, each followed by "#", with
 * the app key appended. compute hashes that text, and verify compares the result with the sent
 * "sign" in time that does not depend on the content. The receipt value is escaped again before
 * joining so it matches what the client signed.
 */
#include "tools/account-server/RequestSignature.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/AsciiText.h"
#include "platform/foundation/Crypto.h"

namespace orvek::server {

namespace {

constexpr std::string_view kSignKey = "sign";
constexpr std::string_view kReceiptKey = "receiptData";

// The client signs values as it added them; the receipt is the one value it added escaped.
std::string signedValue(const FormBody& form, const std::string& key) {
  const std::string value = form.value(key);
  return key == kReceiptKey ? RequestSignature::escapeReceipt(value) : value;
}

bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  // Compare every byte so that the time taken says nothing about where a forged sign differs.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace

std::string RequestSignature::signedText(const FormBody& form, std::string_view appKey) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : form.pairs()) {
    if (key == kSignKey) {
      // Keys after "sign" are left out of the signed text; a form with no "sign" puts all its keys
      // in.
      break;
    }
    keys.push_back(key);
  }
  // A stable sort keeps keys that differ only in case, such as "Name" and "name", in the order the
  // form gave them.
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return platform::AsciiText::lowercase(a) < platform::AsciiText::lowercase(b);
  });
  std::string text;
  for (const std::string& key : keys) {
    // Example: form "b=2&A=1&sign=…" with app key "k" sorts to A, b and gives "1#2#k".
    text += signedValue(form, key);
    text += '#';
  }
  text += appKey;
  return text;
}

std::string RequestSignature::compute(const FormBody& form, std::string_view appKey) {
  return platform::Crypto::md5Hex(signedText(form, appKey));
}

bool RequestSignature::verify(const FormBody& form, std::string_view appKey) {
  const auto sign = form.find(kSignKey);
  // has_value short-circuits, so a request without "sign" is refused without any hashing.
  return sign.has_value() && sameText(*sign, compute(form, appKey));
}

std::string RequestSignature::escapeReceipt(std::string_view base64) {
  std::string escaped;
  escaped.reserve(base64.size());
  for (char c : base64) {
    switch (c) {
      case '/':
        escaped += "%2F";
        break;
      case '+':
        escaped += "%2B";
        break;
      case '=':
        escaped += "%3D";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace orvek::server
