// The stand-ins a device without the outside services gets, and the registry that hands them
// out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ServicesTestSupport.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeStore.h"
#include "platform/services/LocalAttributionTracker.h"
#include "platform/services/SandboxStore.h"

namespace platform::services::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Keeps every sign-in delegate callback in arrival order and fails the test for any callback made
// while drain() is not running, that is, one made directly inside the client call instead of from
// the main queue.
class RecordingGoogleDelegate : public GoogleSignInDelegate {
 public:
  void didSignIn(GoogleSignInClient&, const std::shared_ptr<const GoogleUser>& user,
                 const std::optional<ServiceError>& error) override {
    EXPECT_TRUE(draining());
    reports.push_back({"signIn", user, error});
  }
  void didDisconnect(GoogleSignInClient&, const std::shared_ptr<const GoogleUser>& user,
                     const std::optional<ServiceError>& error) override {
    EXPECT_TRUE(draining());
    reports.push_back({"disconnect", user, error});
  }

  // One callback: its kind ("signIn" or "disconnect") together with the user and error that were
  // passed to it.
  struct Report {
    std::string kind;
    std::shared_ptr<const GoogleUser> user;
    std::optional<ServiceError> error;
  };
  std::vector<Report> reports;
};

using DefaultServicesTest = ServicesTest;

// Checks that the default Facebook and Google clients answer every request with an error, never
// with a token or a user, and only once the main queue runs.
TEST_F(DefaultServicesTest, SocialClientsBehaveAsUnavailableServices) {
  auto facebook = Services::facebookClient();
  const Value url(URL{"orvek-test://login"});
  facebook->applicationDidFinishLaunching(Value(), Value());
  facebook->activateApp();
  // The default client claims no URL it is asked to open.
  EXPECT_FALSE(facebook->openURL(Value(), url, Value("com.example"), Value()));
  EXPECT_EQ(facebook->currentAccessToken(), std::nullopt);

  std::optional<FacebookLoginResult> login;
  facebook->logIn({"public_profile", "email"}, [&](const FacebookLoginResult& result) {
    EXPECT_TRUE(draining());
    login = result;
  });
  std::optional<ServiceError> graphError;
  // Starts out non-nil so that the isNil check below proves the callback replaced it with nil.
  Value graphResult("untouched");
  facebook->graphRequest("me", {{"fields", "id,name"}},
                         [&](const Value& result, const std::optional<ServiceError>& error) {
                           graphResult = result;
                           graphError = error;
                         });
  // No reply may arrive before drain(), because replies are posted to the main queue.
  EXPECT_FALSE(login.has_value()) << "answered inside the call";
  drain();
  ASSERT_TRUE(login.has_value());
  EXPECT_TRUE(login->error().has_value());
  // The login is reported as an error, not as a cancellation by the user.
  EXPECT_FALSE(login->isCancelled());
  EXPECT_FALSE(login->token().has_value());
  EXPECT_TRUE(graphResult.isNil());
  EXPECT_TRUE(graphError.has_value());
  EXPECT_EQ(facebook->currentAccessToken(), std::nullopt);

  auto google = Services::googleSignInClient();
  auto delegate = std::make_shared<RecordingGoogleDelegate>();
  google->setDelegate(delegate);
  google->setClientID("client-id.apps");
  EXPECT_EQ(google->clientID(), "client-id.apps");
  EXPECT_FALSE(google->handleURL(url, Value(), Value()));
  google->signIn();
  google->disconnect();
  // Both calls are still pending before the queue runs.
  EXPECT_TRUE(delegate->reports.empty());
  drain();
  // Exactly one report per call, and the order of the calls is kept, with signIn first.
  ASSERT_EQ(delegate->reports.size(), 2u);
  for (const auto& report : delegate->reports) {
    SCOPED_TRACE(report.kind);
    EXPECT_EQ(report.user, nullptr);
    EXPECT_TRUE(report.error.has_value());
  }
  EXPECT_EQ(delegate->reports[0].kind, "signIn");
  EXPECT_EQ(google->currentUser(), nullptr);
}

