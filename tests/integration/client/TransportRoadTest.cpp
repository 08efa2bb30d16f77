/*
 * Tests APIObject's transport against a RecordingServer: how a form POST is encoded and which
 * headers go with it, how replies are parsed, a refused connection, and a Graph GET. roundTrip
 * sends the request, checks that the callback did not run during the send, and drives the main run
 * loop until it has. It then runs until idle, so a second callback would show up as a count of 2.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Controller/APIObject.h"
#include "integration/client/RoadFixture.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::List;
using platform::Value;
using testing::Answer;
using testing::RecordedRequest;
using testing::RoadFixture;

class TransportRoadTest : public RoadFixture {
 protected:
  // Sends the request and waits for its one callback.
  std::optional<Value> roundTrip(const APIObject& request, bool viaGraph = false) {
    int calls = 0;
    std::optional<Value> reply;
    // The completion writes into roundTrip's locals, so roundTrip waits for it before returning.
    const auto completion = [&](std::optional<Value> value) {
      ++calls;
      reply = std::move(value);
    };
    if (viaGraph) {
      request.requestWithCompletionViaFacebook(completion);
    } else {
      request.requestWithCompletion(completion);
    }
    EXPECT_EQ(calls, 0) << "called back inside the send";
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return calls > 0; }, 10));
    // Running until idle lets a duplicate callback arrive before the count is checked.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 1);
    return reply;
  }
};

TEST_F(TransportRoadTest, AFormPostArrivesIntactWithItsHeaders) {
  server().answer("echo", Answer::json(Dictionary{{"status", 1}}));
  APIObject request(server().baseURL(), "echo");
  // Reserved characters ('&', '=', '+', '%', '/'), a non-ASCII letter and a quote must survive
  // encoding and decoding.
  request.addParam("text", "a b&c=d+e%f/ü\"");
  request.addParam("dup", "1");
  // Both values of a repeated key must arrive, in order, and the empty value must be sent too.
  request.addParam("dup", "2");
  request.addParam("empty", "");
  ASSERT_EQ(roundTrip(request), Value(Dictionary{{"status", 1}}));

  const RecordedRequest seen = server().last("echo");
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/v1/user/echo");
  EXPECT_EQ(seen.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen.header("Content-Length"), std::to_string(seen.body.size()));
  // The body must be exactly formText(), byte for byte.
  EXPECT_EQ(seen.body, request.formText());
  EXPECT_EQ(seen.form,
            (std::vector<RecordedRequest::Pair>{
                {"text", "a b&c=d+e%f/ü\""}, {"dup", "1"}, {"dup", "2"}, {"empty", ""}}));
}

TEST_F(TransportRoadTest, AnEmptyPostHasLengthZero) {
  server().answer("empty", Answer::json(Dictionary{}));
  ASSERT_EQ(roundTrip(APIObject(server().baseURL(), "empty")), Value(Dictionary{}));
  EXPECT_EQ(server().last("empty").body, "");
  // An empty body still carries an explicit Content-Length of "0".
  EXPECT_EQ(server().last("empty").header("Content-Length"), "0");
}

TEST_F(TransportRoadTest, RepliesAreJSONObjectsOrArraysWhateverTheStatus) {
  struct Case {
    const char* name;
    Answer answer;
    std::optional<Value> expected;
  };
  // A JSON object or array is delivered even with HTTP 500. Plain text, a bare JSON string and an
  // empty body all give nullopt.
  const std::vector<Case> cases = {
      {"object", Answer::json(Dictionary{{"msg", "ok"}}), Value(Dictionary{{"msg", "ok"}})},
      {"HTTP 500 object", Answer::json(Dictionary{{"status", 0}}, 500),
       Value(Dictionary{{"status", 0}})},
      {"array", Answer::json(List{Value(1)}), Value(List{Value(1)})},
      {"plain text", Answer::text("hello"), std::nullopt},
      {"a bare JSON string", Answer::text("\"ok\"", 200), std::nullopt},
      {"empty body", Answer::text(""), std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case re-answers the same "reply" command before sending.
    server().answer("reply", c.answer);
    EXPECT_EQ(roundTrip(APIObject(server().baseURL(), "reply")), c.expected) << c.name;
  }
}

TEST_F(TransportRoadTest, ARefusedConnectionCallsBackWithNothingOnTheMainQueue) {
  std::string deadHost;
  {
    // The URL names the port of a server that has already been stopped and destroyed.
    testing::RecordingServer gone;
    deadHost = gone.baseURL();
  }
  EXPECT_EQ(roundTrip(APIObject(deadHost, "login")), std::nullopt);
}

TEST_F(TransportRoadTest, AGraphRequestIsAGetWithTheQueryAfterTheHost) {
  server().answer("access_token", Answer::json(Dictionary{{"access_token", "x"}}));
  // The URL ends in '?' and the command is empty. The server still files the request as
  // "access_token", from the last path component.
  APIObject request(server().baseURL() + "/oauth/access_token?", "");
  request.addParam("client_id", "1 2");
  request.addParam("code", "a&b");
  ASSERT_EQ(roundTrip(request, true), Value(Dictionary{{"access_token", "x"}}));

  const RecordedRequest seen = server().last("access_token");
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.path, "/v1/user/oauth/access_token");
  EXPECT_EQ(seen.body, "");
  // A GET carries no body and no Content-Type.
  EXPECT_EQ(seen.header("Content-Type"), std::nullopt);
}

}  // namespace
}  // namespace orvek
