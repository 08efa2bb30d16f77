/*
 * Sets up one run of the demo and then walks the main road. It picks the account server, the main
 * bundle and the account, prepares the data folder, and launches the game over them. With
 * --bundle, the password comes from the environment and the server address from the bundle's
 * plist. Without it, an EmbeddedServer starts, a bundle pointing at that server is written into a
 * scratch folder, and the server's seeded account is used. The scratch folder, the server and the
 * game are locals of run, so they are torn down when run returns or throws.
 */
#include "examples/demo-game/DemoRun.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <orvek/Host.h>
#include "examples/demo-game/DemoBundle.h"
#include "examples/demo-game/DemoGame.h"
#include "examples/demo-game/EmbeddedServer.h"
#include "examples/demo-game/MainRoad.h"
#include "examples/demo-game/Narrator.h"
#include "examples/demo-game/StepFailure.h"
#include "examples/demo-game/TemporaryFolder.h"

namespace orvek::demo {

namespace {

// The password of the --bundle road's account, from the environment, so it shows in no
// command line and no output.
std::string passwordFromEnvironment(const DemoOptions& options) {
  // The text that getenv points to is copied into the returned string, so later changes to the
  // environment do not affect it.
  const char* password = std::getenv(options.passwordVariable.c_str());
  // An unset variable and an empty one are refused alike, because neither can log in.
  if (password == nullptr || *password == '\0') {
    throw UsageError("--bundle needs the password of \"" + options.user +
                     "\" in the environment variable " + options.passwordVariable);
  }
  return password;
}

}  // namespace

int DemoRun::run(const DemoOptions& options, Narrator& narrator) {
  narrator.captureKitLog();
  // Declared before the server and the game, so both are destroyed before the scratch folder.
  const TemporaryFolder scratch;
  std::unique_ptr<EmbeddedServer> server;
  std::filesystem::path bundle;
  std::string serverURL;
  PlayerAccount account;

  if (options.bundle) {
    // Checked before anything prints, so that a wrong command line is only a usage error.
    account = {options.user, passwordFromEnvironment(options)};
  }
  narrator.step("Start");
  if (options.bundle) {
    bundle = *options.bundle;
    // Only the plist's presence is checked here. An empty ServerURL read from it means the kit's
    // default server, as the message below reports.
    if (!std::filesystem::is_regular_file(bundle / "OrvekConfig.plist")) {
      throw StepFailure("there is no OrvekConfig.plist in " + bundle.string());
    }
    serverURL = DemoBundle::serverURL(bundle);
    narrator.say("main bundle: " + platform::Log::outside(bundle.string()));
    narrator.say("account server: " +
                 (serverURL.empty() ? "the kit's default" : platform::Log::outside(serverURL)));
  } else {
    server = std::make_unique<EmbeddedServer>(options.user, narrator.serverLog());
    serverURL = server->baseUrl();
    bundle = scratch.path() / "MainBundle";
    DemoBundle::write(bundle, EmbeddedServer::kAppID, server->appKey(), serverURL);
    account = {server->userName(), server->password()};
    narrator.say("reference account server listening at " + serverURL);
    narrator.say("seeded account \"" + platform::Log::outside(account.userName) +
                 "\" (its password is made up for this run and never shown)");
    narrator.say("main bundle written to " + platform::Log::outside(bundle.string()));
  }
  // With --data the folder outlives the run, so a stored token lets the next run log in silently.
  // Otherwise the folder sits inside scratch.
  const std::filesystem::path data = options.data ? *options.data : scratch.path() / "Data";
  std::filesystem::create_directories(data);
  narrator.say("data folder: " + platform::Log::outside(data.string()) +
               (options.data ? " (kept for the next run)" : " (removed at the end)"));

  DemoGame game(narrator);
  game.launch({bundle, data, ORVEK_DEMO_RESOURCES_DIR});
  narrator.say("the kit is set up on the game's window; launch and activation forwarded");
  narrator.screen(*game.window());
  if (options.screens) {
    narrator.drawScreens(*options.screens, game.window());
  }

  MainRoad::PastTrades pastTrades;
  // Past trades can only be added on a server the demo runs itself. On the --bundle road
  // pastTrades stays empty, and the road skips that seeding.
  if (server) {
    // The lambda holds server by reference. This is valid because server outlives the walk below.
    pastTrades = [&server](const std::string& userName) { server->addPastTrades(userName); };
  }
  try {
    MainRoad(game, narrator, account, serverURL, std::move(pastTrades)).walk();
  } catch (const StepFailure&) {
    // The screen of the step that failed says the most; its own failure to draw says nothing
    // the step's reason does not.
    try {
      // The failing step's picture is still drawn. If drawing it fails too, that failure is
      // swallowed, so the rethrow below keeps the step's own reason.
      narrator.drawStep();
    } catch (const StepFailure&) {
    }
    throw;
  }
  // The final step's picture is drawn only after a complete road. If drawing fails here, that
  // failure becomes the run's StepFailure.
  narrator.drawStep();
  return 0;
}

}  // namespace orvek::demo
