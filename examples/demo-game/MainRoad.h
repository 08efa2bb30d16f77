#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ui {
class View;
}  // namespace platform::ui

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
  void tapLauncherForMainPanel();
  void showAccountTab();
  void buyOnStoreTab();
  void pageTradeHistory();
  void readMessage();
  void sendSupportForms();
  void editProfile();
  void signOut();
  void passwordLogin();
  void sendFromSupportScreen();
  void showRememberedAccount();

  // How many requests had gone unanswered or been refused, and how many toasts had shown: what
  // a wait compares with to tell what happened since the action it waits on.
  struct Counts {
    std::size_t unanswered = 0;
    std::size_t refusals = 0;
    std::size_t toasts = 0;
  };
  Counts counts() const;

  void tapLauncher();
  Counts tapControl(std::string_view name);
  // A finger on `view`; throws unless the touch reached it. Returns the counts from before the
  // touch: a reply to what the touch asked may come while its frames run.
  Counts tap(const std::shared_ptr<platform::ui::View>& view, std::string_view what);
  // A finger on segment `index` of the segmented control `control`, whose segments share its
  // width evenly.
  void tapSegment(const std::shared_ptr<platform::ui::View>& control, int index, int segments,
                  std::string_view what);
  // Drags the list `list` up until a view named `end` shows or a drag brings nothing new into
  // view; the texts of the views named `rowName` seen on the way, in order, each once.
  std::vector<std::string> scrollToEnd(const std::shared_ptr<platform::ui::View>& list,
                                       std::string_view end, std::string_view rowName);
  // Prints the panel as the player sees it.
  void showPanel();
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
  // Touches the panel's tab `tab` and waits for the reply to what it asks for; the class of the
  // content it then shows.
  std::string tapTab(const std::shared_ptr<platform::ui::View>& tab, const std::string& title);
  // Picks the panel's tab whose content is a `content`, as a player finds it: by its title when
  // an earlier touch showed what it holds, else by touching the tabs not yet seen in order.
  // Throws when no tab shows it.
  void pickTab(std::string_view content, std::string_view what);
  // The class of the panel's content item that shows now, or "" when none shows.
  std::string shownContent() const;
  // Throws unless the panel's content item that shows is a `content`.
  void expectContent(std::string_view content, std::string_view what) const;
  bool screenIs(std::string_view className) const;
  void expectLoginScreen(std::string_view when) const;
  // Waits, bounded, until every picture shown within `within` came from its address.
  void waitForPictures(const std::vector<std::shared_ptr<platform::ui::View>>& within,
                       std::string_view what);
  // Runs the loop until `done`, a request of the kit goes unanswered or is refused (a status
  // other than 1) since `since` (now when not given), or kReplySeconds pass; throws unless
  // `done`.
  void waitFor(const std::function<bool()>& done, std::string_view what,
               std::optional<Counts> since = std::nullopt);
  // Waits for the reply to the kit's next request of `command`, whatever it holds: true when the
  // server accepted it, false when it refused. Throws when no reply came.
  bool waitForReply(std::string_view command, std::string_view what);

  DemoGame& game_;
  Narrator& narrator_;
  PlayerAccount account_;
  std::string serverURL_;
  PastTrades pastTrades_;
  // What each of the panel's tabs showed when touched, by the tab's title.
  std::map<std::string, std::string, std::less<>> tabContents_;
  // The kit opened the login screen itself (a stored token the server no longer accepts).
  bool loginScreenShown_ = false;
};

}  // namespace orvek::demo
