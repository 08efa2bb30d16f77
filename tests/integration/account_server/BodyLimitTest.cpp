#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "integration/account_server/ServerFixture.h"
#include "tools/account-server/Messages.h"

namespace orvek::server::testing {
namespace {

constexpr std::size_t kLimit = 2048;

class BodyLimitTest : public ServerFixture {
 protected:
  void SetUp() override {
    options.maxBodyBytes = kLimit;
    startServer();
  }

  // A signed "sdk_config" body padded to `size` bytes; the padding stands after "sign", which
  // does not cover it, so only the body's size can make the server refuse it.
  static std::string configBodyOfSize(std::size_t size) {
    std::string body =
        KitClient::formBody(KitClient::withSign({{"appId", std::string(kAppId)}})) + "&pad=";
    body.append(size - body.size(), 'x');
    return body;
  }

  // Sent without a length, in pieces, so that the server cannot refuse it before reading.
  HttpReply postChunked(const std::string& path, const std::string& body) {
    const auto provide = [&body](std::size_t offset, httplib::DataSink& sink) {
      if (offset < body.size()) {
        sink.write(body.data() + offset, std::min<std::size_t>(512, body.size() - offset));
      } else {
        sink.done();
      }
      return true;
    };
    return replyOf(client->Post(path.c_str(), provide, "application/x-www-form-urlencoded"), path);
  }
};

TEST_F(BodyLimitTest, EveryBodyOverTheLimitIsRefusedWithJson) {
  const std::string tooLarge(kLimit + 1, 'a');
  const Pairs registration = {{"loginType", "0"},
                              {"password", KitClient::encodePassword("pw")},
                              {"loginName", "bob"},
                              {"appId", std::string(kAppId)}};
  std::string oversizedRegistration = KitClient::formBody(KitClient::withSign(registration));
  oversizedRegistration += "&pad=" + tooLarge;

  const struct {
    const char* name;
    HttpReply reply;
    int httpStatus;
    int status;
    std::string_view msg;
  } cases[] = {
      {"a form body at the limit",
       postTo("/v1/user/sdk_config", configBodyOfSize(kLimit), "application/x-www-form-urlencoded"),
       200, 1, ""},
      {"a form body past it",
       postTo("/v1/user/sdk_config", configBodyOfSize(kLimit + 1),
              "application/x-www-form-urlencoded"),
       413, 0, messages::kBodyTooLarge},
      {"a form body of unannounced length", postChunked("/v1/user/sdk_config", tooLarge), 413, 0,
       messages::kBodyTooLarge},
      {"a text body", postTo("/v1/user/sdk_config", tooLarge, "text/plain"), 413, 0,
       messages::kBodyTooLarge},
      {"a JSON body", postTo("/v1/user/inbox", "[\"" + tooLarge + "\"]", "application/json"), 413,
       0, messages::kBodyTooLarge},
      {"a body to a path outside the commands", postTo("/me", tooLarge, "text/plain"), 413, 0,
       messages::kBodyTooLarge},
      {"a command that is refused unread",
       postTo("/v1/user/register", oversizedRegistration, "application/x-www-form-urlencoded"), 413,
       0, messages::kBodyTooLarge},
      // The kit finishes a store purchase on any receipt reply with a message; this refusal is
      // the size's fault, not the receipt's, so the purchase must stay to be reported again.
      {"a store receipt",
       postTo("/v1/user/payment_4", "receiptData=" + tooLarge, "application/x-www-form-urlencoded"),
       413, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.reply.status, c.httpStatus) << c.name;
    ASSERT_TRUE(c.reply.body.is_object()) << c.name << ": " << c.reply.body;
    EXPECT_EQ(c.reply.body["status"], c.status) << c.name;
    EXPECT_EQ(c.reply.body["msg"], std::string(c.msg)) << c.name;
  }
  EXPECT_FALSE(server->account("bob").has_value()) << "a refused body runs no command";
}

}  // namespace
}  // namespace orvek::server::testing
