#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Orvek.h"
#include "kit/client/KitFixture.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/Value.h"
#include "platform/services/SandboxStore.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tools/account-server/AccountServer.h"

namespace platform {
// Failures print replies and payloads as JSON rather than as bytes.
inline void PrintTo(const Value& value, std::ostream* out) {
  *out << JSON::serialize(value);
}
}  // namespace platform

namespace orvek::testing {

inline constexpr const char* kRoadAppId = "road-app";
inline constexpr const char* kRoadAppKey = "road-key";
// The account the server is seeded with; the password has non-ASCII text, so that its encoding
// on the way is exercised.
inline constexpr const char* kPlayer = "minh";
inline constexpr const char* kPlayerPassword = "mật khẩu 7";
inline constexpr std::int64_t kPlayerCoins = 500;
// Game payment ids and what they cost in coins.
inline constexpr const char* kCheapItem = "potion";
inline constexpr std::int64_t kCheapItemPrice = 120;
inline constexpr const char* kDearItem = "castle";

// What the game's callbacks heard, in order.
struct GameCallbacks {
  std::vector<std::string> order;
  std::vector<platform::Value> logins;
  std::vector<platform::Value> payments;
};

// The kit as a game runs it, against the reference account server on loopback: the game's
// bundle names the server in "OrvekConfig.plist", the kit is set up on the game's window through
// the facade, the store is the sandbox store over the data folder, and the game's callbacks are
// recorded. Requests are driven on the bus as the screens post them.
//
// A relaunch puts the kit back as a new process finds it but keeps the data folder (user
// defaults, secure store, the sandbox store's queue), and the server keeps running.
class KitRoadFixture : public KitFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fixture changes the server before it starts (certificate, trade switch, ...).
  virtual void configure(server::AccountServerOptions& /*options*/) {}
  // The URL session is set up for the server before the kit starts (trusted certificate).
  virtual void prepareSession() {}

  // Sets the kit up on a fresh game window, as a game does at launch.
  void launch();
  // Ends this "process" and launches again over the same data folder.
  void relaunch();

  static void post(const char* name, platform::Value payload = {});
  // Runs the main loop until `done`, for at most 10 s of real time.
  static bool waitFor(const std::function<bool()>& done);

  // Password login as the login screen posts it; waits for the outcome on the bus.
  void logIn(const std::string& userName, const std::string& password);
  // The login the tests start from: the seeded player, logged in, the configuration applied and
  // the store's products known.
  void logInSeededPlayer();

  // Every "evt_ShowToast" text so far.
  std::vector<std::string> toasts() const;
  // The stored access token ("" when none is stored).
  static std::string storedToken();
  std::int64_t serverCoins(const std::string& userName) const;
  // The secret of the latest message the server sent to `address` (a test failure when none).
  std::string lastSecretSentTo(const std::string& address) const;

  server::AccountServer& server() { return *server_; }
  const GameCallbacks& game() const { return game_; }
  void clearGameCallbacks() { game_ = GameCallbacks{}; }
  platform::services::SandboxStore& store() { return *store_; }
  const std::shared_ptr<platform::ui::ViewController>& rootController() const {
    return rootController_;
  }

 private:
  void installServices();
  void writeConfig();

  std::unique_ptr<server::AccountServer> server_;
  std::shared_ptr<platform::services::SandboxStore> store_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ViewController> rootController_;
  GameCallbacks game_;
};

}  // namespace orvek::testing
