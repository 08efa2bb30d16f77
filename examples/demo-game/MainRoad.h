#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ui {
class CollectionView;
class SegmentedControl;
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
// time: silent login, the launcher and the login screen, play now, the main panel through every
// tab (the account, a package bought on the store tab, a coin payment, the trade history and its
// second page, a message's body, both support forms sent), a profile edit and the sign-out on
// the account tab, a password login typed on the login screen, the support screen the game
// opens, and the login screen remembering that account. Every wait is bounded; a step that does
// not end as it should throws StepFailure saying why.
class MainRoad {
 public:
  // The longest a step waits for the server, in real seconds.
  static constexpr double kReplySeconds = 10.0;
  static constexpr const char* kGameServerID = "1";
  static constexpr const char* kCharacterID = "hero-1";
  // The most drags a player makes to bring a list's end into view.
  static constexpr int kMostDrags = 20;

  // Gives a player earlier trades, so that the history has a second page; only a server the
  // demo runs itself can.
  using PastTrades = std::function<void(const std::string& userName)>;

  MainRoad(DemoGame& game, Narrator& narrator, PlayerAccount account, std::string serverURL,
           PastTrades pastTrades = {});

  void walk();

 private:
  // Each returns once its step has ended as it should.
  bool silentLogin();
  void tapLauncherForLoginScreen();
  void showLoginScreen();
  void playNow();
  void payWithCoins();
  std::shared_ptr<MainViewController> tapLauncherForMainPanel();
  void showAccountTab(const std::shared_ptr<MainViewController>& panel);
  void buyOnStoreTab(const std::shared_ptr<MainViewController>& panel);
  void pageTradeHistory(const std::shared_ptr<MainViewController>& panel);
  void readMessage(const std::shared_ptr<MainViewController>& panel);
  void sendSupportForms(const std::shared_ptr<MainViewController>& panel);
  void editProfile(const std::shared_ptr<MainViewController>& panel);
  void signOut(const std::shared_ptr<MainViewController>& panel);
  void passwordLogin();
  void sendFromSupportScreen();
  void showRememberedAccount();

  void tapLauncher();
  void tapControl(std::string_view name);
  // A finger on `view`; throws unless the touch reached it.
  void tap(const std::shared_ptr<platform::ui::View>& view, std::string_view what);
  // A finger on segment `index` of `control`; throws unless the segment is then picked.
  void tapSegment(const std::shared_ptr<platform::ui::SegmentedControl>& control, int index,
                  std::string_view what);
  // Drags `list` up until its last item shows; that item's cell as a T, or nullptr.
  template <class T>
  std::shared_ptr<T> scrollToLastItem(const std::shared_ptr<platform::ui::CollectionView>& list);
  // Prints the panel as the player sees it.
  void showPanel(MainViewController& panel);
  // Closes the panel with its close button when it is still open.
  void closePanel();
  // Taps a form's text field or text view and types `text` into it.
  void type(const std::shared_ptr<platform::ui::View>& field, std::string_view text);
  // Types each text into the field of that name that shows; throws when one does not.
  void fill(const std::vector<std::pair<std::string_view, std::string_view>>& texts);
  // Taps a text field, deletes what it holds and types `text`.
  void clearAndType(const std::shared_ptr<platform::ui::View>& field, std::string_view text);
  // Taps `send` and waits for the toast of the server's reply.
  void sendAndWaitForToast(const std::shared_ptr<platform::ui::View>& send, std::string_view what);
  // Touches the panel's tab at `index` and waits for the reply to what it asks for.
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
  // Waits for the reply to the kit's next request of `command`, whatever it holds: true when the
  // server accepted it, false when it refused. Throws when no reply came.
  bool waitForReply(std::string_view command, std::string_view what);

  DemoGame& game_;
  Narrator& narrator_;
  PlayerAccount account_;
  std::string serverURL_;
  PastTrades pastTrades_;
  // The kit opened the login screen itself (a stored token the server no longer accepts).
  bool loginScreenShown_ = false;
};

}  // namespace orvek::demo
