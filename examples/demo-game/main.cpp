// orvek-demo: a game that links the kit, run headless. It walks the kit's main road against the
// reference account server and prints each step, what is on screen and every game callback.
// Exit status: 0 when the road is complete, 1 when a step failed, 2 for a wrong command line.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "examples/demo-game/DemoBundle.h"
#include "examples/demo-game/DemoGame.h"
#include "examples/demo-game/DemoOptions.h"
#include "examples/demo-game/EmbeddedServer.h"
#include "examples/demo-game/MainRoad.h"
#include "examples/demo-game/Narrator.h"
#include "examples/demo-game/StepFailure.h"
#include "examples/demo-game/TemporaryFolder.h"
#include "platform/ui/Window.h"
#include "tools/account-server/AccountServerOptions.h"

namespace {

using orvek::demo::DemoOptions;
using orvek::demo::Narrator;
using orvek::demo::StepFailure;
using orvek::demo::UsageError;

// What the device's store sells: the reference server's store packages.
std::vector<platform::services::Product> storeProducts() {
  std::vector<platform::services::Product> products;
  for (const auto& package : orvek::server::AccountServerOptions::defaultPackages()) {
    products.emplace_back(package.productId, std::to_string(package.coins) + " coins",
                          package.priceText);
  }
  return products;
}

// The password of the --bundle road's account, from the environment, so it shows in no
// command line and no output.
std::string passwordFromEnvironment(const DemoOptions& options) {
  const char* password = std::getenv(options.passwordVariable.c_str());
  if (password == nullptr || *password == '\0') {
    throw UsageError("--bundle needs the password of \"" + options.user +
                     "\" in the environment variable " + options.passwordVariable);
  }
  return password;
}

int run(const DemoOptions& options, Narrator& narrator) {
  narrator.captureKitLog();
  const orvek::demo::TemporaryFolder scratch;
  std::unique_ptr<orvek::demo::EmbeddedServer> server;
  std::filesystem::path bundle;
  std::string serverURL;
  orvek::demo::PlayerAccount account;

  if (options.bundle) {
    // Checked before anything prints, so that a wrong command line is only a usage error.
    account = {options.user, passwordFromEnvironment(options)};
  }
  narrator.step("Start");
  if (options.bundle) {
    bundle = *options.bundle;
    if (!std::filesystem::is_regular_file(bundle / "OrvekConfig.plist")) {
      throw StepFailure("there is no OrvekConfig.plist in " + bundle.string());
    }
    serverURL = orvek::demo::DemoBundle::serverURL(bundle);
    narrator.say("main bundle: " + bundle.string());
    narrator.say("account server: " + (serverURL.empty() ? "the kit's default" : serverURL));
  } else {
    server = std::make_unique<orvek::demo::EmbeddedServer>(options.user, narrator.serverLog());
    serverURL = server->baseUrl();
    bundle = scratch.path() / "MainBundle";
    orvek::demo::DemoBundle::write(bundle, orvek::demo::EmbeddedServer::kAppID, server->appKey(),
                                   serverURL);
    account = {server->userName(), server->password()};
    narrator.say("reference account server listening at " + serverURL);
    narrator.say("seeded account \"" + account.userName +
                 "\" (its password is made up for this run and never shown)");
    narrator.say("main bundle written to " + bundle.string());
  }
  const std::filesystem::path data = options.data ? *options.data : scratch.path() / "Data";
  std::filesystem::create_directories(data);
  narrator.say("data folder: " + data.string() +
               (options.data ? " (kept for the next run)" : " (removed at the end)"));

  orvek::demo::DemoGame game(narrator);
  game.launch({bundle, data, ORVEK_DEMO_RESOURCES_DIR}, storeProducts());
  narrator.say("the kit is set up on the game's window; launch and activation forwarded");
  narrator.screen(*game.window());

  orvek::demo::MainRoad(game, narrator, account, serverURL).walk();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  DemoOptions options;
  try {
    options = DemoOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::cerr << "orvek-demo: " << error.what() << "\n" << DemoOptions::usage();
    return 2;
  }
  if (options.help) {
    std::cout << DemoOptions::usage();
    return 0;
  }

  Narrator narrator(options.verbose);
  try {
    return run(options, narrator);
  } catch (const UsageError& error) {
    std::cerr << "orvek-demo: " << error.what() << "\n" << DemoOptions::usage();
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "\norvek-demo: FAILED";
    if (narrator.stepNumber() > 0) {
      std::cerr << " at step " << narrator.stepNumber() << " (" << narrator.stepTitle() << ")";
    }
    std::cerr << ": " << error.what() << "\n";
    const auto log = narrator.recentLog();
    if (!log.empty()) {
      std::cerr << "last log lines:\n";
      for (const auto& line : log) {
        std::cerr << "  " << line << "\n";
      }
    }
    return 1;
  }
}
