/*
 * Exercises the account-recovery, phone-code and profile-update commands in two forms: callback
 * commands called on APIHandler through the Call wrappers, and bus requests posted through the
 * notification center. SetUp logs each test in with kToken and seeds the player. Each test then
 * checks the exact form sent to the fake server, how its signature is built, which events are
 * posted and whether UserData changed. run() drives one callback command and records how often its
 * completion ran, what it got, and whether the busy indicator was hidden first. player() and
 * kSeeded let a test compare the whole stored player with the seeded state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "Utility/EventNames.h"
#include "Utility/StringHelper.h"
#include "integration/client/RoadFixture.h"
#include "platform/foundation/JSON.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::List;
using platform::Value;
using testing::Answer;
using testing::Heard;
using testing::isEncodedPassword;
using testing::kDeviceInfo;
using testing::RecordedRequest;
using testing::RoadFixture;
using Keys = std::vector<std::string>;
using Pairs = std::vector<RecordedRequest::Pair>;

constexpr const char* kToken = "tok-P";
const std::string kKey = testing::kAppKey;
using Call = std::function<void(APIHandler&, const Value&, APIHandler::Completion)>;

// Each Call adapts one APIHandler method to a shared signature, so case tables can hold the
// command to run; the completion is moved into the method.
const Call kForgot = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processForgotPassword(p, std::move(c));
};
const Call kOtp = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processSendPhoneOTP(p, std::move(c));
};
const Call kProfile = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processUpdateProfile(p, std::move(c));
};
const Call kGetPhoneCode = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processGetPhoneCode(p, std::move(c));
};
const Call kSendPhoneCode = [](APIHandler& h, const Value& p, APIHandler::Completion c) {
  h.processSendPhoneCode(p, std::move(c));
};

// Keeps every reply the handler hands to its delegate, so a test can count deliveries.
class RecordingDelegate : public APIHandlerDelegate {
 public:
  void sendBackResult(const Value& reply) override { replies.push_back(reply); }
  std::vector<Value> replies;
};

// The player's state before a profile reply, to see what a reply changes.
void seedPlayer() {
  const auto user = UserData::getInstance();
  user->setUserName("old_name");
  user->setEmail("old@example.com");
  user->setPhone("0911");
  // The e-mail starts unverified and the phone verified, so a reply that flips either flag shows
  // up in player().
  user->setActiveEmail(false);
  user->setActivePhone(true);
}

// The five stored player fields, compared as a whole; the defaulted == compares them member by
// member.
struct PlayerSnapshot {
  std::string userName;
  std::string email;
  std::string phone;
  bool activeEmail;
  bool activePhone;
  bool operator==(const PlayerSnapshot&) const = default;
};

// Found by gtest through argument lookup, so a failed snapshot comparison prints readable fields.
void PrintTo(const PlayerSnapshot& s, std::ostream* out) {
  *out << "{" << s.userName << ", " << s.email << ", " << s.phone << ", " << s.activeEmail << ", "
       << s.activePhone << "}";
}

PlayerSnapshot player() {
  const auto user = UserData::getInstance();
  return {user->userName(), user->email(), user->phone(), user->activeEmail(), user->activePhone()};
}

// Must match what seedPlayer writes; tests that expect no change compare against it.
const PlayerSnapshot kSeeded{"old_name", "old@example.com", "0911", false, true};

class ProfileRoadTest : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    logIn(kToken, UserData::kLoginTypeAccount);
    seedPlayer();
  }

  // Runs one callback command and waits for its completion, noting whether the busy indicator
  // had been hidden by the time it ran.
  Heard run(const Call& call, const Value& payload = Dictionary{}) {
    Heard heard;
    // Reset on each call so a value from an earlier run cannot leak into this one.
    hiddenBeforeCallback_ = false;
    // The completion captures heard by reference, so it must run before run() returns and heard
    // goes out of scope.
    call(*APIHandler::getInstance(), payload, [&](bool success, const Value& reply) {
      ++heard.calls;
      heard.success = success;
      heard.reply = reply;
      // Sampled when the completion runs, so a HideLoadingView posted after it does not count.
      hiddenBeforeCallback_ = bus().saw(Event_HideLoadingView);
    });
    // Waits for the first completion with a limit of 10; on a timeout the EXPECT records a failure
    // and the test goes on.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return heard.calls > 0; }, 10));
    // A second call would come in a later task.
    platform::RunLoop::main().runUntilIdle();
    return heard;
  }

  // Written by the completion in run() and read by tests right after run() returns.
  bool hiddenBeforeCallback_ = false;
};

// loginType 2, as a number or as text, picks the e-mail; 1 or no type picks the phone. Only the
// chosen contact is sent, followed by an empty captcha and the app id.
TEST_F(ProfileRoadTest, RecoverySendsTheOneContactItsLoginTypeNamesAndHidesTheBusyIndicatorFirst) {
  struct Case {
    const char* name;
    Value loginType;  // nil: not in the payload
    Pairs form;
    std::string signedText;
  };
  const std::vector<Case> cases = {
      {"by e-mail",
       2,
       {{"email", "a@b.vn"}, {"captcha", ""}, {"appId", "app-1"}},
       "app-1##a@b.vn#"},
      {"by e-mail, type as text",
       "2",
       {{"email", "a@b.vn"}, {"captcha", ""}, {"appId", "app-1"}},
       "app-1##a@b.vn#"},
      {"by phone", 1, {{"phone", "0900 1"}, {"captcha", ""}, {"appId", "app-1"}}, "app-1##0900 1#"},
      {"no type: by phone",
       Value(),
       {{"phone", "0900 1"}, {"captcha", ""}, {"appId", "app-1"}},
       "app-1##0900 1#"},
  };
  // A refusal is a reply too: the recovery screen reads its status and message.
  const Value reply = Dictionary{{"status", 0}, {"msg", "Email chưa được xác thực"}};
  // One answer serves every case; server().last reads each case's own request.
  server().answer("forgot_password", Answer::json(reply));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bus().clear();
    // Both contacts are offered each time, so the form shows which one loginType picked.
    Dictionary payload{{"email", "a@b.vn"}, {"phone", "0900 1"}};
    if (!c.loginType.isNil()) {
      payload.emplace("loginType", c.loginType);
    }

    const Heard heard = run(kForgot, payload);

    Pairs expected = c.form;
    // The sign is md5 of the signed text followed by the app key, and it is appended as the last
    // pair.
    expected.emplace_back("sign", StringHelper::md5(c.signedText + kKey));
    EXPECT_EQ(server().last("forgot_password").form, expected);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_TRUE(heard.success);
    EXPECT_EQ(heard.reply, reply);
    // The busy indicator is hidden before the completion runs, even when the reply is a refusal.
    EXPECT_TRUE(hiddenBeforeCallback_);
    EXPECT_EQ(bus().names(), Keys{Event_HideLoadingView}) << "the screen shows the message itself";
  }
}

// The bus form reports through the delegate's sendBackResult rather than through a completion.
TEST_F(ProfileRoadTest, RecoveryOnTheBusHandsARealReplyToTheDelegateOnly) {
  const auto delegate = std::make_shared<RecordingDelegate>();
  APIHandler::getInstance()->setDelegate(delegate);
  const Value reply = Dictionary{{"status", 1}, {"msg", "Mật khẩu mới đã được gửi"}};
  server().answer("forgot_password", Answer::json(reply));

  postAndWait(Request_ForgotPassword,
              Dictionary{{"email", "lan@example.com"}, {"phone", "not sent"}, {"loginType", 1}});

  // The bus form always recovers by e-mail.
  EXPECT_EQ(server().last("forgot_password").keys(), (Keys{"email", "captcha", "appId", "sign"}));
  EXPECT_EQ(server().last("forgot_password").field("sign"),
            StringHelper::md5("app-1##lan@example.com#" + kKey));
  EXPECT_EQ(delegate->replies, std::vector<Value>{reply});
  EXPECT_EQ(bus().names(), (Keys{Request_ForgotPassword, Event_HideLoadingView}));

  // Anything but a JSON object reaches nobody; the busy indicator still goes.
  for (const Answer& answer : {Answer::text("", 404), Answer::json(List{reply})}) {
    server().answer("forgot_password", answer);
    bus().clear();
    postAndWait(Request_ForgotPassword, Dictionary{{"email", "lan@example.com"}});
    // Still one delivery: neither the 404 nor the JSON array reached the delegate.
    EXPECT_EQ(delegate->replies.size(), 1u);
    EXPECT_EQ(bus().names(), (Keys{Request_ForgotPassword, Event_HideLoadingView}));
  }

  // Without a delegate the reply goes nowhere.
  server().answer("forgot_password", Answer::json(reply));
  // The empty pointer clears the delegate. The request still goes out, as the fourth
  // forgot_password call after the first and the two in the loop.
  APIHandler::getInstance()->setDelegate({});
  postAndWait(Request_ForgotPassword, Dictionary{{"email", "lan@example.com"}});
  EXPECT_EQ(server().count("forgot_password"), 4u);
  EXPECT_EQ(delegate->replies.size(), 1u);
}

// Each code command sends only the fields in its row, in that order. Extra payload keys such as
// appId or code are dropped, and missing or null values go out as empty strings.
TEST_F(ProfileRoadTest, CodeCommandsSendExactlyTheirParameters) {
  struct Case {
    const char* name;
    const char* command;
    Call call;
    Value payload;
    Pairs form;
  };
  // The phone code request signs only the token: md5 of the token, '#' and the key.
  const std::string phoneSign = StringHelper::md5(std::string(kToken) + "#" + kKey);
  const std::vector<Case> cases = {
      {"recovery code: no app id, no signature",
       "input_otp",
       kOtp,
       Dictionary{{"phone", "0900"}, {"otp", "123456"}, {"appId", "x"}},
       {{"phone", "0900"}, {"otp", "123456"}}},
      {"recovery code, fields missing or null",
       "input_otp",
       kOtp,
       Dictionary{{"otp", Value(platform::Null{})}},
       {{"phone", ""}, {"otp", ""}}},
      {"phone code request: signed token",
       "active_phone",
       kGetPhoneCode,
       Dictionary{{"code", "ignored"}},
       {{"accessToken", kToken}, {"sign", phoneSign}}},
      {"phone code confirmation: no signature",
       "active_phone",
       kSendPhoneCode,
       Dictionary{{"code", "004321"}},
       {{"accessToken", kToken}, {"code", "004321"}}},
      {"phone code confirmation without a code",
       "active_phone",
       kSendPhoneCode,
       Value(),
       {{"accessToken", kToken}, {"code", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every status reaches the caller, which reads "status" and "msg" itself.
    const Value reply = Dictionary{{"status", -1}, {"msg", "Sai mã"}};
    server().answer(c.command, Answer::json(reply));
    const Heard heard = run(c.call, c.payload);
    EXPECT_EQ(server().last(c.command).method, "POST");
    EXPECT_EQ(server().last(c.command).form, c.form);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_TRUE(heard.success);
    EXPECT_EQ(heard.reply, reply);
  }
  // The callers handle token expiry and messages; the client posts nothing for these.
  EXPECT_EQ(bus().names(), Keys{});
  // The stored player is left as seeded.
  EXPECT_EQ(player(), kSeeded);
}

TEST_F(ProfileRoadTest, ProfileUpdateSignsTheFormAndSendsTheTokenAfterTheSignature) {
  // password and confirmPass hold '&', '+' and non-ASCII text, so the encoding of each field
  // shows. checkbox is not among the keys sent.
  const Dictionary form{
      {"loginName", "lan.anh"},     {"password", "mới & 1"}, {"confirmPass", "cũ+2"},
      {"email", "lan@example.com"}, {"phone", "0987"},       {"address", "Huế"},
      {"birthday", "02/09/1990"},   {"cmnd", "0123"},        {"location_cmnd", "HN"},
      {"time_cmnd", "03/04/2010"},  {"checkbox", 1}};
  // Even a success leaves UserData to the calling screen.
  const Value reply = Dictionary{{"status", 1}, {"msg", "Cập nhật thành công"}, {"email", "x@y"}};
  server().answer("update_info", Answer::json(reply));

  const Heard heard = run(kProfile, form);

  const RecordedRequest request = server().last("update_info");
  // email is renamed mail, appId and deviceInfo lead the form, and accessToken follows sign
  // because it is not signed.
  EXPECT_EQ(request.keys(), (Keys{"appId", "deviceInfo", "loginName", "password", "confirmPass",
                                  "mail", "phone", "address", "birthday", "cmnd", "location_cmnd",
                                  "time_cmnd", "sign", "accessToken"}));
  const std::string password = request.field("password").value_or("");
  // The new password goes out encoded, checked by the fixture's isEncodedPassword; the sign uses
  // it in the form it is sent.
  EXPECT_TRUE(isEncodedPassword(password, "beG7m2kgJiAx")) << password;
  EXPECT_EQ(request.field("confirmPass"), "cũ+2") << "the current password goes as typed";
  EXPECT_EQ(request.field("mail"), "lan@example.com");
  EXPECT_EQ(request.field("deviceInfo"), kDeviceInfo);
  EXPECT_EQ(request.field("accessToken"), kToken);
  // address, appid, birthday, cmnd, confirmpass, deviceinfo, location_cmnd, loginname, mail,
  // password, phone, time_cmnd; never the token.
  EXPECT_EQ(request.field("sign"),
            StringHelper::md5("Huế#app-1#02/09/1990#0123#cũ+2#" + kDeviceInfo + "#HN#lan.anh#" +
                              "lan@example.com#" + password + "#0987#03/04/2010#" + kKey));
  EXPECT_EQ(heard.calls, 1);
  EXPECT_TRUE(heard.success);
  EXPECT_EQ(heard.reply, reply);
  EXPECT_EQ(bus().names(), Keys{}) << "the busy indicator is the caller's";
  EXPECT_EQ(player(), kSeeded);
}

// An empty, absent or null new password all drop the password key, so it is neither sent nor
// signed. The other missing fields are still sent empty.
TEST_F(ProfileRoadTest, ProfileUpdateWithoutANewPasswordLeavesThePasswordOut) {
  server().answer("update_info", Answer::json(Dictionary{{"status", 0}, {"msg", "Sai mật khẩu"}}));
  for (const Value& password : {Value(""), Value(), Value(platform::Null{})}) {
    SCOPED_TRACE(platform::JSON::serialize(password));
    // A numeric phone is sent as its text, "987".
    Dictionary form{{"loginName", "lan.anh"}, {"confirmPass", "cũ"}, {"phone", 987}};
    if (!password.isNil()) {
      form.emplace("password", password);
    }

    const Heard heard = run(kProfile, form);

    const RecordedRequest request = server().last("update_info");
    EXPECT_EQ(request.keys(),
              (Keys{"appId", "deviceInfo", "loginName", "confirmPass", "mail", "phone", "address",
                    "birthday", "cmnd", "location_cmnd", "time_cmnd", "sign", "accessToken"}));
    EXPECT_EQ(request.field("phone"), "987");
    // Only appId, confirmPass, deviceInfo, loginName and phone hold values, so the empty sorted
    // values leave runs of '#', as in "#app-1###cũ#".
    EXPECT_EQ(request.field("sign"),
              StringHelper::md5("#app-1###cũ#" + kDeviceInfo + "##lan.anh##987##" + kKey));
    EXPECT_TRUE(heard.success);
  }
}

// The bus form has its own field set: the token first, then the payload's username, password,
// email and phone, an empty captcha, the app id and sign.
TEST_F(ProfileRoadTest, ProfileUpdateOnTheBusSendsTheSignedForm) {
  server().answer("update_info", Answer::json(Dictionary{{"status", 0}}));

  postAndWait(Request_UpdateInfo, Dictionary{{"username", "lan.anh"},
                                             {"password", "mới 1"},
                                             {"email", "lan@example.com"},
                                             {"phone", "0987"}});

  const RecordedRequest request = server().last("update_info");
  EXPECT_EQ(request.keys(), (Keys{"accessToken", "password", "username", "email", "phone",
                                  "captcha", "appId", "sign"}));
  const std::string password = request.field("password").value_or("");
  EXPECT_TRUE(isEncodedPassword(password, "beG7m2kgMQ==")) << password;
  // accesstoken, appid, captcha, email, password, phone, username.
  EXPECT_EQ(request.field("sign"),
            StringHelper::md5(std::string(kToken) + "#app-1##lan@example.com#" + password +
                              "#0987#lan.anh#" + kKey));
}

// Status 1 overwrites the stored player from the reply: a null email and an absent phone both
// become empty, while "1" and 0 set the flags. Status -1 adds Event_TokenExpired before the toast.
// Any status in a JSON object shows msg, and a missing or non-object reply posts
// Response_UpdateInfo_Fail instead.
TEST_F(ProfileRoadTest, ProfileUpdateOnTheBusFollowsTheReplyConvention) {
  struct Case {
    const char* name;
    Answer answer;
    Keys events;
    PlayerSnapshot after;
  };
  const std::vector<Case> cases = {
      {"status 1: the player as the server now has it",
       Answer::json(Dictionary{{"status", 1},
                               {"msg", "Cập nhật thành công"},
                               {"username", "lan.anh"},
                               {"email", Value(platform::Null{})},
                               {"activeEmail", "1"},
                               {"activePhone", 0}}),
       {Request_UpdateInfo, Event_HideLoadingView, Response_UpdateInfo_Success, Event_ShowToast},
       {"lan.anh", "", "", true, false}},
      {"status 0",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Tên đã tồn tại"}, {"username", "x"}}),
       {Request_UpdateInfo, Event_HideLoadingView, Event_ShowToast},
       kSeeded},
      {"status -1",
       Answer::json(Dictionary{{"status", -1}, {"msg", "Hết phiên"}}),
       {Request_UpdateInfo, Event_HideLoadingView, Event_TokenExpired, Event_ShowToast},
       kSeeded},
      {"status 2 still shows its message",
       Answer::json(Dictionary{{"status", 2}, {"msg", "Thử lại sau"}}),
       {Request_UpdateInfo, Event_HideLoadingView, Event_ShowToast},
       kSeeded},
      {"no reply",
       Answer::text("", 404),
       {Request_UpdateInfo, Event_HideLoadingView, Response_UpdateInfo_Fail},
       kSeeded},
      {"a JSON array",
       Answer::json(List{Value(Dictionary{{"status", 1}})}),
       {Request_UpdateInfo, Event_HideLoadingView, Response_UpdateInfo_Fail},
       kSeeded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reseeding on each case undoes the status 1 case's changes for the cases after it.
    seedPlayer();
    bus().clear();
    server().answer("update_info", c.answer);

    postAndWait(Request_UpdateInfo, Dictionary{{"username", "lan.anh"}, {"password", ""}});

    EXPECT_EQ(bus().names(), c.events);
    EXPECT_EQ(player(), c.after);
    // The success event carries no payload.
    EXPECT_EQ(bus().payloadOf(Response_UpdateInfo_Success), Value());
  }
}

// Verification sends the stored e-mail, signed over token, app id and address. Statuses 1, 0 and
// -1 toast msg, status 2 shows nothing, and a missing reply posts Response_UpdateInfo_Fail.
TEST_F(ProfileRoadTest, EmailVerificationAsksForTheStoredAddressAndOnlyShowsTheAnswer) {
  struct Case {
    const char* name;
    Answer answer;
    Keys events;
    Value toast;  // nil: none
  };
  const std::vector<Case> cases = {
      {"status 1",
       Answer::json(Dictionary{{"status", 1}, {"msg", "Đã gửi email"}, {"activeEmail", true}}),
       {Request_ActiveEmail, Event_HideLoadingView, Event_ShowToast},
       Dictionary{{"msg", "Đã gửi email"}}},
      {"status 0",
       Answer::json(Dictionary{{"status", 0}, {"msg", "Chưa có email"}}),
       {Request_ActiveEmail, Event_HideLoadingView, Event_ShowToast},
       Dictionary{{"msg", "Chưa có email"}}},
      {"status -1",
       Answer::json(Dictionary{{"status", -1}, {"msg", "Hết phiên"}}),
       {Request_ActiveEmail, Event_HideLoadingView, Event_TokenExpired, Event_ShowToast},
       Dictionary{{"msg", "Hết phiên"}}},
      {"status 2 shows nothing",
       Answer::json(Dictionary{{"status", 2}, {"msg", "?"}}),
       {Request_ActiveEmail, Event_HideLoadingView},
       Value()},
      {"no reply",
       Answer::text("Bad Gateway", 502),
       {Request_ActiveEmail, Event_HideLoadingView, Response_UpdateInfo_Fail},
       Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bus().clear();
    server().answer("active_email", c.answer);

    // The payload is not read: the address is the logged-in player's.
    postAndWait(Request_ActiveEmail, Dictionary{{"email", "typed@example.com"}});

    const RecordedRequest request = server().last("active_email");
    EXPECT_EQ(request.form, (Pairs{{"accessToken", kToken},
                                   {"email", "old@example.com"},
                                   {"appId", "app-1"},
                                   {"sign", StringHelper::md5(std::string(kToken) +
                                                              "#app-1#old@example.com#" + kKey)}}));
    EXPECT_EQ(bus().names(), c.events);
    EXPECT_EQ(bus().payloadOf(Event_ShowToast), c.toast);
    EXPECT_EQ(player(), kSeeded) << "verified only once the player follows the mail";
  }
}

// A 404, plain text or a JSON array each give one completion with success false and a nil reply.
// Only recovery hides the busy indicator itself, before that completion; the other commands post
// nothing.
TEST_F(ProfileRoadTest, CallbackCommandsHearNoAndNothingWithoutAJsonObject) {
  struct Command {
    const char* command;
    Call call;
  };
  const std::vector<Command> commands = {{"forgot_password", kForgot},
                                         {"input_otp", kOtp},
                                         {"update_info", kProfile},
                                         {"active_phone", kGetPhoneCode},
                                         {"active_phone", kSendPhoneCode}};
  const std::vector<std::pair<const char*, Answer>> answers = {
      {"nothing (404)", Answer::text("", 404)},
      {"plain text", Answer::text("OK")},
      {"a JSON array", Answer::json(List{Value(Dictionary{{"status", 1}})})},
  };
  for (const auto& [what, answer] : answers) {
    for (const Command& c : commands) {
      SCOPED_TRACE(std::string(c.command) + ", " + what);
      server().answer(c.command, answer);
      bus().clear();
      const Heard heard = run(c.call);
      EXPECT_EQ(heard.calls, 1);
      EXPECT_FALSE(heard.success);
      EXPECT_TRUE(heard.reply.isNil());
      const bool isRecovery = std::string(c.command) == "forgot_password";
      EXPECT_EQ(bus().names(), isRecovery ? Keys{Event_HideLoadingView} : Keys{});
      EXPECT_EQ(hiddenBeforeCallback_, isRecovery);
    }
  }
}

// A null completion is allowed: the request still goes out and its reply is handled without a
// call.
TEST_F(ProfileRoadTest, CallbackCommandsMayBeCalledWithoutACallback) {
  server().answer("input_otp", Answer::json(Dictionary{{"status", 1}}));
  APIHandler::getInstance()->processSendPhoneOTP(Dictionary{{"phone", "0900"}}, nullptr);
  waitForReplies(1);
  EXPECT_EQ(server().count("input_otp"), 1u);
}

// Each bus request has exactly one observer, so a post is handled once.
TEST_F(ProfileRoadTest, BusRequestsAreHeardOnceAndNeedAPayloadWhereTheyReadOne) {
  const auto handler = APIHandler::getInstance();
  auto& center = platform::NotificationCenter::defaultCenter();
  for (const char* name : {Request_ForgotPassword, Request_UpdateInfo, Request_ActiveEmail}) {
    EXPECT_EQ(center.observerCount(handler.get(), name), 1u) << name;
  }

  // Recovery without a payload, and a profile update with none or with a string, are dropped
  // before sending, and no hide event is posted.
  post(Request_ForgotPassword);
  post(Request_UpdateInfo);
  post(Request_UpdateInfo, "not a dictionary");
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(log().count("APIHandler: sending"), 0u);
  EXPECT_FALSE(bus().saw(Event_HideLoadingView)) << "the busy indicator stays up";

  // The e-mail verification reads no payload, so it goes without one.
  server().answer("active_email", Answer::json(Dictionary{{"status", 1}}));
  // Posted with no payload at all, verification still sends its one request.
  postAndWait(Request_ActiveEmail);
  EXPECT_EQ(server().requests().size(), 1u);
  EXPECT_EQ(server().count("active_email"), 1u);
}

}  // namespace
}  // namespace orvek
