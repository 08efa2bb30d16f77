/*
 * Checks the shared cookie store against a loopback server through the session fixture. A
 * Set-Cookie header is stored with its attributes and sent back on later requests to the same
 * host. deleteAllCookies stops it being sent, and resetting the session empties the store. Routes
 * are registered before start(), and every request runs to its completion on the main thread
 * through fetch or fetchJSON.
 */
#include "platform/foundation/HTTPCookieStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/net/SessionFixture.h"

namespace platform::testing {
namespace {

using HTTPCookieStorageTest = SessionFixture;

TEST_F(HTTPCookieStorageTest, CookiesComeBackUntilEveryCookieIsDeleted) {
  // /whoami echoes the request's Cookie header as its body, so the test reads what the client
  // sent. With no such header the body is empty.
  server.http().Post("/login", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Set-Cookie", "session=abc123; Path=/");
    response.set_content(R"({"status":1})", "application/json");
  });
  server.http().Get("/whoami", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.get_header_value("Cookie"), "text/plain");
  });
  server.start();

  auto& storage = HTTPCookieStorage::shared();
  // The session's store is the shared one, so cookies the session takes in are visible through
  // HTTPCookieStorage::shared().
  EXPECT_EQ(&storage, &session.cookieStorage());
  ASSERT_TRUE(fetchJSON(post(server.url("/login"), "a=1")).has_value());

  const auto cookies = storage.cookies();
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].name, "session");
  EXPECT_EQ(cookies[0].value, "abc123");
  // The header names no Domain, so the domain is the host the cookie came from. Without Expires
  // there is no expiry date.
  EXPECT_EQ(cookies[0].domain, "127.0.0.1");
  EXPECT_EQ(cookies[0].path, "/");
  EXPECT_FALSE(cookies[0].expiresDate.has_value());

  auto sent = fetch(URLRequest(server.url("/whoami")));
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->data(), "session=abc123");

  storage.deleteAllCookies();
  EXPECT_TRUE(storage.cookies().empty());
  sent = fetch(URLRequest(server.url("/whoami")));
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->data(), "");
}

// What a suite does between two tests, each with its own server: after the reset, the very first
// exchange of the fresh worker must already fill the store, and deleting every cookie must stop it
// from being sent.
TEST_F(HTTPCookieStorageTest, TheFirstExchangeAfterAResetKeepsItsCookieUntilEveryCookieIsDeleted) {
  // Registers the same two handlers on a given server and starts it. Only the cookie /login sets
  // differs, so the two servers' cookies can be told apart.
  const auto routes = [](LoopbackServer& target, const std::string& cookie) {
    target.http().Post("/login", [cookie](const httplib::Request&, httplib::Response& response) {
      response.set_header("Set-Cookie", cookie + "; Path=/");
      response.set_content(R"({"status":1})", "application/json");
    });
    target.http().Get("/whoami", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.get_header_value("Cookie"), "text/plain");
    });
    target.start();
  };
  routes(server, "earlier=1");
  ASSERT_TRUE(fetchJSON(post(server.url("/login"), "a=1")).has_value());
  ASSERT_EQ(HTTPCookieStorage::shared().cookies().size(), 1u);

  // The store is empty after this reset, so the single cookie found below must come from the fresh
  // server's first exchange.
  session.resetForTesting();
  EXPECT_TRUE(HTTPCookieStorage::shared().cookies().empty());
  LoopbackServer fresh;
  routes(fresh, "session=abc");
  ASSERT_TRUE(fetchJSON(post(fresh.url("/login"), "a=1")).has_value());
  const auto cookies = HTTPCookieStorage::shared().cookies();
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].name, "session");
  EXPECT_EQ(cookies[0].value, "abc");

  HTTPCookieStorage::shared().deleteAllCookies();
  const auto sent = fetch(URLRequest(fresh.url("/whoami")));
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->data(), "");
  // Its kept-alive connection closes before the server stops.
  session.resetForTesting();
}

TEST_F(HTTPCookieStorageTest, CookieAttributesAreReported) {
  server.http().Get("/set", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Set-Cookie", "plain=1; Path=/");
    // Two set_header calls give two Set-Cookie lines, one for each cookie.
    response.set_header("Set-Cookie",
                        "kept=2; Path=/account; HttpOnly; Expires=Wed, 01 Jan 2100 00:00:00 GMT");
    response.set_content("", "text/plain");
  });
  server.start();
  ASSERT_TRUE(fetch(URLRequest(server.url("/set"))).has_value());

  // Cookies are collected by name so the check does not depend on the order the store returns them
  // in.
  std::map<std::string, HTTPCookie> byName;
  for (auto& cookie : HTTPCookieStorage::shared().cookies()) {
    byName[cookie.name] = cookie;
  }
  ASSERT_EQ(byName.size(), 2u);
  EXPECT_EQ(byName["plain"].value, "1");
  EXPECT_FALSE(byName["plain"].httpOnly);
  EXPECT_EQ(byName["kept"].value, "2");
  EXPECT_EQ(byName["kept"].path, "/account");
  EXPECT_TRUE(byName["kept"].httpOnly);
  // The Expires attribute is reported as seconds since the Unix epoch.
  EXPECT_EQ(byName["kept"].expiresDate, 4102444800);
}

}  // namespace
}  // namespace platform::testing
