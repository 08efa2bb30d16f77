#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

#include "platform/foundation/Value.h"
#include "platform/ui/testing/BusRecorder.h"
#include "platform/ui/testing/Driver.h"

namespace platform::ui {
class ViewController;
class Window;
}  // namespace platform::ui

namespace orvek::demo {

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
// (each printed with its dictionary and counted, so the road can wait for them). A person's
// touches reach the window through the UI layer's driver. Main thread only.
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
  platform::ui::testing::Driver& driver() { return *driver_; }
  // Every post on the event bus since launch.
  const platform::ui::testing::BusRecorder& bus() const { return bus_; }

  // Runs what is due and lets every animation (launcher fades, popovers) finish.
  void settle();
  // Prints the toasts asked for since the last call.
  void reportToasts();

  std::size_t logins() const { return logins_; }
  std::size_t logouts() const { return logouts_; }
  std::size_t payments() const { return payments_; }
  const platform::Value& lastLogin() const { return lastLogin_; }

 private:
  void listenToTheKit();
  void forwardApplicationLaunch();

  Narrator& narrator_;
  platform::ui::testing::BusRecorder bus_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ViewController> gameScreen_;
  std::unique_ptr<platform::ui::testing::Driver> driver_;
  std::size_t logins_ = 0;
  std::size_t logouts_ = 0;
  std::size_t payments_ = 0;
  std::size_t toastsReported_ = 0;
  platform::Value lastLogin_;
};

}  // namespace orvek::demo
