/*
 * Runs a full login, token check and logout against the fake server while collecting every secret
 * that crosses it. It then checks that no log line and no byte of the user defaults file contains
 * any of them. The secrets come from the values the test supplies, from the server's replies, and
 * from what the client actually sent: each request's signature and the encoded password.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Data/UserData.h"
#include "integration/client/RoadFixture.h"
#include "platform/foundation/UserDefaults.h"

namespace orvek {
namespace {

using platform::Dictionary;
using testing::Answer;
using testing::RoadFixture;

class LogSecrecyTest : public RoadFixture {};

// Returns the file's whole content as raw bytes, so a secret is found wherever it sits.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(LogSecrecyTest, AWholeLoginAndLogoutLogsNoSecret) {
  server().answer("login", Answer::json(Dictionary{{"status", 1},
                                                   {"accessToken", "TOKEN-d41d8cd9"},
                                                   {"password", "SERVERPW-77"},
                                                   {"username", "player"}}));
  server().answer("check_token",
                  Answer::json(Dictionary{
                      {"status", 1}, {"accessToken", "TOKEN-d41d8cd9"}, {"username", "player"}}));
  server().answer("logout", Answer::json(Dictionary{{"status", 1}, {"msg", "bye"}}));
  // Set before the login so a Facebook token is in the client state for the whole run.
  UserData::getInstance()->setFacebookToken("FBTOKEN-123");

  postAndWait(
      Request_Login,
      Dictionary{{"loginType", 0}, {"loginName", "player"}, {"password", "TYPEDPW-secret"}});
  postAndWait(Request_UserInfo);
  postAndWait(Request_Logout);

  std::vector<std::string> secrets = {"TYPEDPW-secret", "SERVERPW-77", "TOKEN-d41d8cd9",
                                      "FBTOKEN-123", testing::kAppKey};
  for (const char* command : {"login", "check_token", "logout"}) {
    const auto request = server().last(command);
    // A missing signature stops the test here, before the absent field is read.
    ASSERT_TRUE(request.field("sign")) << command;
    secrets.push_back(*request.field("sign"));
  }
  // The password as it went over the wire, and its Base64 part alone.
  const std::string sentPassword = server().last("login").field("password").value_or("");
  secrets.push_back(sentPassword);
  // substr(5) drops a five-character prefix, so the sent password must have at least five
  // characters.
  secrets.push_back(sentPassword.substr(5));

  const std::vector<std::string> lines = log().lines();
  // With no lines the loop below would pass without checking anything.
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    for (const std::string& secret : secrets) {
      EXPECT_EQ(line.find(secret), std::string::npos) << "logged: " << line;
    }
  }

  // Nor do the user defaults, which are not the secure store, hold any of them.
  ASSERT_TRUE(platform::UserDefaults::standard().synchronize());
  const std::string defaults = fileText(platform::UserDefaults::standard().filePath());
  for (const std::string& secret : secrets) {
    EXPECT_EQ(defaults.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace orvek
