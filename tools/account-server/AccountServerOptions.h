#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvek::server {

// An account the server knows from the start. The caller chooses the password: the server has
// no built-in one.
struct SeedAccount {
  std::string userName;
  std::string password;
  std::int64_t coins = 0;
  std::string email;
  std::string phone;
  bool emailVerified = false;
  bool phoneVerified = false;
};

// One entry of the configuration's "inAppConf" list. Type 4 is a store purchase; "payment_4"
// credits `coins` for each accepted transaction of `productId`.
struct StorePackage {
  std::string productId;
  std::string priceText;
  // The price `priceText` shows, as a number in its currency ("20.000đ" is 20000): what the trade
  // history records for a purchase. The text's marks differ by currency and are not read back.
  double price = 0;
  std::string iconUrl;
  std::int64_t coins = 0;
  int paymentType = 4;
};

// One tab of the main panel ("menu"): the kit knows PAY, ACCOUNT, TRANS, HELP and MSG. The
// panel marks the tab titled "THÔNG BÁO" with a badge.
struct PanelTab {
  std::string title;
  std::string type;
};

// The scalar values of the "sdk_config" reply. An empty URL is replaced, when the server starts,
// by one of the small pages and pictures the server serves itself under "/static/".
struct ClientSettings {
  bool isTest = true;
  bool tradeEntriesShown = true;
  std::string gameName = "Orvek Demo";
  std::string iconUrl;
  std::string currencyUrl;
  std::string termsUrl;
  std::string helpIconGrayUrl;
  std::string helpIconYellowUrl;
  std::string appsFlyerDevKey = "demo-appsflyer-key";
  std::string appStoreId = "1000000001";
  std::string googleAnalyticsId = "UA-000000-1";
  std::string conversionId = "demo-conversion";
  std::string conversionLabel = "demo-label";
  std::string conversionValue = "0";
};

// A Facebook user of the stand-in Graph service: the web sign-in's authorization `code` is
// exchanged for `accessToken`, which "fb_info" turns into a long-lived token for `facebookId`.
struct GraphUser {
  std::string code;
  std::string accessToken;
  std::string facebookId;
  std::string name;
  std::string email;
};

// The Facebook application the configuration announces, and the Graph test data behind it.
struct FacebookApp {
  std::string appId = "100000000000001";
  std::string secret = "demo-facebook-secret";
  std::string redirectUri = "https://127.0.0.1/facebook/redirect";
  std::chrono::seconds longLivedTokenLifetime{std::chrono::hours(24 * 60)};
  std::vector<GraphUser> users;
  // The player logged in at the stand-in OAuth dialog: the Facebook id of one of `users`. The
  // dialog sends that player back to the redirect address with the player's code, or, when the
  // player declines the game's permissions, with the dialog's error. Nobody (empty, or an id of
  // no user): the dialog shows a page saying so.
  std::string dialogUser;
  bool dialogDeclined = false;
};

// A message of the player's inbox ("mails"); the body is HTML.
struct InboxMessage {
  std::int64_t id = 0;
  std::string title;
  std::string content;
};

struct AccountServerOptions {
  static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{1} << 20;

  using Clock = std::function<std::chrono::system_clock::time_point()>;
  using LogSink = std::function<void(std::string_view line)>;

  // App id -> app key. Signed commands are checked with the key of their "appId".
  std::map<std::string, std::string> apps;
  std::vector<SeedAccount> accounts;
  std::chrono::seconds tokenLifetime{std::chrono::hours(24 * 30)};

  std::vector<StorePackage> packages = defaultPackages();
  std::vector<PanelTab> menu = defaultMenu();
  ClientSettings settings;
  FacebookApp facebook;
  // Shown to every player, before the player's own messages.
  std::vector<InboxMessage> messages = defaultMessages();

  // What "payment_coin" debits for a game's payment id; ids not listed cost `defaultCoinPrice`
  // (0 refuses them).
  std::map<std::string, std::int64_t> coinPrices;
  std::int64_t defaultCoinPrice = 100;
  int tradePageSize = 10;

  // The largest request body the server takes, whatever its content type or transfer encoding;
  // a larger one is refused with HTTP 413 before more of it is read. A store receipt grows with
  // every unfinished purchase on the device, so the default leaves it ample room.
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;

  // Keep client connections open between requests. An idle kept-open connection holds stop()
  // up until its client closes it or it times out (5 s), so by default each connection carries
  // one request and stop() is prompt.
  bool keepAlive = false;

  // HTTPS when both are set (PEM files).
  std::string certificateFile;
  std::string privateKeyFile;

  // Time of tokens, trades and Facebook expiries; the system clock when empty.
  Clock clock;
  // One line per request, called on the server's threads; the kit's log when empty.
  LogSink log;

  static std::vector<StorePackage> defaultPackages();
  static std::vector<PanelTab> defaultMenu();
  static std::vector<InboxMessage> defaultMessages();
};

}  // namespace orvek::server
