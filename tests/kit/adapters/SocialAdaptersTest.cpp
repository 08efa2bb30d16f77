/*
 * Checks the Facebook and Google sign-in adapters against fake clients. Each test sets what the
 * fake will answer, starts a login with a recording completion and drains the main queue. It then
 * checks the single status reported, the identity dictionary and what the fake was asked. The
 * recorder fails any report that arrives outside a drain, so results must come through main-queue
 * tasks. Table tests repeat SetUp and TearDown per row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controller/ServerAddresses.h"
#include "Utility/FacebookUtility.h"
#include "Utility/GooglePlusUtility.h"
#include "kit/adapters/AdapterFixture.h"
#include "platform/services/FacebookLoginResult.h"
#include "platform/services/FakeFacebookClient.h"
#include "platform/services/FakeGoogleSignInClient.h"
#include "platform/services/GoogleUser.h"
#include "platform/services/ServiceError.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::services::FacebookLoginResult;
using platform::services::FakeFacebookClient;
using platform::services::FakeGoogleSignInClient;
using platform::services::GoogleUser;
using platform::services::ServiceError;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a social adapter reported: one status and maybe an identity.
struct Outcome {
  // Compared with the adapters' kStatus constants.
  std::int64_t status;
  // In these tests, present only on success.
  std::optional<Dictionary> identity;
};

class SocialAdapterTest : public AdapterTest {
 protected:
  // A completion that notes each report, and checks that it arrived through the main queue.
  template <class Adapter>
  typename Adapter::Completion recorder() {
    // True onMainQueue needs this to run inside drain, on the test's own thread.
    return [this](std::int64_t status, const std::optional<Dictionary>& identity) {
      outcomes.push_back({status, identity});
      EXPECT_TRUE(onMainQueue()) << "a client result reached the kit outside the main queue";
    };
  }

  std::vector<Outcome> outcomes;
};

// --- Facebook ----------------------------------------------------------------------------------

class FacebookUtilityTest : public SocialAdapterTest {
 protected:
  void SetUp() override {
    SocialAdapterTest::SetUp();
    // The table tests call SetUp again on the same fixture object, so earlier outcomes would
    // otherwise carry over.
    outcomes.clear();
    facebook = std::make_shared<FakeFacebookClient>();
    platform::services::Services::setFacebookClient(facebook);
  }

  void logIn() {
    FacebookUtility::getInstance()->loginWithCompletion(recorder<FacebookUtility>());
    // The login reports only once the main queue runs.
    drain();
  }

  std::shared_ptr<FakeFacebookClient> facebook;
};

// The Graph me reply; token_for_business is requested but never appears in the mapped identity.
const Value kMe = Dictionary{{"id", "10001"},
                             {"name", "Nguyễn Văn A"},
                             {"email", "a@example.com"},
                             {"token_for_business", "biz"}};

// One login row: the token the client already holds, what a login would return, an optional me
// failure, and the expected status, login count and me request count.
struct FacebookLoginCase {
  const char* name;
  std::optional<std::string> currentToken;
  FacebookLoginResult login;
  std::optional<ServiceError> graphError;
  std::int64_t status;
  std::size_t logins;
  std::size_t graphRequests;
  std::string reportedToken;  // the identity's "accessToken" on success
};

TEST_F(FacebookUtilityTest, LogsInWhenNeededAndReportsOneStatus) {
  const ServiceError failure{"Facebook", 5, "no network"};
  // A held token skips the login even though the login is set to cancel; a cancelled or failed
  // login makes no me request, and a failed me after a login is an error with no identity.
  const std::vector<FacebookLoginCase> cases = {
      {"a current token goes straight to me", "held", FacebookLoginResult::cancelled(),
       std::nullopt, FacebookUtility::kStatusSuccess, 0, 1, "held"},
      {"a login, then me", std::nullopt, FacebookLoginResult::succeeded("fresh"), std::nullopt,
       FacebookUtility::kStatusSuccess, 1, 1, "fresh"},
      {"the player cancels", std::nullopt, FacebookLoginResult::cancelled(), std::nullopt,
       FacebookUtility::kStatusCancelled, 1, 0, ""},
      {"the login fails", std::nullopt, FacebookLoginResult::failed(failure), std::nullopt,
       FacebookUtility::kStatusError, 1, 0, ""},
      {"me fails after a login", std::nullopt, FacebookLoginResult::succeeded("fresh"), failure,
       FacebookUtility::kStatusError, 1, 1, ""},
  };
  for (const FacebookLoginCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // An absent token means the client holds no session.
    facebook->setAccessToken(c.currentToken);
    facebook->setLoginResult(c.login);
    if (c.graphError) {
      facebook->setGraphError(*c.graphError);
    } else {
      facebook->setGraphResult(kMe);
    }

    logIn();

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].status, c.status);
    EXPECT_EQ(facebook->logins().size(), c.logins);
    // Each login asks for these three permissions in this order.
    for (const auto& permissions : facebook->logins()) {
      EXPECT_THAT(permissions, ElementsAre("public_profile", "email", "business_management"));
    }
    ASSERT_EQ(facebook->graphRequests().size(), c.graphRequests);
    for (const auto& request : facebook->graphRequests()) {
      EXPECT_EQ(request.path, "me");
      // One fields string asks for the picture, id, name, e-mail and business token.
      EXPECT_EQ(
          Value(request.parameters),
          Value(Dictionary{{"fields", "picture.type(normal),id,name,email,token_for_business"}}));
    }
    if (c.status == FacebookUtility::kStatusSuccess) {
      ASSERT_TRUE(outcomes[0].identity);
      EXPECT_EQ(Value(*outcomes[0].identity)["accessToken"], Value(c.reportedToken));
    } else {
      EXPECT_FALSE(outcomes[0].identity);
    }
    TearDown();
  }
}

TEST_F(FacebookUtilityTest, MapsTheMeReplyToTheIdentity) {
  // The picture URL is built from the configured GraphURL, the id and "/picture".
  ServerAddresses::applyConfiguration(Dictionary{{"GraphURL", "http://127.0.0.1:8/graph"}});
  facebook->setAccessToken("tok");
  facebook->setGraphResult(kMe);
  logIn();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(Value(*outcomes[0].identity), Value(Dictionary{
                                              {"id", "10001"},
                                              {"name", "Nguyễn Văn A"},
                                              {"email", "a@example.com"},
                                              {"url", "http://127.0.0.1:8/graph/10001/picture"},
                                              {"accessToken", "tok"},
                                          }));

  // What the Graph API left out (or sent as null) is the empty string, never missing.
  outcomes.clear();
  // A reply with only an id and a null e-mail.
  facebook->setGraphResult(Dictionary{{"id", "7"}, {"email", platform::Null{}}});
  logIn();
  ASSERT_EQ(outcomes.size(), 1u);
  const Value identity(*outcomes[0].identity);
  EXPECT_EQ(identity["name"], Value(""));
  EXPECT_EQ(identity["email"], Value(""));
  // The picture URL needs only the id.
  EXPECT_EQ(identity["url"], Value("http://127.0.0.1:8/graph/7/picture"));
}

TEST_F(FacebookUtilityTest, LogOutForgetsTheToken) {
  facebook->setAccessToken("tok");
  const auto adapter = FacebookUtility::getInstance();
  // isLogin follows the client's current token.
  EXPECT_TRUE(adapter->isLogin());
  adapter->logOut();
  // logOut reaches the client once and leaves no token.
  EXPECT_EQ(facebook->logOuts(), 1u);
  EXPECT_FALSE(adapter->isLogin());
}

// --- Google ------------------------------------------------------------------------------------

class GooglePlusUtilityTest : public SocialAdapterTest {
 protected:
  void SetUp() override {
    SocialAdapterTest::SetUp();
    outcomes.clear();
    google = std::make_shared<FakeGoogleSignInClient>();
    platform::services::Services::setGoogleSignInClient(google);
  }

  void signIn() {
    GooglePlusUtility::getInstance()->loginWithCompletion(recorder<GooglePlusUtility>());
    drain();
  }

  std::shared_ptr<FakeGoogleSignInClient> google;
};

struct GoogleCase {
  const char* name;
  std::shared_ptr<const GoogleUser> user;  // nullptr: the client reports an error
  std::int64_t status;
  std::optional<Dictionary> identity;
};

TEST_F(GooglePlusUtilityTest, ReportsTheSignedInProfileOrAnError) {
  // The user object itself gives the 200 px address, and it must differ from the 100 px one so the
  // size is really used.
  const auto withPicture = std::make_shared<GoogleUser>("g-1", "Trần Thị B", "b@example.com",
                                                        "https://images.example.com/b.png");
  // How the client spells a size in the address is its own business; the kit asks for 200 px.
  const std::string picture200 = withPicture->imageURL(200)->absoluteString;
  ASSERT_NE(picture200, withPicture->imageURL(100)->absoluteString);
  // No picture gives an empty url, and any error, a cancellation included, gives kStatusError with
  // no identity.
  const std::vector<GoogleCase> cases = {
      {"a profile with a picture", withPicture, GooglePlusUtility::kStatusSuccess,
       Dictionary{
           {"id", "g-1"}, {"name", "Trần Thị B"}, {"email", "b@example.com"}, {"url", picture200}}},
      {"a profile without picture or e-mail", std::make_shared<GoogleUser>("g-2", "C", ""),
       GooglePlusUtility::kStatusSuccess,
       Dictionary{{"id", "g-2"}, {"name", "C"}, {"email", ""}, {"url", ""}}},
      {"an error, a cancelled sign-in included", nullptr, GooglePlusUtility::kStatusError,
       std::nullopt},
  };
  for (const GoogleCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.user) {
      google->setSignInUser(c.user);
    } else {
      google->setSignInError(ServiceError{"Google", -5, "The user canceled the sign-in flow."});
    }
    signIn();
    // One sign-in per row.
    EXPECT_EQ(google->signIns(), 1u);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].status, c.status);
    EXPECT_EQ(outcomes[0].identity.has_value(), c.identity.has_value());
    // Guarded so a missing identity fails once on the check above instead of crashing here.
    if (c.identity && outcomes[0].identity) {
      EXPECT_EQ(Value(*outcomes[0].identity), Value(*c.identity));
    }
    TearDown();
  }
}

TEST_F(GooglePlusUtilityTest, ShowsTheSignInScreenOverTheTopMostScreen) {
  // A root screen with a panel presented over it; the sign-in screen must go over the panel, the
  // top-most screen.
  const auto window = std::make_shared<platform::ui::Window>();
  window->setRootViewController(std::make_shared<platform::ui::ViewController>());
  window->makeKeyAndVisible();
  const auto panel = std::make_shared<platform::ui::ViewController>();
  window->rootViewController()->presentViewController(panel, false);

  const auto signInScreen = std::make_shared<platform::ui::ViewController>();
  google->setSignInViewController(signInScreen);
  // The fake holds its result until completeSignIn, so the presented screen can be seen before any
  // outcome.
  google->setCompletesSignInAtOnce(false);
  google->setSignInUser(std::make_shared<GoogleUser>("g-1", "B", "b@example.com"));

  signIn();
  EXPECT_EQ(panel->presentedViewController(), signInScreen);
  EXPECT_THAT(outcomes, IsEmpty());

  google->completeSignIn();
  drain();
  // Advancing by the transition duration lets the dismissal finish: only the sign-in screen goes,
  // and the panel stays.
  platform::RunLoop::main().advance(platform::ui::ViewController::kTransitionDuration);
  EXPECT_EQ(panel->presentedViewController(), nullptr);
  EXPECT_EQ(window->rootViewController()->presentedViewController(), panel);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].status, GooglePlusUtility::kStatusSuccess);
}

TEST_F(GooglePlusUtilityTest, PassesTheClientIDAndDisconnectsOnLogOut) {
  const auto adapter = GooglePlusUtility::getInstance();
  // The client ID reaches the client and reads back the same from the adapter.
  adapter->setClientID("123.apps.example.com");
  EXPECT_EQ(google->clientID(), "123.apps.example.com");
  EXPECT_EQ(adapter->clientID(), "123.apps.example.com");

  google->setCurrentUser(std::make_shared<GoogleUser>("g-1", "B", ""));
  // logOut disconnects the current user, checked after a drain.
  adapter->logOut();
  drain();
  EXPECT_EQ(google->disconnects(), 1u);
  EXPECT_EQ(google->currentUser(), nullptr);
}

}  // namespace
}  // namespace orvek::testing
