/*
 * Integration tests of the account server's service commands, each run against a freshly started
 * server from ServerFixture. They check the configuration and the pages and pictures it points at,
 * the inbox and support requests, request logging and recording, the reply to an unknown command,
 * and serving over HTTPS. Tests that need other options reset the server, change `options`, and
 * call startServer() again. SecureServiceTest replaces SetUp, so it starts its own servers from
 * certificate files written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "integration/account_server/ServerFixture.h"
#include "platform/net/SelfSignedCertificate.h"
#include "platform/ui/ImageDecoder.h"
#include "tools/account-server/Messages.h"

namespace orvek::server::testing {
namespace {

class ServiceTest : public ServerFixture {};

TEST_F(ServiceTest, TheConfigurationCarriesWhatTheKitReads) {
  const Json config = postSigned("sdk_config", {{"appId", std::string(kAppId)}});
  // Status 1 is success in every reply this suite checks.
  ASSERT_EQ(config["status"], 1);
  ASSERT_EQ(config["menu"].size(), 5u);
  EXPECT_EQ(config["menu"][0], (Json{{"title", "Nạp xu"}, {"type", "PAY"}}));
  // Every kind of tab the panel knows; the messages tab under the title the panel badges.
  std::set<std::string> types;
  for (const Json& tab : config["menu"]) {
    types.insert(tab["type"].get<std::string>());
  }
  // A set, so this checks which kinds of tab are present regardless of their order.
  EXPECT_EQ(types, (std::set<std::string>{"ACCOUNT", "TRANS", "PAY", "HELP", "MSG"}));
  EXPECT_EQ(config["menu"][4], (Json{{"title", "THÔNG BÁO"}, {"type", "MSG"}}));
  ASSERT_EQ(config["inAppConf"].size(), 3u);
  EXPECT_EQ(config["inAppConf"][0]["productId"], "com.kestova.orvek.coins100");
  EXPECT_EQ(config["inAppConf"][0]["typePay"], 4);
  EXPECT_EQ(config["inAppConf"][0]["value"], 100);
  EXPECT_EQ(config["enableBtnTrans"], true);
  EXPECT_EQ(config["fb_id"], options.facebook.appId);
  EXPECT_EQ(config["fb_redirect_uri"], options.facebook.redirectUri);
  // Addresses left unset point at what the server serves itself.
  const std::string terms = config["guideline"];
  // rfind at position 0 tests that the address starts with the server's origin.
  ASSERT_EQ(terms.rfind(server->origin(), 0), 0u) << terms;
  // Cutting the origin off leaves the path for the fixture's plain client, which is already bound
  // to the server's host and port.
  const auto page = client->Get(terms.substr(server->origin().size()).c_str());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("<html>"), std::string::npos);
  const std::string icon = config["icon_url"];
  EXPECT_EQ(
      client->Get(icon.substr(server->origin().size()).c_str())->get_header_value("Content-Type"),
      "image/png");
}

// The pictures the configuration points at are real pictures of the size their views show, each
// package's its own (it carries the package's amount), not a single pixel.
TEST_F(ServiceTest, TheConfigurationsPicturesShowSomething) {
  const Json config = postSigned("sdk_config", {{"appId", std::string(kAppId)}});
  ASSERT_EQ(config["status"], 1);
  struct Expected {
    std::string url;
    int width;
    int height;
  };
  // The icon is expected to be 100 by 100 and each package picture 108 by 252.
  std::vector<Expected> pictures{{config["icon_url"], 100, 100}};
  for (const Json& package : config["inAppConf"]) {
    pictures.push_back({package["icon"], 108, 252});
  }
  std::set<std::string> bodies;
  for (const Expected& picture : pictures) {
    SCOPED_TRACE(picture.url);
    ASSERT_EQ(picture.url.rfind(server->origin(), 0), 0u);
    const auto reply = client->Get(picture.url.substr(server->origin().size()).c_str());
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    bodies.insert(reply->body);
    const auto pixels = platform::ui::ImageDecoder::decode(
        {reinterpret_cast<const std::uint8_t*>(reply->body.data()), reply->body.size()},
        picture.url);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), picture.width);
    EXPECT_EQ(pixels->height(), picture.height);
    std::set<std::uint32_t> colours;
    // Samples every fourth pixel in each direction; a 100 by 100 icon gives 25 × 25 = 625 samples.
    for (int y = 0; y < pixels->height(); y += 4) {
      for (int x = 0; x < pixels->width(); x += 4) {
        const auto p = pixels->pixelAt(x, y);
        // Packs the RGBA channels into one 32-bit value, so each distinct colour is one set entry.
        colours.insert(p.red << 24 | p.green << 16 | p.blue << 8 | p.alpha);
      }
    }
    EXPECT_GT(colours.size(), 8u) << "a picture of a few flat colours shows nothing";
  }
  // The set collapses identical bodies, so equal sizes mean no two pictures are byte-for-byte the
  // same.
  EXPECT_EQ(bodies.size(), pictures.size()) << "each package has a picture of its own";
}

TEST_F(ServiceTest, EveryPlayerFindsTheServersOwnMessages) {
  const std::string token = login(kUser, kPassword)["accessToken"];
  const Json inbox = post("inbox", {{"accessToken", token}, {"appId", std::string(kAppId)}});
  ASSERT_EQ(inbox["status"], 1);
  // With no messages in `options`, the server uses these defaults; the reply must list them in the
  // same order with the same fields.
  const auto expected = AccountServerOptions::defaultMessages();
  ASSERT_GE(expected.size(), 2u);
  ASSERT_EQ(inbox["mails"].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(inbox["mails"][i], (Json{{"id", expected[i].id},
                                       {"title", expected[i].title},
                                       {"content", expected[i].content}}));
  }
}

TEST_F(ServiceTest, MessagesAndSupportRequests) {
  // The running server is dropped first, so the restart below uses the changed messages.
  server.reset();
  options.messages = {{1, "Chào mừng", "<b>Xin chào</b>"}};
  startServer();
  // addMessage targets one user and returns false for a name with no account.
  ASSERT_TRUE(server->addMessage(kUser, {2, "Quà tặng", "Bạn nhận được 100 xu\nCảm ơn"}));
  EXPECT_FALSE(server->addMessage("nobody", {3, "", ""}));
  const std::string token = login(kUser, kPassword)["accessToken"];

  const Json inbox = post("inbox", {{"accessToken", token}, {"appId", std::string(kAppId)}});
  ASSERT_EQ(inbox["status"], 1);
  // The shared message comes first and the user's own second.
  ASSERT_EQ(inbox["mails"].size(), 2u);
  EXPECT_EQ(inbox["mails"][1],
            (Json{{"id", 2}, {"title", "Quà tặng"}, {"content", "Bạn nhận được 100 xu\nCảm ơn"}}));
  const std::string guest = quickPlay()["accessToken"];
  // A fresh guest sees only the shared message, not alice's own.
  EXPECT_EQ(post("inbox", {{"accessToken", guest}, {"appId", std::string(kAppId)}})["mails"].size(),
            1u);

  const Json sent = postSigned("feedback", {{"appId", std::string(kAppId)},
                                            {"user", std::string(kUser)},
                                            {"type", "2"},
                                            {"name_char", "Rồng Lửa"},
                                            {"name_sv", "S1"},
                                            {"time_error", "01/05/2024"},
                                            {"contact", "0900000001"},
                                            {"desc", "Nạp thẻ không nhận xu"},
                                            {"purchase_type", "CARD"},
                                            {"transid", ""}});
  EXPECT_EQ(sent["status"], 1);
  // A signed feedback form is stored as a support request that the test reads back through the
  // server.
  EXPECT_EQ(sent["msg"], std::string(messages::kFeedbackReceived));
  const std::vector<SupportRequest> requests = server->supportRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].user, kUser);
  EXPECT_EQ(requests[0].characterName, "Rồng Lửa");
  EXPECT_EQ(requests[0].description, "Nạp thẻ không nhận xu");
}

TEST_F(ServiceTest, RequestsAreLoggedAndRecordedWithoutSecrets) {
  std::vector<std::string> lines;
  // The log lines are locked both when the server appends them and when the test reads them.
  std::mutex linesMutex;
  server.reset();
  options.log = [&](std::string_view line) {
    std::lock_guard lock(linesMutex);
    lines.emplace_back(line);
  };
  startServer();

  const Json reply = login(kUser, kPassword);
  const std::string token = reply["accessToken"];
  checkToken(token);
  post("nonsense", {});
  {
    std::lock_guard lock(linesMutex);
    // One line for each request: the login, the token check, and the unknown command.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("login status 1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("check_token status 1"), std::string::npos) << lines[1];
    for (const std::string& line : lines) {
      // No line may contain the issued token or the encoded password's prefix.
      EXPECT_EQ(line.find(token), std::string::npos) << line;
      EXPECT_EQ(line.find("qwert"), std::string::npos) << line;
    }
  }

  // Requests are recorded in arrival order, including the unknown command.
  const std::vector<ReceivedRequest> received = server->receivedRequests();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].command, "login");
  EXPECT_EQ(received[0].status, 1);
  EXPECT_EQ(received[2].command, "nonsense");
  for (const ReceivedRequest& request : received) {
    for (const auto& [key, value] : request.form) {
      // Password, signature and token values are kept only as "***".
      if (key == "password" || key == "sign" || key == "accessToken") {
        EXPECT_EQ(value, "***") << request.command << " " << key;
      }
    }
  }
  // Other fields are kept as sent: loginName is the third pair in login()'s order.
  EXPECT_EQ(received[0].form[2], (std::pair<std::string, std::string>{"loginName", "alice"}));
}

TEST_F(ServiceTest, AnUnknownCommandIsAnswered404WithAStatus) {
  // Posted raw and unsigned; the unknown command still gets a JSON status next to the 404.
  const HttpReply reply = postBody("no_such_command", "appId=app-1");
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(reply.body["status"], 0);
}

class SecureServiceTest : public ServerFixture {
 protected:
  // Does not call ServerFixture::SetUp, so no server starts until the test makes one. The folder
  // name carries the process id.
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("orvek-account-server-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The base TearDown drops the server before the folder it read its files from is removed.
    ServerFixture::TearDown();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
};

TEST_F(SecureServiceTest, WithACertificateAndKeyItSpeaksHTTPS) {
  const auto identity = platform::testing::SelfSignedCertificate::make();
  identity.writePem(folder / "cert.pem");
  {
    // The BIO is freed at the end of this block, which closes the key file before the server reads
    // it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file((folder / "key.pem").c_str(), "w"),
                                                  &BIO_free);
    ASSERT_TRUE(bio);
    ASSERT_EQ(
        PEM_write_bio_PrivateKey(bio.get(), identity.key(), nullptr, nullptr, 0, nullptr, nullptr),
        1);
  }
  options.certificateFile = (folder / "cert.pem").string();
  options.privateKeyFile = (folder / "key.pem").string();
  // Started directly from `options`, because this fixture's SetUp started nothing.
  server = std::make_unique<AccountServer>(options);
  const int port = server->start();
  EXPECT_TRUE(server->secure());
  EXPECT_EQ(server->baseUrl(), "https://127.0.0.1:" + std::to_string(port) + "/v1/user");

  httplib::SSLClient secure("127.0.0.1", port);
  // Trusts the self-signed certificate itself, so verification of the server succeeds.
  secure.set_ca_cert_path(options.certificateFile.c_str());
  secure.enable_server_certificate_verification(true);
  const auto result =
      secure.Post("/v1/user/sdk_config",
                  KitClient::formBody(KitClient::withSign({{"appId", std::string(kAppId)}})),
                  "application/x-www-form-urlencoded");
  ASSERT_TRUE(result) << httplib::to_string(result.error());
  EXPECT_EQ(Json::parse(result->body)["status"], 1);
  // Plain HTTP gets nothing from it.
  httplib::Client plain("127.0.0.1", port);
  // A plain HTTP request to the TLS port gets no usable reply.
  EXPECT_FALSE(plain.Post("/v1/user/sdk_config", "", "application/x-www-form-urlencoded"));
  server->stop();

  // A key that is not there stops the start, clearly.
  options.privateKeyFile = (folder / "missing.pem").string();
  // A key path that does not exist makes start() throw, and the server is not left running.
  AccountServer broken(options);
  EXPECT_THROW(broken.start(), std::runtime_error);
  EXPECT_FALSE(broken.running());
}

}  // namespace
}  // namespace orvek::server::testing
