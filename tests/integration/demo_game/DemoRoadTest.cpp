#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "examples/demo-game/CatalogueStore.h"
#include "examples/demo-game/DemoBundle.h"
#include "examples/demo-game/DemoOptions.h"
#include "examples/demo-game/DemoRun.h"
#include "examples/demo-game/Narrator.h"
#include "examples/demo-game/TemporaryFolder.h"
#include "kit/KitReset.h"
#include "platform/foundation/URLSession.h"
#include "platform/services/Services.h"
#include "platform/ui/Screen.h"
#include "tools/account-server/AccountServer.h"

namespace orvek::demo {
namespace {

constexpr const char* kAppId = "another-game";
constexpr const char* kAppKey = "another-key";
constexpr const char* kUser = "tester";
constexpr const char* kPassword = "tester pw";
constexpr const char* kPasswordVariable = "ORVEK_DEMO_ROAD_TEST_PASSWORD";

server::AccountServerOptions serverOptions() {
  server::AccountServerOptions options;
  options.apps = {{kAppId, kAppKey}};
  server::SeedAccount seed;
  seed.userName = kUser;
  seed.password = kPassword;
  options.accounts = {seed};
  options.log = [](std::string_view) {};
  return options;
}

// The demo pointed at `server` through a bundle of its own, as `scripts/demo.sh --bundle DIR
// --user NAME` runs it, with the arguments in `extra`; true when the road is complete.
bool walkTheRoad(const server::AccountServer& server, const std::filesystem::path& scratch,
                 std::vector<std::string> extra = {}) {
  // Each run starts as a new process of the game would: nothing left of the last one but the
  // data folder.
  platform::URLSession::shared().resetForTesting();
  testing::resetKit();
  DemoBundle::write(scratch / "Bundle", kAppId, kAppKey, server.baseUrl());
  EXPECT_EQ(::setenv(kPasswordVariable, kPassword, 1), 0);
  std::vector<std::string> arguments = {"--bundle",       (scratch / "Bundle").string(),
                                        "--user",         kUser,
                                        "--password-env", kPasswordVariable};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  Narrator narrator(false);
  try {
    return DemoRun::run(DemoOptions::parse(arguments), narrator) == 0;
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the road stopped at step " << narrator.stepNumber() << " ("
                  << narrator.stepTitle() << "): " << error.what();
    return false;
  }
}

// The "page" of each "trans" request, in order.
std::vector<std::string> pagesAsked(const server::AccountServer& server) {
  std::vector<std::string> pages;
  for (const auto& request : server.receivedRequests()) {
    for (const auto& [key, value] : request.form) {
      if (request.command == "trans" && key == "page") {
        pages.push_back(value);
      }
    }
  }
  return pages;
}

std::vector<std::string> supportTypes(const server::AccountServer& server) {
  std::vector<std::string> types;
  for (const auto& request : server.supportRequests()) {
    types.push_back(request.type);
  }
  return types;
}

std::size_t repliesOf(const server::AccountServer& server, std::string_view command, int status) {
  const auto received = server.receivedRequests();
  return static_cast<std::size_t>(std::count_if(
      received.begin(), received.end(),
      [&](const auto& request) { return request.command == command && request.status == status; }));
}

// `scripts/demo.sh --bundle DIR` pointed at an account server that is not the demo's own: its
// store packages are ones the demo has never heard of.
TEST(DemoRoadTest, WithAnotherServersBundleTheStoreSellsThatServersPackages) {
  server::AccountServerOptions options = serverOptions();
  options.packages = {
      {"com.example.another.gems", "$1.99", 1.99, "", 250, 4},
      {"com.example.another.card", "50.000đ", 50000, "", 500, 1},
      {"com.example.another.chest", "$19.99", 19.99, "", 5000, 4},
  };
  server::AccountServer server(options);
  server.start();

  const TemporaryFolder scratch;
  EXPECT_TRUE(walkTheRoad(server, scratch.path()));

  const auto store =
      std::dynamic_pointer_cast<CatalogueStore>(platform::services::Services::store());
  ASSERT_TRUE(store);
  std::vector<std::string> sold;
  for (const auto& product : store->products()) {
    sold.push_back(product.productIdentifier());
  }
  EXPECT_EQ(sold,
            (std::vector<std::string>{"com.example.another.gems", "com.example.another.chest"}));
  EXPECT_EQ(repliesOf(server, "payment_4", 1), 1u) << "the server credited the store receipt";
  // The guest's history fits on one page: the road shows it and goes on.
  EXPECT_EQ(pagesAsked(server), (std::vector<std::string>{"0"}));
  // The panel's two forms, then the support screen the game opens.
  EXPECT_EQ(supportTypes(server), (std::vector<std::string>{"GAME", "PURCHASE", "GAME"}));
}

// The usual server of a new game: the new player's inbox is empty, the player has no trades
// and no coins, and the catalogue sells nothing the device's store knows. The road waits for
// each reply, whatever it holds, skips what cannot be done and still ends.
TEST(DemoRoadTest, AServerWithNothingForANewPlayerStillTakesTheRoadToItsEnd) {
  server::AccountServerOptions options = serverOptions();
  options.messages.clear();
  options.packages = {{"com.example.another.card", "50.000đ", 50000, "", 500, 1}};
  server::AccountServer server(options);
  server.start();

  const TemporaryFolder scratch;
  EXPECT_TRUE(walkTheRoad(server, scratch.path()));

  EXPECT_EQ(repliesOf(server, "inbox", 1), 2u) << "the panel opened twice, the inbox empty";
  EXPECT_EQ(repliesOf(server, "payment_4", 1), 0u) << "nothing to buy on the store tab";
  EXPECT_EQ(pagesAsked(server), (std::vector<std::string>{"0"}));
  EXPECT_EQ(supportTypes(server), (std::vector<std::string>{"GAME", "PURCHASE", "GAME"}));
  EXPECT_EQ(repliesOf(server, "update_info", 1), 1u);
  EXPECT_EQ(repliesOf(server, "logout", 1), 1u);
}

// A server names and orders the panel's tabs itself: the player finds each tab by touching the
// ones not yet seen, and goes back to one by the title it learned.
TEST(DemoRoadTest, APanelWhoseTabsAreNamedAndOrderedOtherwiseIsWalkedByTouch) {
  server::AccountServerOptions options = serverOptions();
  options.menu = {{"Tin nhắn", "MSG"},
                  {"Giao dịch", "TRANS"},
                  {"Trợ giúp", "HELP"},
                  {"Cửa hàng", "PAY"},
                  {"Hồ sơ", "ACCOUNT"}};
  server::AccountServer server(options);
  server.start();

  const TemporaryFolder scratch;
  EXPECT_TRUE(walkTheRoad(server, scratch.path()));

  EXPECT_EQ(repliesOf(server, "payment_4", 1), 1u) << "the store tab was found and used";
  EXPECT_EQ(supportTypes(server), (std::vector<std::string>{"GAME", "PURCHASE", "GAME"}));
  EXPECT_EQ(repliesOf(server, "update_info", 1), 1u);
  EXPECT_EQ(repliesOf(server, "logout", 1), 1u);
}

// A second run over the same data folder comes back logged in as the account the first run
// ended with: that account has a password, so the panel's profile edit asks for it in the popup,
// and the sign-out on the account tab reaches the server both times.
TEST(DemoRoadTest, ASecondRunEditsTheProfileOfThePasswordAccountThroughThePopup) {
  server::AccountServer server(serverOptions());
  server.start();
  const TemporaryFolder scratch;
  const std::string data = (scratch.path() / "Data").string();

  ASSERT_TRUE(walkTheRoad(server, scratch.path(), {"--data", data}));
  EXPECT_EQ(repliesOf(server, "update_info", 1), 1u) << "the guest's profile edit";
  EXPECT_EQ(repliesOf(server, "logout", 1), 1u);
  // A history longer than a page: the road shows its second page.
  for (int i = 0; i < 11; ++i) {
    server::TradeRecord record;
    record.transactionId = "old-" + std::to_string(i);
    record.time = "2026-10-01 09:00:00";
    record.type = "IAP";
    record.amount = 1000;
    ASSERT_TRUE(server.addTrade(kUser, std::move(record)));
  }
  server.clearReceivedRequests();
  ASSERT_TRUE(walkTheRoad(server, scratch.path(), {"--data", data}));
  EXPECT_EQ(pagesAsked(server), (std::vector<std::string>{"0", "1"}));

  EXPECT_EQ(repliesOf(server, "check_token", 1), 1u) << "the second run logged in silently";
  EXPECT_EQ(repliesOf(server, "update_info", 1), 1u);
  EXPECT_EQ(repliesOf(server, "logout", 1), 1u);
  const auto account = server.account(kUser);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->address, "12 Lý Thái Tổ, Hà Nội");
}

// The width and height a PNG file's header gives; {0, 0} when the file is no PNG.
std::pair<int, int> pngSize(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[24] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header) ||
      std::string_view(reinterpret_cast<const char*>(header), 8) != "\x89PNG\r\n\x1a\n") {
    return {0, 0};
  }
  const auto bigEndian = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return {bigEndian(16), bigEndian(20)};
}

