/*
 * Each integration test runs against a real account server. SetUp builds the server's options from
 * baseOptions(), lets the subclass's configure() change them, starts the server on loopback, then
 * calls prepareSession() and launch(). launch() writes the server's URL into the kit's config and
 * sets the kit up on a new window, and the game's callbacks record into game_. relaunch() drops
 * the window, the controller and the store but keeps the same server. The helpers post requests on
 * the notification center and run the main loop until a condition holds.
 */
#include "integration/kit_road/KitRoadFixture.h"

#include <utility>

#include "Utility/IAPUtility.h"
#include "kit/launcher/LauncherFixture.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/URLSession.h"
#include "platform/services/Product.h"
#include "platform/ui/Screen.h"

namespace orvek::testing {

namespace {

// The dear item costs ten times the player's coins (500 × 10 = 5000), so the seeded player cannot
// afford it.
server::AccountServerOptions baseOptions() {
  server::AccountServerOptions options;
  options.apps = {{kRoadAppId, kRoadAppKey}};
  server::SeedAccount player;
  player.userName = kPlayer;
  player.password = kPlayerPassword;
  player.coins = kPlayerCoins;
  options.accounts = {player};
  options.coinPrices = {{kCheapItem, kCheapItemPrice}, {kDearItem, kPlayerCoins * 10}};
  // The kit's log stays quiet about the server's own lines.
  options.log = [](std::string_view) {};
  return options;
}

}  // namespace

void KitRoadFixture::SetUp() {
  KitFixture::SetUp();
  platform::URLSession::shared().resetForTesting();
  server::AccountServerOptions options = baseOptions();
  // configure() runs after the base options are filled, so a subclass can replace or add to any of
  // them, such as the seeded accounts or the log.
  configure(options);
  server_ = std::make_unique<server::AccountServer>(std::move(options));
  // Port 0 lets the server pick a free port. The server must start before launch(), because
  // writeConfig() reads its baseUrl().
  server_->start("127.0.0.1", 0);
  prepareSession();
  launch();
}

void KitRoadFixture::TearDown() {
  // Ends what is still in flight before the server and the kit go.
  platform::URLSession::shared().resetForTesting();
  window_.reset();
  rootController_.reset();
  store_.reset();
  resetKit();
  platform::Environment::setBundleSearchDirectories({});
  server_.reset();
  KitFixture::TearDown();
}

void KitRoadFixture::installServices() {
  // resetKit() forgot the services: a new process would make them again.
  using namespace platform::services;
  Services::setAnalytics(analytics_);
  Services::setAdConversionReporter(conversions_);
  Services::setAttributionTracker(attribution_);
  Services::setGoogleSignInClient(google_);
  store_ = std::make_shared<SandboxStore>();
  std::vector<Product> products;
  // The store's products come from the server's default packages, so the store knows the ids that
  // logInSeededPlayer() waits for.
  for (const auto& package : server::AccountServerOptions::defaultPackages()) {
    products.emplace_back(package.productId, package.productId, package.priceText);
  }
  store_->setProducts(std::move(products));
  Services::setStore(store_);
}

void KitRoadFixture::writeConfig() {
  ASSERT_TRUE(platform::PropertyList::writeXML(
      platform::Dictionary{{"AppID", kRoadAppId},
                           {"AppSecret", kRoadAppKey},
                           {"AppStoreID", "1000000001"},
                           {"GoogleSignIn_ClientID", "google-client"},
                           {"ServerURL", server_->baseUrl()}},
      root_ / "bundle" / "OrvekConfig.plist"));
  // The cache is reset after the new plist is written, so the kit reads this server's URL rather
  // than an earlier launch's.
  platform::Bundle::resetCache();
}

void KitRoadFixture::launch() {
  // Services and the config are installed only after the reset, and setupWithWindow comes after
  // both, so the kit starts with this launch's services and server.
  resetKit();
  // Same device as before: the reset forgot its facts.
  platform::Device::current().setAdvertisingIdentifier(kAdsId);
  platform::RunLoop::main().useManualClock();
  platform::Environment::setBundleSearchDirectories({kitResourcesDirectory()});
  installServices();
  writeConfig();
  bus_ = std::make_unique<BusRecorder>();

  window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
  rootController_ = std::make_shared<platform::ui::ViewController>();
  window_->setRootViewController(rootController_);
  const auto facade = Orvek::getInstance();
  facade->setupWithWindow(window_, false);
  // game_ starts empty on every launch, so the callbacks of an earlier launch never count toward
  // the new one's order.
  game_ = GameCallbacks{};
  facade->handleLoginWithCompletion([this](const platform::Value& payload) {
    game_.order.push_back("login");
    game_.logins.push_back(payload);
  });
  facade->handleLogoutWithCompletion([this] { game_.order.push_back("logout"); });
  facade->handlePaymentWithCompletion([this](const platform::Value& payload) {
    game_.order.push_back("payment");
    game_.payments.push_back(payload);
  });
  facade->handleShowSDKCompletion([this] { game_.order.push_back("shown"); });
  facade->handleCloseSDKCompletion([this] { game_.order.push_back("closed"); });
  // The launcher's fade-in.
  platform::RunLoop::main().advance(1.0);
}

void KitRoadFixture::relaunch() {
  platform::URLSession::shared().resetForTesting();
  window_.reset();
  rootController_.reset();
  store_.reset();
  // The server is not reset here, so accounts, trades and sent messages survive the relaunch.
  restartStorage();
  // The session's reset forgot what it was told to trust.
  prepareSession();
  launch();
}

void KitRoadFixture::post(const char* name, platform::Value payload) {
  platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
}

bool KitRoadFixture::waitFor(const std::function<bool()>& done) {
  return platform::RunLoop::main().runUntil(done, 10);
}

void KitRoadFixture::logIn(const std::string& userName, const std::string& password) {
  // The count is taken before posting, so a login that happened before this call cannot satisfy
  // the wait.
  const std::size_t before = game_.logins.size();
  post(Event_ShowLoadingView);
  post(Request_Login,
       platform::Dictionary{{"loginType", 0}, {"loginName", userName}, {"password", password}});
  ASSERT_TRUE(waitFor([&] { return game_.logins.size() > before; }))
      << "no login callback for " << userName;
}

void KitRoadFixture::logInSeededPlayer() {
  ASSERT_NO_FATAL_FAILURE(logIn(kPlayer, kPlayerPassword));
  // Login alone is not enough: the wait lasts until IAPUtility lists one product for each default
  // package.
  const std::size_t packages = server::AccountServerOptions::defaultPackages().size();
  ASSERT_TRUE(waitFor([&] { return IAPUtility::getInstance()->listProducts().size() == packages; }))
      << "the configuration's packages never reached the store";
}

std::vector<std::string> KitRoadFixture::toasts() const {
  std::vector<std::string> out;
  for (const auto& post : bus_->posts()) {
    // Only toast posts count, and a toast without "msg" gives an empty string.
    if (post.name == Event_ShowToast) {
      out.push_back(post.payload["msg"].textOrEmpty());
    }
  }
  return out;
}

std::string KitRoadFixture::storedToken() {
  return platform::SecureStore::shared().get("accessToken").value_or("");
}

std::int64_t KitRoadFixture::serverCoins(const std::string& userName) const {
  const auto account = server_->account(userName);
  // -1 marks an unknown account, so it differs from an account that has zero coins.
  return account ? account->coins : -1;
}

std::string KitRoadFixture::lastSecretSentTo(const std::string& address) const {
  const auto outbox = server_->outbox();
  // The outbox is read from its newest message, so a second code sent to the same address wins
  // over the first.
  for (auto it = outbox.rbegin(); it != outbox.rend(); ++it) {
    if (it->address == address) {
      return it->secret;
    }
  }
  // A missing message adds a non-fatal failure and returns "", so the test goes on and fails where
  // it uses the secret.
  ADD_FAILURE() << "nothing was sent to " << address;
  return {};
}

}  // namespace orvek::testing
