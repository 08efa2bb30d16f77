// APIHandler: the login kept across runs. Secrets (the access token, the remembered accounts and
// the Facebook token) live in the secure store; the user defaults hold only the login type, the
// Facebook user id and the token's expiry.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

namespace orvek {

namespace {

constexpr const char* kAccessTokenKey = "accessToken";
constexpr const char* kLoginTypeKey = "loginType";
constexpr const char* kRememberAccountsKey = "remember_accounts";
constexpr const char* kFacebookTokenKey = "access_token";
constexpr const char* kFacebookUserIdKey = "fb_id";
constexpr const char* kFacebookExpiryKey = "timeExpire";
constexpr std::size_t kMaxRememberedAccounts = 5;

// Earlier versions kept the secrets in the user defaults under the same keys. A value found only
// there is used, written to the secure store and only then removed from the defaults, so that it
// is not left readable in the clear and a failed write loses nothing: the defaults keep it and the
// next read tries again. A copy still in the defaults beside a secure value (left by a move whose
// write failed but that a later write completed) is dropped the same way.
void moveLegacySecret(const char* key, const std::string& secureValue) {
  if (platform::SecureStore::shared().set(key, secureValue)) {
    platform::UserDefaults::standard().remove(key);
  } else {
    platform::Log::write(std::string("APIHandler: could not move \"") + key +
                         "\" into the secure store; the user defaults keep it for now");
  }
}

constexpr const char* kLegacySecretKeys[] = {kAccessTokenKey, kRememberAccountsKey,
                                             kFacebookTokenKey};

// Secrets in the defaults are trusted only where the secure store would trust its own: a data
// folder and a defaults file of the player's own that no one else may change, and not links.
// Anyone who can plant a defaults file could otherwise sign the player in to an account of their
// choosing and have it remembered. Untrusted ones are dropped from the defaults, all of them the
// first time any is looked for: kept, they would be written back with the player's next change
// as the player's own file, and trusted on a later run once the folder is made private.
bool legacySecretsTrusted() {
  using Entry = platform::SecureStore::Entry;
  auto& defaults = platform::UserDefaults::standard();
  const auto present = [&defaults](const char* key) { return defaults.contains(key); };
  if (std::none_of(std::begin(kLegacySecretKeys), std::end(kLegacySecretKeys), present)) {
    return true;
  }
  const std::filesystem::path file = defaults.filePath();
  for (const auto& [path, entry] :
       {std::pair(file.parent_path(), Entry::Folder), std::pair(file, Entry::File)}) {
    if (const auto why = platform::SecureStore::whyUntrusted(path, entry)) {
      platform::Log::writeOnce("APIHandler: dropped the secrets an older version left in " +
                               platform::Log::outside(file.string()) + " (" +
                               platform::Log::outside(path.string()) + ": " + *why +
                               "); they are neither used nor kept");
      for (const char* key : kLegacySecretKeys) {
        defaults.remove(key);
      }
      return false;
    }
  }
  return true;
}

// The secure value, else the legacy one (as the secure store would keep it, by `secureForm`).
template <class SecureForm>
std::optional<std::string> readMovingLegacy(const char* key, SecureForm secureForm) {
  std::optional<std::string> value = platform::SecureStore::shared().get(key);
  if (!legacySecretsTrusted()) {
    return value;
  }
  const platform::Value legacy = platform::UserDefaults::standard().objectForKey(key);
  if (legacy.isNil()) {
    return value;
  }
  if (!value) {
    value = secureForm(legacy);
  }
  moveLegacySecret(key, *value);
  return value;
}

std::string readSecret(const char* key) {
  return readMovingLegacy(key, [](const platform::Value& legacy) { return legacy.textOrEmpty(); })
      .value_or("");
}

void writeSecret(const char* key, const std::string& value) {
  if (!platform::SecureStore::shared().set(key, value)) {
    platform::Log::write(std::string("APIHandler: could not store \"") + key + "\"");
  }
}

platform::List readRememberedAccounts() {
  const auto stored = readMovingLegacy(kRememberAccountsKey, [](const platform::Value& legacy) {
    // Anything but a list holds no account that could be offered.
    return platform::JSON::serialize(legacy.isList() ? legacy : platform::Value(platform::List{}));
  });
  if (!stored) {
    return {};
  }
  const auto parsed = platform::JSON::parse(*stored);
  if (parsed && parsed->isList()) {
    return *parsed->list();
  }
  if (!stored->empty()) {
    platform::Log::write("APIHandler: the remembered accounts could not be read");
  }
  return {};
}

void writeRememberedAccounts(const platform::List& accounts) {
  writeSecret(kRememberAccountsKey, platform::JSON::serialize(platform::Value(accounts)));
}

bool isAccountOf(const platform::Value& entry, const std::string& userName) {
  const std::string* user = entry["user"].string();
  return user && *user == userName;
}

}  // namespace

void APIHandler::setAccessToken(std::string token, std::int64_t loginType) {
  accessToken_ = std::move(token);
  writeSecret(kAccessTokenKey, accessToken_);
  platform::UserDefaults::standard().set(kLoginTypeKey, loginType);
}

void APIHandler::loadAccessTokenAndLoginType() {
  accessToken_ = readSecret(kAccessTokenKey);
  UserData::getInstance()->setLoginType(
      platform::UserDefaults::standard().integerForKey(kLoginTypeKey));
}

void APIHandler::clearAccessToken() {
  accessToken_.clear();
  writeSecret(kAccessTokenKey, accessToken_);
}

bool APIHandler::isAccessTokenValid() const {
  return !accessToken_.empty();
}

void APIHandler::rememberAccount(const std::string& userName, const std::string& andPassword) {
  const platform::Value entry = platform::Dictionary{{"user", userName}, {"password", andPassword}};
  platform::List accounts;
  bool known = false;
  for (const platform::Value& stored : readRememberedAccounts()) {
    if (isAccountOf(stored, userName)) {
      known = true;
      const std::string* password = stored["password"].string();
      accounts.push_back(password && *password == andPassword ? stored : entry);
    } else {
      accounts.push_back(stored);
    }
  }
  if (!known && !userName.empty()) {
    accounts.push_back(entry);
  }
  if (accounts.size() > kMaxRememberedAccounts) {
    accounts.erase(accounts.begin());
  }
  writeRememberedAccounts(accounts);
}

std::vector<AccountModel> APIHandler::loadRememberedAccont() const {
  std::vector<AccountModel> models;
  for (const platform::Value& entry : readRememberedAccounts()) {
    models.push_back(AccountModel::setDataWithDictionary(entry));
  }
  return models;
}

void APIHandler::deleteAccountWithUsername(const std::string& userName) {
  platform::List accounts = readRememberedAccounts();
  std::erase_if(accounts,
                [&](const platform::Value& entry) { return isAccountOf(entry, userName); });
  writeRememberedAccounts(accounts);
}

void APIHandler::setFacebookToken(const std::string& token, const std::string& andUserId,
                                  const platform::Value& andDate) {
  writeSecret(kFacebookTokenKey, token);
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(kFacebookUserIdKey, andUserId);
  defaults.set(kFacebookExpiryKey, andDate);
}

platform::Value APIHandler::getFacebookTokenAndUserId() const {
  std::string token = readSecret(kFacebookTokenKey);
  std::string userId =
      platform::UserDefaults::standard().stringForKey(kFacebookUserIdKey).value_or("");
  // An expired token is treated as absent but left in place; logout empties it.
  if (isFacebookTokenExpired() || token.empty() || userId.empty()) {
    return {};
  }
  return platform::Dictionary{{"access_token", std::move(token)}, {"fb_id", std::move(userId)}};
}

void APIHandler::removeFacebookAccount() {
  writeSecret(kFacebookTokenKey, "");
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(kFacebookUserIdKey, "");
  defaults.set(kFacebookExpiryKey, "");
}

bool APIHandler::isFacebookTokenExpired() const {
  const double expiry = platform::UserDefaults::standard().doubleForKey(kFacebookExpiryKey);
  if (expiry == 0) {
    return true;
  }
  // An expiry equal to now has already passed.
  return !(platform::Date::dateWithTimeIntervalSince1970(expiry) > platform::Date::now());
}

}  // namespace orvek
