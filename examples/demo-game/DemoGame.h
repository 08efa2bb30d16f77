#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "examples/demo-game/Player.h"
#include "platform/foundation/Value.h"

namespace platform::ui {
class ViewController;
class Window;
}  // namespace platform::ui

namespace orvek::demo {

class CatalogueStore;
class Narrator;

// Where the game finds its files.
struct GameFolders {
  // The game's main bundle (Info.plist, OrvekConfig.plist).
  std::filesystem::path bundle;
  // User defaults, the secure store and the store sandbox.
  std::filesystem::path data;
  // Folders searched for the kit's resource bundle.
  std::filesystem::path resources;
};

// The host game: it owns the window, sets the kit up over it exactly as a game's start-up code
// does, forwards the application's launch and activation, and hears the five game callbacks
// (each printed with its dictionary and counted, so the road can wait for them). It pumps the
// loop once a frame as a game does; the player's touches and typing reach the window through
// Player. Main thread only.
class DemoGame {
 public:
  explicit DemoGame(Narrator& narrator);
  ~DemoGame();
  DemoGame(const DemoGame&) = delete;
  DemoGame& operator=(const DemoGame&) = delete;

  // Points the platform at the folders, installs a store sandbox selling what the account
  // server's catalogue lists, makes the window and starts the kit. A bad OrvekConfig.plist throws
  // StepFailure with the kit's message.
  void launch(const GameFolders& folders);

  const std::shared_ptr<platform::ui::Window>& window() const { return window_; }
  const Player& player() const { return *player_; }
  // The toasts the kit asked for since launch, and how often the launcher button opened.
  std::size_t toasts() const { return toasts_.size(); }
  std::optional<std::string> lastToast() const;
  std::size_t launcherOpenings() const { return launcherOpenings_; }

  // One frame of the game: the clock moves on by a sixtieth of a second and the loop runs one
  // turn (what is due runs, what changed is laid out).
  void frame();
  // Frames until every animation (launcher fades, popovers) has finished.
  void settle();
  // Prints the toasts asked for since the last call.
  void reportToasts();

  std::size_t logins() const { return logins_; }
  std::size_t logouts() const { return logouts_; }
  std::size_t payments() const { return payments_; }
  const platform::Value& lastLogin() const { return lastLogin_; }
  const platform::Value& lastPayment() const { return lastPayment_; }
  // The device's store, which sells what the account server's catalogue lists.
  const CatalogueStore& store() const { return *store_; }

 private:
  void listenToTheKit();
  void forwardApplicationLaunch();

  Narrator& narrator_;
  // The bus follows this token weakly: the game stops listening when it goes.
  std::shared_ptr<int> listener_ = std::make_shared<int>(0);
  std::vector<std::string> toasts_;
  std::size_t launcherOpenings_ = 0;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ViewController> gameScreen_;
  std::unique_ptr<Player> player_;
  std::size_t logins_ = 0;
  std::size_t logouts_ = 0;
  std::size_t payments_ = 0;
  std::size_t toastsReported_ = 0;
  platform::Value lastLogin_;
  platform::Value lastPayment_;
  std::shared_ptr<CatalogueStore> store_;
};

}  // namespace orvek::demo
