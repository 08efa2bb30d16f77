/*
 * Posts host application events on the default notification center and checks what the Facebook,
 * Google sign-in and attribution adapters pass on to fakes installed in SetUp. An adapter hears
 * events only once its single instance exists, so most tests call getInstance before posting. The
 * kit reset between tests removes the instances, and the table test repeats SetUp and TearDown for
 * each row to get a fresh set.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Utility/AppsFlyerUtility.h"
#include "Utility/EventNames.h"
#include "Utility/FacebookUtility.h"
#include "Utility/GooglePlusUtility.h"
#include "kit/adapters/AdapterFixture.h"
#include "platform/services/FakeAttributionTracker.h"
#include "platform/services/FakeFacebookClient.h"
#include "platform/services/FakeGoogleSignInClient.h"
#include "platform/ui/Application.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Null;
using platform::URL;
using platform::Value;
using platform::services::FakeAttributionTracker;
using platform::services::FakeFacebookClient;
using platform::services::FakeGoogleSignInClient;
using Call = FakeAttributionTracker::Call;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands for the host's application object, which travels in the payloads untouched.
class HostApplication : public platform::Object {};

// Posts a named event, with an empty value as payload when none is given.
void post(const char* name, Value payload = Value()) {
  platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
}

class HostEventsTest : public AdapterTest {
 protected:
  // Fresh fakes are installed after the kit reset, so adapters made afterwards talk to them.
  void SetUp() override {
    AdapterTest::SetUp();
    facebook = std::make_shared<FakeFacebookClient>();
    google = std::make_shared<FakeGoogleSignInClient>();
    tracker = std::make_shared<FakeAttributionTracker>();
    platform::services::Services::setFacebookClient(facebook);
    platform::services::Services::setGoogleSignInClient(google);
    platform::services::Services::setAttributionTracker(tracker);
  }

  std::shared_ptr<FakeFacebookClient> facebook;
  std::shared_ptr<FakeGoogleSignInClient> google;
  std::shared_ptr<FakeAttributionTracker> tracker;
  // Compared as a Value to show it passes through untouched.
  std::shared_ptr<HostApplication> application = std::make_shared<HostApplication>();
};

// The four values of a URL opening as a client received them.
struct Opened {
  Value application;
  Value url;
  Value sourceApplication;
  Value annotation;
  bool operator==(const Opened&) const = default;
};

// Lets gtest print an Opened in failure messages.
void PrintTo(const Opened& opened, std::ostream* out) {
  *out << "{" << opened.application.description() << ", " << opened.url.description() << ", "
       << opened.sourceApplication.description() << ", " << opened.annotation.description() << "}";
}

struct OpenCase {
  const char* name;
  const char* event;
  Value payload;
  // What the Facebook client's URL hook gets; the Google client gets the same minus the
  // application.
  Opened expected;
};

// Both event forms must give the same four values: null entries, missing option keys and a null
// application all become empty values.
TEST_F(HostEventsTest, UrlOpeningsReachBothClientsWithNullAsAbsent) {
  const URL url{"fb123://authorize#access_token=x"};
  const Value annotation = Dictionary{{"k", "v"}};
  const std::vector<OpenCase> cases = {
      {"openURL as the host gave it",
       Event_AppOpenUrl,
       Dictionary{{"application", application},
                  {"url", url},
                  {"sourceApplication", "com.example.browser"},
                  {"annotation", annotation}},
       {application, url, "com.example.browser", annotation}},
      {"a null source application is absent",
       Event_AppOpenUrl,
       Dictionary{{"application", application},
                  {"url", url},
                  {"sourceApplication", Null{}},
                  {"annotation", Null{}}},
       {application, url, Value(), Value()}},
      {"openURL with options",
       Event_AppOpenUrlEx,
       Dictionary{
           {"application", application},
           {"url", url},
           {"options",
            Dictionary{{std::string(platform::ui::OpenURLOptionsSourceApplicationKey),
                        "com.example.browser"},
                       {std::string(platform::ui::OpenURLOptionsAnnotationKey), annotation}}}},
       {application, url, "com.example.browser", annotation}},
      {"options without either key",
       Event_AppOpenUrlEx,
       Dictionary{{"application", application}, {"url", url}, {"options", Dictionary{}}},
       {application, url, Value(), Value()}},
      {"null options",
       Event_AppOpenUrlEx,
       Dictionary{{"application", Null{}}, {"url", url}, {"options", Null{}}},
       {Value(), url, Value(), Value()}},
  };
  // Each row calls SetUp again for a fresh kit and fresh fakes, and TearDown at its end.
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Both adapters are made before the post, since earlier posts are not heard.
    FacebookUtility::getInstance();
    GooglePlusUtility::getInstance();

    post(c.event, c.payload);

    // One post gives exactly one opening to each client.
    ASSERT_EQ(facebook->openedURLs().size(), 1u);
    const auto& fb = facebook->openedURLs()[0];
    EXPECT_EQ((Opened{fb.application, fb.url, fb.sourceApplication, fb.annotation}), c.expected);
    ASSERT_EQ(google->handledURLs().size(), 1u);
    const auto& g = google->handledURLs()[0];
    // The Google client is compared without the application, which it does not receive.
    EXPECT_EQ(
        (Opened{Value(), g.url, g.sourceApplication, g.annotation}),
        (Opened{Value(), c.expected.url, c.expected.sourceApplication, c.expected.annotation}));
    TearDown();
  }
}

TEST_F(HostEventsTest, LaunchAndActivationReachTheFacebookClient) {
  FacebookUtility::getInstance();
  GooglePlusUtility::getInstance();
  // Launch options must reach the Facebook client unchanged.
  const Value options = Dictionary{{"UIApplicationLaunchOptionsURLKey", URL{"game://start"}}};

  post(Event_AppDidFinishLaunching, Dictionary{{"application", application}, {"options", options}});
  post(Event_AppDidBecomeActive);

  ASSERT_EQ(facebook->launches().size(), 1u);
  EXPECT_EQ(facebook->launches()[0].application, Value(application));
  EXPECT_EQ(facebook->launches()[0].launchOptions, options);
  EXPECT_EQ(facebook->activations(), 1u);
  // Launch and activation reach no Google client.
  EXPECT_THAT(google->handledURLs(), IsEmpty());
}

TEST_F(HostEventsTest, EventsWithoutPayloadChangeNothing) {
  FacebookUtility::getInstance();
  GooglePlusUtility::getInstance();
  // Each event is posted both with no payload and with a null one, and neither reaches any client.
  for (const char* event : {Event_AppDidFinishLaunching, Event_AppOpenUrl, Event_AppOpenUrlEx}) {
    post(event);
    post(event, Null{});
  }
  EXPECT_THAT(facebook->launches(), IsEmpty());
  EXPECT_THAT(facebook->openedURLs(), IsEmpty());
  EXPECT_THAT(google->handledURLs(), IsEmpty());
}

// Events posted before the instance exists are lost, not replayed.
TEST_F(HostEventsTest, TheFacebookAdapterHearsOnlyWhatIsPostedAfterItIsMade) {
  const Value launch = Dictionary{{"application", application}};
  const Value opening = Dictionary{{"url", URL{"fb123://x"}}};
  post(Event_AppDidFinishLaunching, launch);
  post(Event_AppDidBecomeActive);
  post(Event_AppOpenUrl, opening);

  // Making the adapter reports nothing of the three earlier posts.
  FacebookUtility::getInstance();
  EXPECT_THAT(facebook->launches(), IsEmpty());
  EXPECT_EQ(facebook->activations(), 0u);
  EXPECT_THAT(facebook->openedURLs(), IsEmpty());

  post(Event_AppDidBecomeActive);
  post(Event_AppOpenUrl, opening);
  EXPECT_EQ(facebook->activations(), 1u);
  EXPECT_EQ(facebook->openedURLs().size(), 1u);
}

// With no instance, an activation is ignored and makes none.
TEST_F(HostEventsTest, ActivationsAreReportedOnlyOnceAttributionIsSetUp) {
  post(Event_AppDidBecomeActive);
  EXPECT_FALSE(SingleInstance<AppsFlyerUtility>::exists());

  // The first configuration reply.
  AppsFlyerUtility::setupWithDevKey("dev-key-1", "id111");
  // setupWithDevKey makes the instance and passes the key and app id on, so the next activation is
  // reported as trackAppLaunch.
  EXPECT_TRUE(SingleInstance<AppsFlyerUtility>::exists());
  post(Event_AppDidBecomeActive);

  // Every later reply sets both values again, without another registration.
  AppsFlyerUtility::setupWithDevKey("dev-key-2", "id222");
  post(Event_AppDidBecomeActive);

  // Each setup passes the key, then the app id, and each activation gives exactly one
  // trackAppLaunch with an empty argument; a second setup does not double the report.
  EXPECT_THAT(tracker->calls(),
              ElementsAre(Call{"setDevKey", "dev-key-1"}, Call{"setAppID", "id111"},
                          Call{"trackAppLaunch", ""}, Call{"setDevKey", "dev-key-2"},
                          Call{"setAppID", "id222"}, Call{"trackAppLaunch", ""}));
  // sharedTracker is the installed fake, and installID reads through it.
  EXPECT_EQ(AppsFlyerUtility::sharedTracker(), tracker);
  tracker->setInstallID("1700000000000-1234567");
  EXPECT_EQ(AppsFlyerUtility::installID(), "1700000000000-1234567");
}

TEST_F(HostEventsTest, TheDeveloperKeyIsNeverLogged) {
  // The default tracker: the one a game runs with.
  platform::services::Services::setAttributionTracker(nullptr);
  AppsFlyerUtility::setupWithDevKey("s3cr3t-dev-key", "id111");
  post(Event_AppDidBecomeActive);
  // A non-empty log keeps the check below from passing vacuously.
  EXPECT_FALSE(logLines.empty()) << "the default tracker reports launches in the log";
  // No line may hold the key.
  for (const std::string& line : logLines) {
    EXPECT_EQ(line.find("s3cr3t-dev-key"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace orvek::testing
