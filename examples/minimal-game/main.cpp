// minimal-game: the least a game does with the kit. It writes its main bundle, installs a store
// (the sandbox, selling the reference account server's packages), sets the kit up over its
// window, pumps the main loop once a frame, logs in with play now by touching the login screen,
// buys a package by touching it on the main panel's store tab and hears the payment callback,
// touches each tab of the panel, hears the kit's callbacks and logs out. It only pumps, touches
// and draws: the kit's screens lay themselves out.
//   usage: minimal-game SERVER_URL     (an account server knowing app "minimal-game", key "secret")
// Exit status: 0 when the player logged in, bought a package, saw every tab of the panel and
// logged out; 1 when a step did not happen in time.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include <orvek/Events.h>
#include <orvek/Host.h>
#include <orvek/Kit.h>
#include <orvek/Services.h>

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

// The view of that name a person sees on the window.
std::shared_ptr<View> findShown(const std::shared_ptr<platform::ui::Window>& window,
                                const std::string& name) {
  return window->frontMostShown([&](const View& view) { return view.name() == name; });
}

void tapCentre(const std::shared_ptr<platform::ui::Window>& window,
               const std::shared_ptr<View>& view) {
  window->tap(view->convertPointTo(view->bounds().center(), nullptr));
}

// The store of a device without a real one: a sandbox that sells what the reference account
// server's catalogue lists (its store packages, type 4), so that a package the panel shows can
// be bought. Nothing is charged. Installed before set-up, which watches the store from then on.
void installTheStore() {
  auto store = std::make_shared<platform::services::SandboxStore>();
  store->setProducts({{"com.kestova.orvek.coins100", "100 coins", "$0.99"},
                      {"com.kestova.orvek.coins550", "550 coins", "$4.99"},
                      {"com.kestova.orvek.coins1200", "1200 coins", "$9.99"}});
  platform::services::Services::setStore(store);
}

// Opens the main panel on its store tab and touches the first package of its grid, top left;
// the kit buys it from the store and reports the receipt to the server. False when no package
// showed.
bool touchTheFirstPackage(const std::shared_ptr<platform::ui::Window>& window) {
  orvek::Orvek::getInstance()->showPaymentScreen();
  std::shared_ptr<View> first;
  // A player looks at the packages for a moment before touching one: the store answers the
  // kit's products request on the main loop, as a real store would over the network.
  int framesSeen = 0;
  pumpUntil([&] {
    const auto content = findShown(window, "contentCollectionView");
    const auto grid =
        content ? window->frontMostShown(
                      [](const View& view) { return view.name() == "collectionView"; }, content)
                : nullptr;
    first = nullptr;
    for (const auto& item : grid ? grid->subviews() : std::vector<std::shared_ptr<View>>{}) {
      const bool shown =
          item->className() == "IAPItemCollectionViewCell" &&
          window->frontMostShown([&](const View& view) { return &view == item.get(); }, grid);
      if (shown && (!first || std::pair(item->frame().minY(), item->frame().minX()) <
                                  std::pair(first->frame().minY(), first->frame().minX()))) {
        first = item;
      }
    }
    return first != nullptr && ++framesSeen > 15;
  });
  if (!first) {
    std::cerr << "minimal-game: the store tab shows no package\n";
    return false;
  }
  tapCentre(window, first);
  return true;
}

// Opens the main panel, touches each tab in its strip and checks that the panel's content shows
// a page for it; closes the panel. False when a tab showed nothing.
bool visitEveryTab(const std::shared_ptr<platform::ui::Window>& window) {
  orvek::Orvek::getInstance()->showPaymentScreen();
  std::shared_ptr<View> strip;
  std::shared_ptr<View> content;
  if (!pumpUntil([&] {
        strip = findShown(window, "tagCollectionView");
        content = findShown(window, "contentCollectionView");
        return strip && content && !strip->subviews().empty();
      })) {
    std::cerr << "minimal-game: the main panel shows no tabs\n";
    return false;
  }
  // The strip's items, top to bottom, as the player sees them.
  std::vector<std::shared_ptr<View>> tabs;
  for (const auto& cell : strip->subviews()) {
    if (window->frontMostShown([&](const View& view) { return &view == cell.get(); })) {
      tabs.push_back(cell);
    }
  }
  std::sort(tabs.begin(), tabs.end(),
            [](const auto& a, const auto& b) { return a->frame().minY() < b->frame().minY(); });
  for (std::size_t index = 0; index < tabs.size(); ++index) {
    tapCentre(window, tabs[index]);
    const bool shown = pumpUntil([&] {
      return window->frontMostShown(
                 [&](const View& view) { return view.superview() == content; }) != nullptr;
    });
    std::cout << "tab " << index + 1 << " of " << tabs.size() << ": "
              << (shown ? "shows its page" : "shows nothing") << "\n";
    if (!shown) {
      return false;
    }
  }
  if (const auto close = findShown(window, "buttonClose")) {
    tapCentre(window, close);
  }
  return !tabs.empty();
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
  installTheStore();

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
  // The purchase is for this character on this game server; the server gets both with the
  // store's receipt.
  kit->setPaymentInfo("server-1", "hero-1", "");
  bool paid = false;
  kit->handlePaymentWithCompletion([&](const platform::Value& payment) {
    // {"data": the account server's reply}: its "data" lists the products it credited, its
    // "coin" the player's coins now.
    const platform::Value& reply = payment["data"];
    if (const platform::List* products = reply["data"].list()) {
      for (const platform::Value& product : *products) {
        std::cout << "payment: " << product.textOrEmpty() << " credited, "
                  << reply["coin"].intValue() << " coins\n";
      }
    }
    paid = true;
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
    tapCentre(window, playNow);
  }
  const bool in = shown && pumpUntil([&] { return loggedIn; });
  // The kit closes its screens once the server has credited the purchase, then pays the game.
  const bool bought = in && touchTheFirstPackage(window) && pumpUntil([&] { return paid; });
  const bool panel = bought && visitEveryTab(window);
  if (panel) {
    platform::NotificationCenter::defaultCenter().post(orvek::Request_Logout);
  }
  const bool out = panel && pumpUntil([&] { return loggedOut; });

  std::error_code ignored;
  fs::remove_all(home, ignored);
  if (!out) {
    std::cerr << "minimal-game: "
              << (!shown    ? "no login screen"
                  : !in     ? "no login"
                  : !bought ? "no payment callback for the package touched"
                  : !panel  ? "the main panel's tabs did not all show"
                            : "no logout")
              << "\n";
    return 1;
  }
  return 0;
}