// Checks that the registry returns the same instance until it is replaced or reset, and that reset
// brings back a fresh default sandbox store and a new Facebook client.
TEST_F(DefaultServicesTest, TheRegistryHandsOutOneServiceOfEachKindUntilReset) {
  auto sandbox = std::dynamic_pointer_cast<SandboxStore>(Services::store());
  ASSERT_NE(sandbox, nullptr) << "the default store is the sandbox";
  // The default sandbox keeps its folder directly inside the data folder that ServicesTest::SetUp
  // sets.
  EXPECT_EQ(sandbox->folder().parent_path(), dataFolder.path());
  EXPECT_EQ(Services::store(), sandbox);

  auto fake = std::make_shared<FakeStore>();
  Services::setStore(fake);
  EXPECT_EQ(Services::store(), fake);
  const auto facebook = Services::facebookClient();
  EXPECT_EQ(Services::facebookClient(), facebook);

  Services::reset();
  // After reset the replacement is gone, and a new SandboxStore is built in its place.
  EXPECT_NE(Services::store(), fake);
  EXPECT_NE(std::dynamic_pointer_cast<SandboxStore>(Services::store()), nullptr);
  EXPECT_NE(Services::facebookClient(), facebook);
}

// Checks that a tracker id maps to a single tracker per analytics service, and that screen views
// go out through that service.
TEST_F(DefaultServicesTest, AnalyticsTrackersAreOnePerIdAndSendThroughTheirService) {
  auto analytics = std::make_shared<FakeAnalytics>();
  Services::setAnalytics(analytics);
  auto tracker = Services::analytics()->tracker("tracker-1");
  EXPECT_EQ(Services::analytics()->tracker("tracker-1"), tracker);
  tracker->setScreenName("init");
  tracker->sendScreenView();
  Services::analytics()->tracker("tracker-2")->sendScreenView();
  // A tracker that never set a screen name sends an empty name.
  EXPECT_EQ(analytics->screenViews(),
            (std::vector<FakeAnalytics::ScreenView>{{"tracker-1", "init"}, {"tracker-2", ""}}));

  // A tracker kept past its service's replacement sends nowhere.
  Services::reset();
  // Drops the last outside reference to the fake, so the old tracker sends after its service is
  // gone; the test only requires that this call returns.
  analytics.reset();
  tracker->sendScreenView();
  Services::analytics()->tracker("tracker-1")->sendScreenView();  // the default only logs
  Services::adConversionReporter()->report("123", "label", "1.0", false);
  // The default analytics and ad conversion reporter write to the log sink that ServicesTest
  // captures.
  EXPECT_FALSE(logLines.empty());
}

// Checks that the install id is fixed per data folder and differs between folders, and that launch
// logging shows the app id but never the dev key.
TEST_F(DefaultServicesTest, TheInstallIDStaysWithTheInstallAndTheDevKeyIsNeverLogged) {
  TempFolder other;
  const std::string id = LocalAttributionTracker(dataFolder.path()).installID();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(LocalAttributionTracker(dataFolder.path()).installID(), id);
  // A different folder yields a different id, so the id is stored in the folder rather than taken
  // from the device.
  EXPECT_NE(LocalAttributionTracker(other.path()).installID(), id);

  auto tracker = Services::attributionTracker();
  // The default constructor uses the data folder from Environment, which is dataFolder here, so
  // the registry's tracker reads the same id.
  EXPECT_EQ(tracker->installID(), LocalAttributionTracker().installID());
  tracker->setDevKey("dev-key-that-must-not-leak");
  tracker->setAppID("id1234567");
  tracker->trackAppLaunch();
  ASSERT_FALSE(logLines.empty());
  // Every captured line is checked, not only the last one.
  for (const auto& line : logLines) {
    EXPECT_THAT(line, Not(HasSubstr("dev-key-that-must-not-leak")));
  }
  EXPECT_THAT(logLines.back(), HasSubstr("id1234567"));
}

// The install id can be the first file written, before any store, so it may be what makes the data
// folder, which also holds the secrets.
TEST_F(DefaultServicesTest, TheFirstServiceFileMakesOwnerOnlyFoldersWhateverTheUmask) {
  // Two levels are missing below the temporary folder, so writing the id has to create both of
  // them.
  const std::filesystem::path data = dataFolder.path() / "missing" / "data";
  Environment::setDataDirectory(data);
  // With a umask of 0, default creation modes would stay open, so owner-only results show that the
  // code sets the modes itself. The old umask is restored before any assertion can end the test.
  const mode_t previous = ::umask(0);
  const std::string id = LocalAttributionTracker().installID();
  ::umask(previous);

  EXPECT_EQ(LocalAttributionTracker().installID(), id) << "the id was not kept";
  // The parent, the data folder and the tracker's own default folder must each be exactly read,
  // write and execute for the owner only.
  for (const auto& folder : {data.parent_path(), data, LocalAttributionTracker::defaultFolder()}) {
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all)
        << folder;
  }
}

}  // namespace
}  // namespace platform::services::testing
