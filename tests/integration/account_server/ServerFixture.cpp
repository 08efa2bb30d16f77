/*
 * A test fixture that starts a real account server on a local port, with fixed options and clock,
 * and talks to it over HTTP the way the game kit does. KitClient builds request bodies on its own:
 * it signs the pairs, appends "sign" and form-encodes them. ServerFixture chains postSigned into
 * post, postBody, postTo and replyOf, so each request goes out as a URL-encoded POST under
 * "/v1/user/" and comes back as parsed JSON. A test that changes `options` must call startServer()
 * again, which replaces both server and client.
 */
#include "integration/account_server/ServerFixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/foundation/Crypto.h"

namespace orvek::server::testing {

std::string KitClient::signature(const Pairs& pairs, std::string_view appKey) {
  // Duplicate keys stay in the list, so a key given twice contributes its value twice.
  std::vector<std::string> keys;
  for (const auto& [key, value] : pairs) {
    keys.push_back(key);
  }
  // Only used as the sort order; the keys themselves keep their case, because they are matched
  // exactly below.
  const auto lower = [](std::string text) {
    for (char& c : text) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
  };
  // Stable, so keys that differ only in case keep their body order. For {appId, Zeta, alpha} the
  // order is alpha, appId, Zeta, whereas a case-sensitive order would put Zeta first.
  std::stable_sort(keys.begin(), keys.end(),
                   [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
  std::string text;
  for (const std::string& key : keys) {
    // Takes the first pair with this exact key, so a repeated key yields its first value each time
    // it appears in `keys`.
    const auto first = std::find_if(pairs.begin(), pairs.end(),
                                    [&](const auto& pair) { return pair.first == key; });
    text += first->second + "#";
  }
  // The app key goes after the last "#", without a separator. Example: values a, app-1, z with
  // key-1 hash the text "a#app-1#z#key-1".
  return platform::Crypto::md5Hex(text + std::string(appKey));
}

Pairs KitClient::withSign(Pairs pairs, std::string_view appKey) {
  // The signature is computed before "sign" is added, so it does not cover itself; any pairs a
  // caller appends after it are not covered either.
  const std::string sign = signature(pairs, appKey);
  pairs.emplace_back("sign", sign);
  return pairs;
}

std::string KitClient::encodePassword(std::string_view password) {
  return "qwert" + platform::Crypto::base64Encode(password);
}

// Works on bytes, so each byte of a multi-byte UTF-8 character is escaped on its own. Example: "a
// b/" becomes "a+b%2F".
std::string KitClient::formEncode(std::string_view text) {
  std::string encoded;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else if (c == ' ') {
      encoded += '+';
    } else {
      // Four bytes hold "%XX" plus the terminating null.
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      encoded += escape;
    }
  }
  return encoded;
}

std::string KitClient::formBody(const Pairs& pairs) {
  std::string body;
  for (const auto& [key, value] : pairs) {
    // Puts '&' between pairs only; an empty Pairs gives an empty body.
    if (!body.empty()) {
      body += '&';
    }
    body += formEncode(key) + "=" + formEncode(value);
  }
  return body;
}

// A fixed instant, so timestamps and expiry times the server writes are reproducible. Tests
// compute expected expiries from this same value.
std::chrono::system_clock::time_point ServerFixture::fixedNow() {
  using namespace std::chrono;
  return sys_days{year{2024} / May / 1} + hours(10);
}

AccountServerOptions ServerFixture::defaultOptions() {
  // Two apps with different keys, so tests can sign with the wrong key or present a token to the
  // other app.
  AccountServerOptions options;
  options.apps = {{std::string(kAppId), std::string(kAppKey)},
                  {std::string(kOtherAppId), std::string(kOtherAppKey)}};
  SeedAccount alice;
  alice.userName = kUser;
  alice.password = kPassword;
  alice.coins = 500;
  alice.phone = "0900000001";
  SeedAccount dave;
  dave.userName = kPhoneUser;
  dave.password = kPhoneUserPassword;
  dave.phone = kPhone;
  dave.phoneVerified = true;
  // Two seeded accounts, so any account count a test expects starts from 2.
  options.accounts = {alice, dave};
  options.facebook.users = {
      {std::string(kGraphCode), std::string(kGraphToken), std::string(kFacebookId), "An", ""}};
  options.clock = [] { return fixedNow(); };
  // Request lines go nowhere unless a test listens.
  options.log = [](std::string_view) {};
  return options;
}

void ServerFixture::SetUp() {
  startServer();
}

void ServerFixture::TearDown() {
  // The client is dropped before the server it connects to.
  client.reset();
  server.reset();
}

void ServerFixture::startServer() {
  client.reset();
  // Built from the current `options`, so changes a test made beforehand take effect here. start()
  // returns the port the new client connects to.
  server = std::make_unique<AccountServer>(options);
  const int port = server->start();
  client = std::make_unique<httplib::Client>("127.0.0.1", port);
}

HttpReply ServerFixture::replyOf(const httplib::Result& result, std::string_view what) {
  // Failing to connect records a non-fatal failure and returns status 0 with a null body, so the
  // calling test carries on and fails on its own checks.
  if (!result) {
    ADD_FAILURE() << "no reply to " << what << ": " << httplib::to_string(result.error());
    return {};
  }
  // Parsed without exceptions: a body that is not JSON becomes a discarded value instead of
  // throwing.
  return {result->status, Json::parse(result->body, nullptr, false)};
}

HttpReply ServerFixture::postTo(const std::string& path, const std::string& body,
                                const char* contentType) {
  return replyOf(client->Post(path.c_str(), body, contentType), path);
}

HttpReply ServerFixture::postBody(std::string_view command, const std::string& body) {
  return postTo("/v1/user/" + std::string(command), body, "application/x-www-form-urlencoded");
}

Json ServerFixture::post(std::string_view command, const Pairs& pairs) {
  // Drops the HTTP status and keeps only the JSON.
  return postBody(command, KitClient::formBody(pairs)).body;
}

Json ServerFixture::postSigned(std::string_view command, const Pairs& pairs,
                               std::string_view appKey) {
  return post(command, KitClient::withSign(pairs, appKey));
}

HttpReply ServerFixture::get(const std::string& pathAndQuery) {
  return replyOf(client->Get(pathAndQuery.c_str()), pathAndQuery);
}

Json ServerFixture::login(std::string_view user, std::string_view password) {
  // All nine pairs are covered by the signature, which withSign appends last.
  return postSigned("login", {{"loginType", "0"},
                              {"password", KitClient::encodePassword(password)},
                              {"loginName", std::string(user)},
                              {"captcha", ""},
                              {"appsflyer_id", "af-1"},
                              {"ads_id", "ads-1"},
                              {"deviceOs", "1"},
                              {"deviceInfo", R"({"deviceId":"ads-1","osName":"IOS"})"},
                              {"appId", std::string(kAppId)}});
}

Json ServerFixture::quickPlay() {
  // loginType 3 carries no name or password.
  return postSigned("login", {{"loginType", "3"},
                              {"captcha", ""},
                              {"appsflyer_id", ""},
                              {"ads_id", ""},
                              {"deviceOs", "1"},
                              {"deviceInfo", "{}"},
                              {"appId", std::string(kAppId)}});
}

Json ServerFixture::checkToken(const std::string& token) {
  return postSigned("check_token", {{"accessToken", token},
                                    {"appId", std::string(kAppId)},
                                    {"appsflyer_id", ""},
                                    {"ads_id", ""}});
}

}  // namespace orvek::server::testing