// `scripts/demo.sh --screens DIR`: every step, the last included, leaves one picture of the whole
// window, numbered in the order of the road.
TEST(DemoRoadTest, ScreensFolderGetsOnePictureOfTheWindowPerStep) {
  server::AccountServer server(serverOptions());
  server.start();
  const TemporaryFolder scratch;
  const auto screens = scratch.path() / "screens" / "nested";

  ASSERT_TRUE(walkTheRoad(server, scratch.path(), {"--screens", screens.string()}));

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(screens)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_GT(names.size(), 10u);
  const auto bounds = platform::ui::Screen::main().bounds();
  const std::pair<int, int> windowSize = {static_cast<int>(bounds.size.width),
                                          static_cast<int>(bounds.size.height)};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1) + "-";
    EXPECT_EQ(names[i].rfind(number, 0), 0u) << names[i] << " is not step " << i + 1;
    EXPECT_EQ(pngSize(screens / names[i]), windowSize) << names[i];
  }
  EXPECT_EQ(names.front(), "01-start.png");
  EXPECT_EQ(names.back(), names.back().substr(0, 3) + "done.png");
  EXPECT_NE(std::find(names.begin(), names.end(), "04-the-login-screen.png"), names.end())
      << "a bundle of its own starts with no stored token: the road shows the login screen";
}

}  // namespace
}  // namespace orvek::demo
