#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::ui {
class View;
class ViewController;
}  // namespace platform::ui

namespace orvek {
class MainViewController;
}

namespace orvek::demo {

class DemoGame;
class Narrator;

// The account the password login types in. The password is typed, never printed.
struct PlayerAccount {
  std::string userName;
  std::string password;
};

// The kit's main road, walked the way a player and the game walk it, one numbered step at a
// time: silent login, the launcher and the login screen, play now, buying coins in the store, a
// coin payment, the main panel with each of its tabs, a profile edit and the sign-out on its
// account tab, a password login typed on the login screen, and the login screen remembering that
// account. Every wait is bounded; a step that does not end as it
// should throws StepFailure saying why.
class MainRoad {
 public:
  // The longest a step waits for the server, in real seconds.
  static constexpr double kReplySeconds = 10.0;
  static constexpr const char* kGameServerID = "1";
  static constexpr const char* kCharacterID = "hero-1";

  MainRoad(DemoGame& game, Narrator& narrator, PlayerAccount account, std::string serverURL);

  void walk();

 private:
  // Each returns once its step has ended as it should.
  bool silentLogin();
  void tapLauncherForLoginScreen();
  void showLoginScreen();
  void playNow();
  void buyCoins();
  void payWithCoins();
  std::shared_ptr<MainViewController> tapLauncherForMainPanel();
  void showEachTab(const std::shared_ptr<MainViewController>& panel);
  void editProfile(const std::shared_ptr<MainViewController>& panel);
  void signOut(const std::shared_ptr<MainViewController>& panel);
  void passwordLogin();
  void showRememberedAccount();

  void tapLauncher();
  void tapControl(std::string_view name);
  void tap(const std::shared_ptr<platform::ui::View>& view, std::string_view what);
  // Prints the panel as the player sees it.
  void showPanel(MainViewController& panel);
  // Picks the panel's tab at `index` and lets what it asks for arrive.
  void pickTab(const MainViewController& panel, int index);
  // Picks the panel's first tab of `type`; throws when the server's menu lists none.
  void pickTab(const MainViewController& panel, std::string_view type);
  // The panel's content item as the player sees it now, as a T.
  template <class T>
  std::shared_ptr<T> contentOf(const MainViewController& panel);
  std::shared_ptr<platform::ui::ViewController> topScreen() const;
  void expectLoginScreen(std::string_view when) const;
  // Runs the loop until `done`, a request of the kit goes unanswered or is refused (a status
  // other than 1), or kReplySeconds pass; throws unless `done`.
  void waitFor(const std::function<bool()>& done, std::string_view what);

  DemoGame& game_;
  Narrator& narrator_;
  PlayerAccount account_;
  std::string serverURL_;
  // The kit opened the login screen itself (a stored token the server no longer accepts).
  bool loginScreenShown_ = false;
};

}  // namespace orvek::demo
