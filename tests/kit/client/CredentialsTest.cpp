/*
 * Tests how the client keeps credentials. It covers the remembered-account list, the access token
 * and login type, and the Facebook token with its expiry. It also covers moving secrets that an
 * older version left in the user defaults into the secure store. Runs are simulated with
 * SingleInstanceRegistry::resetAll for a fresh handler and restartStorage for a reload from disk,
 * so each check reads what actually persisted. The legacy tests cover the normal move, a secure
 * store that cannot be written, and defaults that other users could have changed, where the
 * secrets are dropped instead of used.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "kit/client/KitFixture.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::List;
using platform::Value;
using testing::KitFixture;
using Accounts = std::vector<std::pair<std::string, std::string>>;

class CredentialsTest : public KitFixture {
 protected:
  // Pairs of username and password in the order the handler returns them.
  static Accounts remembered() {
    Accounts accounts;
    for (const AccountModel& model : APIHandler::getInstance()->loadRememberedAccont()) {
      accounts.emplace_back(model.username(), model.password());
    }
    return accounts;
  }
  // Adds the accounts in order, so the last one given is the newest.
  static void remember(const Accounts& accounts) {
    for (const auto& [user, password] : accounts) {
      APIHandler::getInstance()->rememberAccount(user, password);
    }
  }
  // What an older version left: the secrets in the user defaults, beside the Facebook user id and
  // an expiry an hour ahead.
  static void storeLegacySecrets() {
    // accessToken, access_token and remember_accounts are the secrets. fb_id and timeExpire are
    // left in the defaults after a move.
    auto& defaults = platform::UserDefaults::standard();
    defaults.set("accessToken", "legacy-token");
    defaults.set("access_token", "legacy-fb");
    defaults.set("fb_id", "fb-1");
    defaults.set("timeExpire", platform::Date::now().timeIntervalSince1970() + 3600);
    defaults.set("remember_accounts", List{Dictionary{{"user", "old"}, {"password", "pw"}}});
  }
};

// The list holds at most five accounts. A new name is appended and evicts the oldest when the list
// is full, while a known name is updated in place. Names are exact, and an empty name is ignored.
TEST_F(CredentialsTest, RememberedAccounts) {
  struct Case {
    const char* name;
    Accounts before;
    std::pair<std::string, std::string> remembered;
    Accounts after;
  };
  const Accounts five = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}};
  const std::vector<Case> cases = {
      {"first account", {}, {"a", "1"}, {{"a", "1"}}},
      {"new name goes last", {{"a", "1"}}, {"b", "2"}, {{"a", "1"}, {"b", "2"}}},
      {"same name and password: no change",
       {{"a", "1"}, {"b", "2"}},
       {"a", "1"},
       {{"a", "1"}, {"b", "2"}}},
      {"new password replaces in place",
       {{"a", "1"}, {"b", "2"}, {"c", "3"}},
       {"b", "new"},
       {{"a", "1"}, {"b", "new"}, {"c", "3"}}},
      {"names are case-sensitive", {{"a", "1"}}, {"A", "1"}, {{"a", "1"}, {"A", "1"}}},
      {"empty name is never added", {{"a", "1"}}, {"", "x"}, {{"a", "1"}}},
      {"a sixth drops the oldest",
       five,
       {"f", "6"},
       {{"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}}},
      {"a known name in a full list drops nothing",
       five,
       {"c", "x"},
       {{"a", "1"}, {"b", "2"}, {"c", "x"}, {"d", "4"}, {"e", "5"}}},
  };
  for (const Case& c : cases) {
    // The cases share storage, so the list is emptied first. It is read back only after
    // restartStorage, which proves it persisted.
    platform::SecureStore::shared().remove("remember_accounts");
    remember(c.before);
    APIHandler::getInstance()->rememberAccount(c.remembered.first, c.remembered.second);
    restartStorage();
    EXPECT_EQ(remembered(), c.after) << c.name;
  }
}

TEST_F(CredentialsTest, DeletingAnAccountRemovesEveryEntryOfThatName) {
  // Written straight into the store with "a" twice, a list that rememberAccount itself would not
  // produce, to show that deletion removes every entry of that name.
  platform::SecureStore::shared().set(
      "remember_accounts",
      platform::JSON::serialize(List{Dictionary{{"user", "a"}, {"password", "1"}},
                                     Dictionary{{"user", "b"}, {"password", "2"}},
                                     Dictionary{{"user", "a"}, {"password", "3"}}}));
  APIHandler::getInstance()->deleteAccountWithUsername("a");
  EXPECT_EQ(remembered(), (Accounts{{"b", "2"}}));
}

TEST_F(CredentialsTest, NothingStoredReadsAsLoggedOut) {
  platform::UserDefaults::standard().set("loginType", 5);
  SingleInstanceRegistry::resetAll();
  const auto handler = APIHandler::getInstance();
  EXPECT_EQ(handler->accessToken(), "");
  // An empty token is never valid.
  EXPECT_FALSE(handler->isAccessTokenValid());
  EXPECT_EQ(UserData::getInstance()->loginType(), UserData::kLoginTypeGoogle);
  EXPECT_TRUE(handler->loadRememberedAccont().empty());
  EXPECT_TRUE(handler->getFacebookTokenAndUserId().isNil());
}

TEST_F(CredentialsTest, TheTokenSurvivesARestartAndClearingKeepsTheLoginType) {
  // A registry reset and a storage reload afterwards stand in for the next launch.
  APIHandler::getInstance()->setAccessToken("tok-1", UserData::kLoginTypeFacebook);
  SingleInstanceRegistry::resetAll();
  restartStorage();

  const auto handler = APIHandler::getInstance();
  EXPECT_EQ(handler->accessToken(), "tok-1");
  EXPECT_TRUE(handler->isAccessTokenValid());
  EXPECT_EQ(UserData::getInstance()->loginType(), UserData::kLoginTypeFacebook);

  // Clearing leaves the token as an empty string in the secure store and keeps loginType in the
  // defaults.
  handler->clearAccessToken();
  EXPECT_FALSE(handler->isAccessTokenValid());
  restartStorage();
  EXPECT_EQ(platform::SecureStore::shared().get("accessToken"), "");
  EXPECT_EQ(platform::UserDefaults::standard().integerForKey("loginType"),
            UserData::kLoginTypeFacebook);
}

// Older versions kept these secrets in the user defaults: each is used, moved into the secure
// store and no longer left in the defaults.
TEST_F(CredentialsTest, LegacySecretsMoveFromTheDefaultsIntoTheSecureStore) {
  auto& defaults = platform::UserDefaults::standard();
  storeLegacySecrets();

  const auto handler = APIHandler::getInstance();
  // The first read on a new handler uses the legacy values.
  EXPECT_EQ(handler->accessToken(), "legacy-token");
  EXPECT_EQ(remembered(), (Accounts{{"old", "pw"}}));
  EXPECT_EQ(handler->getFacebookTokenAndUserId(),
            Value(Dictionary{{"access_token", "legacy-fb"}, {"fb_id", "fb-1"}}));

  restartStorage();
  // After a reload none of the three secrets remain in the defaults. The secure store now holds
  // the two tokens.
  for (const char* key : {"accessToken", "access_token", "remember_accounts"}) {
    EXPECT_FALSE(defaults.contains(key)) << key;
  }
  EXPECT_EQ(platform::SecureStore::shared().get("accessToken"), "legacy-token");
  EXPECT_EQ(platform::SecureStore::shared().get("access_token"), "legacy-fb");

  // Remembering goes on from the migrated list.
  handler->rememberAccount("new", "pw2");
  EXPECT_EQ(remembered(), (Accounts{{"old", "pw"}, {"new", "pw2"}}));
}

TEST_F(CredentialsTest, AValueInTheSecureStoreWinsOverALegacyOne) {
  // An empty string stored in the secure store still counts as present. It wins over the defaults
  // copy, which is removed.
  platform::SecureStore::shared().set("accessToken", "");
  platform::UserDefaults::standard().set("accessToken", "stale");
  EXPECT_EQ(APIHandler::getInstance()->accessToken(), "");
  // The stale copy is a secret left in the clear: it goes once the secure store holds the key.
  EXPECT_FALSE(platform::UserDefaults::standard().contains("accessToken"));
}

// A secure store that cannot be written (here a folder stands where its file should be) must not
// cost the player the legacy secrets: they are used for the run and stay in the defaults until a
// later start moves them for good.
TEST_F(CredentialsTest, LegacySecretsStayInTheDefaultsUntilTheSecureStoreTakesThem) {
  const std::vector<const char*> keys = {"accessToken", "access_token", "remember_accounts"};
  auto& defaults = platform::UserDefaults::standard();
  storeLegacySecrets();
  const fs::path blocker = platform::Environment::dataDirectory() / "secure" / "store.json";
  // A non-empty folder at the store's file path makes every write to the secure store fail.
  fs::create_directories(blocker / "in-the-way");
  const Value legacyFacebook = Dictionary{{"access_token", "legacy-fb"}, {"fb_id", "fb-1"}};

  // The first pass is blocked: the values are used but stay only in the defaults. The second pass
  // removes the blocker, and the same start moves them into the secure store.
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable ? "secure store writable" : "secure store blocked");
    if (writable) {
      fs::remove_all(blocker);
    }
    // Each pass starts like a new launch, with a fresh handler and storage reloaded from disk.
    SingleInstanceRegistry::resetAll();
    restartStorage();
    const auto handler = APIHandler::getInstance();
    EXPECT_EQ(handler->accessToken(), "legacy-token");
    EXPECT_EQ(remembered(), (Accounts{{"old", "pw"}}));
    EXPECT_EQ(handler->getFacebookTokenAndUserId(), legacyFacebook);

    restartStorage();
    for (const char* key : keys) {
      EXPECT_EQ(defaults.contains(key), !writable) << key;
      EXPECT_EQ(platform::SecureStore::shared().get(key).has_value(), writable) << key;
    }
  }
}

// Secrets in the defaults of a data folder others may write, or in a defaults file another user
// owns, may have been planted to sign the player in to someone else's account: they are not
// used, said once in the log with the path and the reason, nothing is moved, and all of them are
// dropped from the defaults at once, so that no later write puts them back on disk.
TEST_F(CredentialsTest, LegacySecretsWhereOthersCouldHavePlantedThemAreIgnored) {
  // Used as the owner of another user. chown to it may be refused, and the case is then skipped.
  constexpr uid_t kNobody = 65534;
  struct Case {
    const char* name;
    // Changes the data folder or the defaults file; false when this machine cannot.
    std::function<bool(const fs::path& data, const fs::path& defaults)> plant;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a data folder others may write",
       [](const fs::path& data, const fs::path&) { return ::chmod(data.c_str(), 0777) == 0; },
       "other users may change it"},
      {"a defaults file others may write",
       [](const fs::path&, const fs::path& file) { return ::chmod(file.c_str(), 0666) == 0; },
       "other users may change it"},
      {"a defaults file of another user",
       [](const fs::path&, const fs::path& file) {
         return ::chown(file.c_str(), kNobody, kNobody) == 0;
       },
       "it belongs to another user"},
  };
  auto& defaults = platform::UserDefaults::standard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own data folder, so a permission change from one case cannot affect the
    // next.
    const fs::path data = root_ / c.name;
    fs::create_directories(data);
    platform::Environment::setDataDirectory(data);
    // Both stores are reset so that they use the new data folder.
    platform::UserDefaults::standard().resetForTesting();
    platform::SecureStore::shared().resetForTesting();
    storeLegacySecrets();
    // The change is made after the secrets are written, so the defaults file exists to be changed.
    if (!c.plant(data, defaults.filePath())) {
      std::cout << "skipped \"" << c.name << "\": this user cannot make it\n";
      continue;
    }
    // Only messages logged from the restart onward are counted.
    const testing::LogLines log;
    SingleInstanceRegistry::resetAll();
    restartStorage();

    const auto handler = APIHandler::getInstance();
    EXPECT_EQ(handler->accessToken(), "");
    EXPECT_FALSE(handler->isAccessTokenValid());
    const char* secrets[] = {"accessToken", "access_token", "remember_accounts"};
    // Dropped when the token was looked for, before the other two were.
    for (const char* key : secrets) {
      EXPECT_FALSE(defaults.contains(key)) << key << " kept";
    }
    EXPECT_TRUE(remembered().empty());
    EXPECT_TRUE(handler->getFacebookTokenAndUserId().isNil());
    // Writing another key makes the defaults save again. The reload after it shows the secrets
    // were not written back.
    ASSERT_TRUE(defaults.set("loginType", 2));
    restartStorage();
    for (const char* key : secrets) {
      EXPECT_FALSE(defaults.contains(key)) << key << " written back";
      EXPECT_FALSE(platform::SecureStore::shared().get(key).has_value()) << key << " moved";
    }
    EXPECT_EQ(defaults.stringForKey("fb_id"), "fb-1") << "what is no secret stays";
    EXPECT_EQ(
        log.count("dropped the secrets an older version left in " + defaults.filePath().string()),
        1u);
    // The reason appears exactly once, even though the three secrets are each looked up.
    EXPECT_EQ(log.count(c.reason), 1u);
  }
}

TEST_F(CredentialsTest, FacebookTokenExpiry) {
  const double now = 1'700'000'000;
  // A fixed clock makes "now" exactly 1700000000 for every case.
  platform::Date::setFixedNow(platform::Date(now));
  struct Case {
    const char* name;
    Value expiry;  // nil: never stored
    std::string token;
    std::string userId;
    bool expired;
    bool returned;
  };
  const std::vector<Case> cases = {
      {"never stored", Value(), "tok", "id", true, false},
      {"zero", 0, "tok", "id", true, false},
      {"unreadable", "soon", "tok", "id", true, false},
      {"equal to now", now, "tok", "id", true, false},
      {"one second ago", now - 1, "tok", "id", true, false},
      {"an hour ahead", now + 3600, "tok", "id", false, true},
      {"an hour ahead as text", "1700003600", "tok", "id", false, true},
      {"a fraction ahead", now + 0.5, "tok", "id", false, true},
      {"no user id", now + 3600, "tok", "", false, false},
      {"no token", now + 3600, "", "id", false, false},
  };
  const auto handler = APIHandler::getInstance();
  for (const Case& c : cases) {
    handler->setFacebookToken(c.token, c.userId, c.expiry);
    if (c.expiry.isNil()) {
      // Removes the key so that the "never stored" case really has no timeExpire.
      platform::UserDefaults::standard().remove("timeExpire");
    }
    EXPECT_EQ(handler->isFacebookTokenExpired(), c.expired) << c.name;
    const Value info = handler->getFacebookTokenAndUserId();
    if (c.returned) {
      EXPECT_EQ(info, Value(Dictionary{{"access_token", c.token}, {"fb_id", c.userId}})) << c.name;
    } else {
      EXPECT_TRUE(info.isNil()) << c.name;
    }
  }
}

TEST_F(CredentialsTest, RemovingTheFacebookAccountEmptiesAllThree) {
  const auto handler = APIHandler::getInstance();
  platform::Date::setFixedNow(platform::Date(1'700'000'000));
  handler->setFacebookToken("tok", "id", 1'700'003'600);
  // Removing writes empty strings rather than deleting the keys. The token is emptied in the
  // secure store, and fb_id and timeExpire in the defaults.
  handler->removeFacebookAccount();
  restartStorage();
  EXPECT_EQ(platform::SecureStore::shared().get("access_token"), "");
  EXPECT_EQ(platform::UserDefaults::standard().objectForKey("fb_id"), Value(""));
  EXPECT_EQ(platform::UserDefaults::standard().objectForKey("timeExpire"), Value(""));
  EXPECT_TRUE(handler->getFacebookTokenAndUserId().isNil());
  // The token is a secret: it never lands in the defaults.
  EXPECT_FALSE(platform::UserDefaults::standard().contains("access_token"));
}

}  // namespace
}  // namespace orvek
