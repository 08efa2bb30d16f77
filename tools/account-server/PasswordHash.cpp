#include "tools/account-server/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "platform/foundation/Crypto.h"

namespace orvek::server {

namespace {

// The accounts live in memory only, for tests and demos that log in many times (also under
// sanitizers): the hash keeps passwords out of reach of a dump, not of a long offline attack.
constexpr int kIterations = 1000;
constexpr std::size_t kSaltLength = 16;
constexpr std::size_t kDigestLength = 32;

std::vector<std::uint8_t> derive(std::string_view password, const std::vector<std::uint8_t>& salt) {
  std::vector<std::uint8_t> digest(kDigestLength);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), kIterations, EVP_sha256(),
                        static_cast<int>(digest.size()), digest.data()) != 1) {
    throw std::runtime_error("password hashing failed");
  }
  return digest;
}

}  // namespace

PasswordHash PasswordHash::make(std::string_view password) {
  PasswordHash hash;
  hash.salt_ = platform::Crypto::randomBytes(kSaltLength);
  hash.digest_ = derive(password, hash.salt_);
  return hash;
}

bool PasswordHash::matches(std::string_view password) const {
  if (digest_.empty()) {
    return false;
  }
  const std::vector<std::uint8_t> candidate = derive(password, salt_);
  return CRYPTO_memcmp(candidate.data(), digest_.data(), digest_.size()) == 0;
}

}  // namespace orvek::server
