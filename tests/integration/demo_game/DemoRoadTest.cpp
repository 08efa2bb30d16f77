#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "examples/demo-game/CatalogueStore.h"
#include "examples/demo-game/DemoBundle.h"
#include "examples/demo-game/DemoOptions.h"
#include "examples/demo-game/DemoRun.h"
#include "examples/demo-game/Narrator.h"
#include "examples/demo-game/TemporaryFolder.h"
#include "platform/services/Services.h"
#include "tools/account-server/AccountServer.h"

namespace orvek::demo {
namespace {

constexpr const char* kAppId = "another-game";
constexpr const char* kAppKey = "another-key";
constexpr const char* kUser = "tester";
constexpr const char* kPassword = "tester pw";
constexpr const char* kPasswordVariable = "ORVEK_DEMO_ROAD_TEST_PASSWORD";

// `scripts/demo.sh --bundle DIR` pointed at an account server that is not the demo's own: its
// store packages are ones the demo has never heard of.
TEST(DemoRoadTest, WithAnotherServersBundleTheStoreSellsThatServersPackages) {
  server::AccountServerOptions options;
  options.apps = {{kAppId, kAppKey}};
  server::SeedAccount seed;
  seed.userName = kUser;
  seed.password = kPassword;
  options.accounts = {seed};
  options.packages = {
      {"com.example.another.gems", "$1.99", "", 250, 4},
      {"com.example.another.card", "50.000đ", "", 500, 1},
      {"com.example.another.chest", "$19.99", "", 5000, 4},
  };
  options.log = [](std::string_view) {};
  server::AccountServer server(options);
  server.start();

  const TemporaryFolder scratch;
  DemoBundle::write(scratch.path() / "Bundle", kAppId, kAppKey, server.baseUrl());
  ASSERT_EQ(::setenv(kPasswordVariable, kPassword, 1), 0);
  const DemoOptions demo =
      DemoOptions::parse({"--bundle", (scratch.path() / "Bundle").string(), "--user", kUser,
                          "--password-env", kPasswordVariable});
  Narrator narrator(false);
  try {
    EXPECT_EQ(DemoRun::run(demo, narrator), 0);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the road stopped at step " << narrator.stepNumber() << " ("
                  << narrator.stepTitle() << "): " << error.what();
  }

  const auto store =
      std::dynamic_pointer_cast<CatalogueStore>(platform::services::Services::store());
  ASSERT_TRUE(store);
  std::vector<std::string> sold;
  for (const auto& product : store->products()) {
    sold.push_back(product.productIdentifier());
  }
  EXPECT_EQ(sold,
            (std::vector<std::string>{"com.example.another.gems", "com.example.another.chest"}));
  const auto received = server.receivedRequests();
  EXPECT_TRUE(std::any_of(received.begin(), received.end(), [](const auto& request) {
    return request.command == "payment_4" && request.status == 1;
  })) << "the server credited the store receipt";
}

}  // namespace
}  // namespace orvek::demo
