/*
 * Tests APIHandler's support and Graph commands against a RecordingServer. Each test sets the
 * server's answer for a command, calls the command through a Call wrapper with run, then checks
 * the recorded form or query and what the completion heard. SetUp points the Graph address at the
 * same server and logs in with "tok-S", which the account commands are expected to send back as
 * accessToken. countPosts reads the bus's posted event names so the tests can check when the busy
 * indicator is hidden.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/EventNames.h"
#include "Utility/StringHelper.h"
#include "integration/client/RoadFixture.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::List;
using platform::Value;
using testing::Answer;
using testing::Heard;
using testing::RecordedRequest;
using testing::RoadFixture;
using Keys = std::vector<std::string>;
using Pairs = std::vector<RecordedRequest::Pair>;

// One command of the client, called with a payload and a completion.
using Call = std::function<void(APIHandler&, const Value&, APIHandler::Completion)>;

class SupportRoadTest : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    // serveGraph sets ServerURL again beside GraphURL, so both kinds of request reach this one
    // server.
    serveGraph();
    logIn("tok-S", UserData::kLoginTypeAccount);
  }

  // Runs one command and waits for its completion; the completion also notes whether the busy
  // indicator had been hidden by then.
  Heard run(const Call& call, const Value& payload = Dictionary{}) {
    Heard heard;
    // The completion writes into run's own locals, so run must not return before it has fired.
    call(*APIHandler::getInstance(), payload, [&](bool success, const Value& reply) {
      ++heard.calls;
      heard.success = success;
      heard.reply = reply;
      // This is overwritten on each call, so it holds the state seen by the most recent
      // completion.
      hiddenBeforeCallback_ = countPosts(Event_HideLoadingView) > 0;
    });
    // This is EXPECT and not ASSERT, so on a 10 s timeout run still returns, with calls at 0.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return heard.calls > 0; }, 10));
    // A second call would come in a later task; let any pending work run.
    platform::RunLoop::main().runUntilIdle();
    return heard;
  }

  // The count covers every post since the fixture started, so callers that need one call's posts
  // take a difference.
  std::size_t countPosts(const char* name) {
    std::size_t n = 0;
    for (const std::string& posted : bus().names()) {
      n += posted == name ? 1 : 0;
    }
    return n;
  }

  bool hiddenBeforeCallback_ = false;
};

// Each wrapper reaches one server command: kFeedback "feedback", kTrans "trans", kInbox "inbox",
// kFbToken "access_token", kFbInfo "fb_info" and kMe "me".
const Call kFeedback = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processAssistance(p, std::move(c));
};
const Call kTrans = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processGetTransitionHistory(p, std::move(c));
};
const Call kInbox = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processNotification(p, std::move(c));
};
const Call kFbToken = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processGetFacebookToken(p, std::move(c));
};
const Call kFbInfo = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processGetFacebookTokenLong(p, std::move(c));
};
const Call kMe = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processGetFacebookInfo(p, std::move(c));
};

TEST_F(SupportRoadTest, FeedbackSignsTheFormUnderTheLoggedInNameAndHidesTheBusyIndicator) {
  // The form must carry this logged-in name, not the payload's "typed-name".
  UserData::getInstance()->setUserName("player_9");
  // A refusal is still a reply: YES with it.
  const Value reply = Dictionary{{"status", 0}, {"msg", "later"}};
  server().answer("feedback", Answer::json(reply));

  const Heard heard = run(kFeedback, Dictionary{{"user", "typed-name"},
                                                {"type", "2"},
                                                {"name_char", "Hùng"},
                                                {"name_sv", "S1"},
                                                {"time_error", "01/02/2026"},
                                                {"contact", "a@b.c"},
                                                {"desc", "lost 5 & more"},
                                                {"purchase_type", 4}});

  const RecordedRequest request = server().last("feedback");
  // appId comes first and is taken from setAppID. transid is added even though the payload lacks
  // it, and sign is last.
  EXPECT_EQ(request.keys(), (Keys{"appId", "user", "type", "name_char", "name_sv", "time_error",
                                  "contact", "desc", "purchase_type", "transid", "sign"}));
  EXPECT_EQ(request.field("appId"), testing::kAppId);
  EXPECT_EQ(request.field("user"), "player_9");
  EXPECT_EQ(request.field("name_char"), "Hùng");
  EXPECT_EQ(request.field("desc"), "lost 5 & more");
  // The integer 4 in the payload is sent as the text "4".
  EXPECT_EQ(request.field("purchase_type"), "4");
  EXPECT_EQ(request.field("transid"), "");
  // Sorted: appId, contact, desc, name_char, name_sv, purchase_type, time_error, transid, type,
  // user.
  EXPECT_EQ(request.field("sign"),
            StringHelper::md5("app-1#a@b.c#lost 5 & more#Hùng#S1#4#01/02/2026##2#player_9#" +
                              std::string(testing::kAppKey)));

  EXPECT_EQ(heard.calls, 1);
  EXPECT_TRUE(heard.success);
  EXPECT_EQ(heard.reply, reply);
  EXPECT_TRUE(hiddenBeforeCallback_);
  // Exactly one post means the indicator is hidden once, not again after the completion.
  EXPECT_EQ(countPosts(Event_HideLoadingView), 1u);
}

TEST_F(SupportRoadTest, AccountServerCommandsSendExactlyTheirParametersUnsigned) {
  struct Case {
    const char* command;
    Call call;
    Value payload;
    Pairs expected;
  };
  // The first trans case drops the payload's appId "x". The second case shows a missing page is
  // sent as "". inbox with an absent payload still sends accessToken and the set-up appId. fb_info
  // renames access_token to fb_token, keeps '/' and '+' intact and sends no accessToken.
  const std::vector<Case> cases = {
      {"trans",
       kTrans,
       Dictionary{{"page", "2"}, {"appId", "x"}},
       {{"accessToken", "tok-S"}, {"page", "2"}}},
      {"trans", kTrans, Dictionary{}, {{"accessToken", "tok-S"}, {"page", ""}}},
      {"inbox", kInbox, Value(), {{"accessToken", "tok-S"}, {"appId", "app-1"}}},
      {"fb_info",
       kFbInfo,
       Dictionary{{"access_token", "short/T+1"}},
       {{"appId", "app-1"}, {"fb_token", "short/T+1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Value reply = Dictionary{{"status", 1}, {"data", List{1, 2}}};
    server().answer(c.command, Answer::json(reply));
    const Heard heard = run(c.call, c.payload);
    // last() returns the newest request of the command, so the second trans case reads its own
    // request rather than the first case's.
    EXPECT_EQ(server().last(c.command).method, "POST");
    EXPECT_EQ(server().last(c.command).form, c.expected);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_TRUE(heard.success);
    EXPECT_EQ(heard.reply, reply);
  }
  // Only the support request touches the busy indicator.
  EXPECT_EQ(countPosts(Event_HideLoadingView), 0u);
}

TEST_F(SupportRoadTest, CodeForTokenIsAGraphGetWithItsQueryInOrder) {
  const auto config = SDKConfig::getInstance();
  config->setClientIdFacebook("fb-app 1");
  // The query must carry values with spaces, '?', '&' and '#' and decode back to exactly these.
  config->setLinkRedirect("https://game.example/cb?x=1&y=2");
  config->setClientSecretFacebook("sec#ret");
  // A Graph error is an object too: delivered with YES.
  const Value error = Dictionary{{"error", Dictionary{{"message", "bad code"}}}};
  server().answer("access_token", Answer::json(error));

  const Heard heard = run(kFbToken, Dictionary{{"code", "AB&C"}});

  const RecordedRequest request = server().last("access_token");
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/graph/v2.8/oauth/access_token");
  // Parameter order is part of the check: client_id, redirect_uri, client_secret, then code.
  EXPECT_EQ(request.query, (Pairs{{"client_id", "fb-app 1"},
                                  {"redirect_uri", "https://game.example/cb?x=1&y=2"},
                                  {"client_secret", "sec#ret"},
                                  {"code", "AB&C"}}));
  EXPECT_TRUE(heard.success);
  EXPECT_EQ(heard.reply, error);
}

TEST_F(SupportRoadTest, ProfileIsAGraphGetOfTheToken) {
  const Value profile = Dictionary{{"id", "77"}, {"name", "Lan"}};
  server().answer("me", Answer::json(profile));

  const Heard heard = run(kMe, Dictionary{{"access_token", "T/1"}});

  const RecordedRequest request = server().last("me");
  EXPECT_EQ(request.method, "GET");
  // The version segment seen in the access_token path is absent here.
  EXPECT_EQ(request.path, "/graph/me");
  EXPECT_EQ(request.query, (Pairs{{"access_token", "T/1"}}));
  EXPECT_TRUE(heard.success);
  EXPECT_EQ(heard.reply, profile);
}

TEST_F(SupportRoadTest, EveryCommandHearsNoAndNothingWithoutAJsonObject) {
  struct Case {
    const char* command;
    Call call;
  };
  const std::vector<Case> commands = {{"feedback", kFeedback}, {"trans", kTrans},
                                      {"inbox", kInbox},       {"access_token", kFbToken},
                                      {"fb_info", kFbInfo},    {"me", kMe}};
  // The three answers cover no object: a 404 with an empty body, plain text, and a JSON array
  // whose element is an object.
  const std::vector<std::pair<const char*, std::optional<Answer>>> answers = {
      {"no reply", std::nullopt},
      {"plain text", Answer::text("OK")},
      {"JSON array", Answer::json(List{Dictionary{{"status", 1}}})},
  };
  for (const auto& [what, answer] : answers) {
    for (const Case& c : commands) {
      SCOPED_TRACE(std::string(c.command) + ", " + what);
      if (answer) {
        server().answer(c.command, *answer);
      } else {
        // This matches what an unanswered command gets, and it also replaces any answer left by an
        // earlier pass for this command.
        server().answer(c.command, Answer::text("", 404));
      }
      // The count before the call and the reset flag make each pass judge only its own call.
      const std::size_t hidden = countPosts(Event_HideLoadingView);
      hiddenBeforeCallback_ = false;
      const Heard heard = run(c.call);
      EXPECT_EQ(heard.calls, 1);
      EXPECT_FALSE(heard.success);
      EXPECT_TRUE(heard.reply.isAbsent());
      const bool isFeedback = std::string(c.command) == "feedback";
      // Only feedback posts the hide event, and it does so once even when it fails.
      EXPECT_EQ(countPosts(Event_HideLoadingView) - hidden, isFeedback ? 1u : 0u);
      if (isFeedback) {
        EXPECT_TRUE(hiddenBeforeCallback_);
      }
    }
  }
}

}  // namespace
}  // namespace orvek
