// minimal-game: the least a game does with the kit. It writes its main bundle, sets the kit up
// over its window, pumps the main loop once a frame, logs in with play now by touching the login
// screen, hears the kit's callbacks and logs out.
//   usage: minimal-game SERVER_URL     (an account server knowing app "minimal-game", key "secret")
// Exit status: 0 when the player logged in and out, 1 when a step did not happen in time.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include <orvek/Events.h>
#include <orvek/Host.h>
#include <orvek/Kit.h>

namespace {

namespace fs = std::filesystem;
using platform::ui::View;

void writePlist(const fs::path& file, const std::string& entries) {
  std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      << entries << "</dict></plist>\n";
}

std::string entry(const std::string& key, const std::string& value) {
  return "<key>" + key + "</key><string>" + value + "</string>";
}

// One frame after another until `done`, for at most ten seconds; each frame runs what the kit
// has queued and the timers that are due.
bool pumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < end) {
    platform::RunLoop::main().runOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  return done();
}

// The view of that name on screen, as a person would look for the button.
std::shared_ptr<View> findShown(const std::shared_ptr<View>& view, const std::string& name) {
  if (!view || view->isHidden()) {
    return nullptr;
  }
  if (view->name() == name) {
    return view;
  }
  for (const auto& child : view->subviews()) {
    if (auto found = findShown(child, name)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: minimal-game SERVER_URL\n";
    return 2;
  }
  const fs::path home = fs::temp_directory_path() / ("minimal-game-" + std::to_string(::getpid()));
  fs::create_directories(home / "bundle");
  writePlist(home / "bundle" / "Info.plist",
             entry("CFBundleIdentifier", "com.example.minimal-game") +
                 entry("CFBundleShortVersionString", "1.0") + entry("CFBundleVersion", "1"));
  writePlist(home / "bundle" / "OrvekConfig.plist",
             entry("AppID", "minimal-game") + entry("AppSecret", "secret") +
                 entry("AppStoreID", "1000000001") +
                 entry("GoogleSignIn_ClientID", "minimal-game.apps.example") +
                 entry("ServerURL", argv[1]) + entry("ServerURLDebug", argv[1]));
  platform::Environment::setMainBundleDirectory(home / "bundle");
  platform::Environment::setDataDirectory(home / "data");
  platform::Environment::setBundleSearchDirectories({ORVEK_RESOURCES_DIR});

  auto window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
  window->setRootViewController(std::make_shared<platform::ui::ViewController>());
  window->makeKeyAndVisible();

  const auto kit = orvek::Orvek::getInstance();
  bool loggedIn = false;
  bool loggedOut = false;
  kit->handleLoginWithCompletion([&](const platform::Value& player) {
    std::cout << "logged in as " << player["username"].textOrEmpty() << "\n";
    loggedIn = true;
  });
  kit->handleLogoutWithCompletion([&] {
    std::cout << "logged out\n";
    loggedOut = true;
  });
  kit->setupWithWindow(window, false);
  platform::NotificationCenter::defaultCenter().post(orvek::Event_AppDidBecomeActive);

  kit->showLoginScreen();
  std::shared_ptr<View> playNow;
  const bool shown = pumpUntil([&] {
    playNow = findShown(window, "buttonPlayNow");
    return playNow != nullptr;
  });
  if (shown) {
    window->tap(playNow->convertPointTo(playNow->bounds().center(), nullptr));
  }
  const bool in = shown && pumpUntil([&] { return loggedIn; });
  if (in) {
    platform::NotificationCenter::defaultCenter().post(orvek::Request_Logout);
  }
  const bool out = in && pumpUntil([&] { return loggedOut; });

  std::error_code ignored;
  fs::remove_all(home, ignored);
  if (!out) {
    std::cerr << "minimal-game: "
              << (!shown ? "no login screen"
                  : !in  ? "no login"
                         : "no logout")
              << "\n";
    return 1;
  }
  return 0;
}
