/*
 * Walks the kit's whole player journey by driving the game's window as a player would: tapping,
 * typing, dragging and checking which screen is in front. walk runs the steps in a fixed order,
 * because each step starts from the state the previous one left. The panel needs a login, the
 * sign-out needs the account tab, and the password login needs a signed-out player. Every wait
 * goes through waitFor, waitForReply or waitForPictures, which run the main run loop for up to
 * kReplySeconds. waitFor and waitForReply turn a timeout or an unanswered request into a
 * StepFailure, and waitFor does the same for a refused reply. tabContents_ remembers which content
 * each tab title opened, so later picks go straight to the right tab.
 */
#include "examples/demo-game/MainRoad.h"

#include <orvek/Host.h>
#include <orvek/Kit.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "examples/demo-game/CatalogueStore.h"
#include "examples/demo-game/DemoGame.h"
#include "examples/demo-game/EmbeddedServer.h"
#include "examples/demo-game/Narrator.h"
#include "examples/demo-game/StepFailure.h"

namespace orvek::demo {

namespace {

// The kit's screens and the panel's content items, by the class names the screen dump shows.
constexpr const char* kLoginScreenClass = "VCLogin";
constexpr const char* kPanelClass = "MainViewController";
constexpr const char* kSupportScreenClass = "VCAssistance";
constexpr const char* kLauncherClass = "ATButton";
constexpr const char* kTabClass = "TagsCollectionViewCell";
constexpr const char* kAccountContent = "InfoCollectionViewCell";
constexpr const char* kEditFormContent = "UpdateInfoCollectionViewCell";
constexpr const char* kStoreContent = "IAPCollectionViewCell";
constexpr const char* kPackageClass = "IAPItemCollectionViewCell";
constexpr const char* kTradeContent = "TradeHistoryCollectionViewCell";
constexpr const char* kMessagesContent = "NotificationCollectionViewCell";
// Message titles are found by this view name, not by class.
constexpr const char* kMessageTitleName = "labelHeaderTitle";
// An opened message's body is found by this class beneath the messages tab.
constexpr const char* kMessageBodyClass = "WebView";
constexpr const char* kGameProblemContent = "GameErrorCollectionViewCell";
constexpr const char* kPaymentProblemContent = "MoneyErrorCollectionViewCell";
// What the profile edit writes into the player's address.
constexpr const char* kNewAddress = "12 Lý Thái Tổ, Hà Nội";

// Text the demo did not write (a server's words, a name, a screen's text) in quotes, escaped as
// the kit's log escapes it: no line break or terminal command in it reaches the output.
std::string inQuotes(std::string_view text) {
  return "\"" + platform::Log::outside(text) + "\"";
}

}  // namespace

MainRoad::MainRoad(DemoGame& game, Narrator& narrator, PlayerAccount account, std::string serverURL,
                   PastTrades pastTrades)
    : game_(game),
      narrator_(narrator),
      account_(std::move(account)),
      serverURL_(std::move(serverURL)),
      pastTrades_(std::move(pastTrades)) {}

void MainRoad::walk() {
  // A refused stored token makes silentLogin leave the login screen open already. Only in that
  // case is the launcher tap skipped.
  if (!silentLogin()) {
    if (!loginScreenShown_) {
      tapLauncherForLoginScreen();
    }
    showLoginScreen();
    playNow();
  }
  tapLauncherForMainPanel();
  showAccountTab();
  buyOnStoreTab();
  payWithCoins();
  // The store step closed the panel, or the kit closed it for the payment callback, so the
  // launcher opens it again before the trade history.
  tapLauncherForMainPanel();
  pageTradeHistory();
  readMessage();
  sendSupportForms();
  editProfile();
  signOut();
  // signOut left nobody logged in, so this step starts from the login screen that the launcher
  // opens.
  passwordLogin();
  sendFromSupportScreen();
  showRememberedAccount();
  narrator_.step("Done");
  narrator_.say("The main road is complete.");
}

// --- The steps --------------------------------------------------------------------------------

bool MainRoad::silentLogin() {
  narrator_.step("Silent login");
  // Both counters are taken before the call, so the wait below can tell which of the two callbacks
  // the token check produced.
  const std::size_t logins = game_.logins();
  const std::size_t logouts = game_.logouts();
  const bool stored = Orvek::getInstance()->silentLogin();
  if (!stored) {
    narrator_.say("silentLogin() -> NO: no token is stored, so the player logs in on screen");
    game_.settle();
    return false;
  }
  narrator_.say("silentLogin() -> YES: a token is stored; the kit checks it with the server");
  // Either outcome ends the wait. A refused token shows up as a logout, not as a failure.
  waitFor([&] { return game_.logins() > logins || game_.logouts() > logouts; },
          "the check of the stored token");
  if (game_.logins() > logins) {
    narrator_.say("the server accepted the stored token: the player is in without a screen");
    return true;
  }
  narrator_.say(
      "the server no longer accepts the stored token: the kit ended that session and opened the "
      "login screen");
  expectLoginScreen("after the stored token was refused");
  // Remembered, so that walk does not tap the launcher for a login screen that is already open.
  loginScreenShown_ = true;
  return false;
}

void MainRoad::tapLauncherForLoginScreen() {
  narrator_.step("Tap the launcher button");
  tapLauncher();
  expectLoginScreen("after a tap on the launcher while nobody is logged in");
  narrator_.say("the launcher opened the login screen over the game");
}

void MainRoad::showLoginScreen() {
  narrator_.step("The login screen");
  narrator_.screen(*game_.window());
}

void MainRoad::playNow() {
  narrator_.step("Play now");
  const std::size_t logins = game_.logins();
  // tapControl returns the counts from before the tap, so waitFor also catches a refusal or an
  // unanswered request that the tap itself caused.
  const Counts since = tapControl("buttonPlayNow");
  narrator_.say("the kit asks the server for a new quick-play account");
  waitFor([&] { return game_.logins() > logins; }, "the quick-play login", since);
  narrator_.say(
      "the game is told who plays: " + inQuotes(game_.lastLogin()["username"].textOrEmpty()) +
      " (user id " + inQuotes(game_.lastLogin()["userID"].textOrEmpty()) + ")");
  // A login callback alone is not enough. The kit must also have taken its screen down.
  if (screenIs(kLoginScreenClass)) {
    throw StepFailure("the login screen is still open after the login");
  }
}

void MainRoad::payWithCoins() {
  narrator_.step("Pay with coins");
  const auto facade = Orvek::getInstance();
  // The purchase target must be accepted before buyItemWithGameOrder can be called.
  if (!facade->setPaymentInfo(kGameServerID, kCharacterID, EmbeddedServer::kPaymentID)) {
    throw StepFailure("setPaymentInfo refused the purchase target");
  }
  narrator_.say(std::string("setPaymentInfo(server ") + kGameServerID + ", character " +
                kCharacterID + ", payment " + EmbeddedServer::kPaymentID +
                "), then buyItemWithGameOrder()");
  // The balance is read before the purchase, so the message can show the balance before and after.
  const std::int32_t coins = facade->getExtraCoin();
  const std::size_t toasts = game_.toasts();
  facade->buyItemWithGameOrder();
  // A refused coin payment is reported and the road goes on. Only a missing or unanswered reply
  // throws, inside waitForReply.
  if (!waitForReply("payment_coin", "the coin payment")) {
    narrator_.say("the server refused the coin payment (" + narrator_.lastRefusal() +
                  "): the game's item is not bought, and the road goes on");
    narrator_.screen(*game_.window());
    return;
  }
  // An accepted payment is taken as finished only once its toast has shown.
  waitFor([&] { return game_.toasts() > toasts; }, "the coin payment's toast");
  narrator_.say("paid: coins " + std::to_string(coins) + " -> " +
                std::to_string(facade->getExtraCoin()));
  narrator_.screen(*game_.window());
}

void MainRoad::tapLauncherForMainPanel() {
  narrator_.step("Tap the launcher: the main panel");
  // The panel lists the tabs of the server's configuration, which the kit asks for after each
  // login: the launcher is touched once the kit has no request in flight.
  waitFor([&] { return narrator_.pendingRequests() == 0; },
          "the server's configuration with the panel's tabs");
  // The panel asks for the player's messages as it opens; whatever the inbox holds, the reply
  // is what the road waits for.
  const std::size_t inboxReplies = narrator_.endedRequests("inbox");
  tapLauncher();
  if (!screenIs(kPanelClass)) {
    throw StepFailure("a tap on the launcher of a logged-in player should open the main panel:\n" +
                      game_.player().dump());
  }
  waitFor([&] { return narrator_.endedRequests("inbox") > inboxReplies; },
          "the reply with the player's messages");
  // The tabs come from the configuration reply, so they may appear a few frames after the panel
  // does.
  waitFor([&] { return game_.player().shownOfClass(kTabClass) != nullptr; }, "the panel's tabs");
  narrator_.say(
      "the launcher opened the main panel; the reply with the player's messages came "
      "(the messages tab shows what it holds)");
  narrator_.screen(*game_.window());
}

void MainRoad::showAccountTab() {
  narrator_.step("The panel's account tab");
  pickTab(kAccountContent, "account");
  narrator_.say("the account tab shows the player's record");
  showPanel();
}

void MainRoad::buyOnStoreTab() {
  narrator_.step("Buy a package on the store tab");
  // The catalogue came with the configuration; the store answers the kit's products request on
  // the next turns. A server may sell nothing this store knows: then there is nothing to buy.
  game_.settle();
  pickTab(kStoreContent, "store");
  game_.settle();
  const auto packages = game_.player().allShown(
      [](const platform::ui::View& view) { return view.className() == kPackageClass; });
  narrator_.say("the store tab shows " + std::to_string(packages.size()) +
                " packages of the server's catalogue");
  waitForPictures(packages, "the packages' pictures");
  showPanel();
  // Package tiles on screen are not enough. The device's store must also list products, or the
  // purchase has nothing to sell.
  if (packages.empty() || game_.store().products().empty()) {
    narrator_.say(
        "skipped the store purchase: the server's catalogue has no package this "
        "device's store sells");
    closePanel();
    return;
  }
  const std::size_t payments = game_.payments();
  const std::int32_t coins = Orvek::getInstance()->getExtraCoin();
  const Counts since = tap(packages.front(), "the store tab's first package");
  waitFor([&] { return game_.payments() > payments; }, "the store purchase", since);
  // The payment callback names what was bought; the device's store says what it cost.
  const auto* items = game_.lastPayment()["data"]["data"].list();
  const std::string bought = items && !items->empty() ? items->front().textOrEmpty() : "";
  std::string price = "a price the store does not list";
  // The loop does not break early, so if two products share an identifier, the last one's price
  // wins.
  for (const auto& product : game_.store().products()) {
    if (product.productIdentifier() == bought) {
      price = inQuotes(product.priceText());
    }
  }
  narrator_.say("the package tapped is " + inQuotes(bought) + " (" + price +
                "): the store sold it, and the kit handed the receipt to the server");
  narrator_.say("the server credited the store receipt: coins " + std::to_string(coins) + " -> " +
                std::to_string(Orvek::getInstance()->getExtraCoin()));
  // closePanel handles both cases: the panel is still open, or the kit already closed it for the
  // payment callback.
  closePanel();
}

void MainRoad::pageTradeHistory() {
  narrator_.step("The trade history and its second page");
  // pastTrades_ is set only when the demo runs its own server. On the --bundle road, the history
  // is whatever that server holds.
  if (pastTrades_) {
    const std::string player = game_.lastLogin()["username"].textOrEmpty();
    // Seeded before the tab is picked, so the first-page request that the tab sends already sees
    // these trades.
    pastTrades_(player);
    narrator_.say("the demo's server gave " + inQuotes(player) +
                  " earlier trades, so that the history has more than one page");
  }
  pickTab(kTradeContent, "trade history");
  const auto tab = game_.player().shownOfClass(kTradeContent);
  const auto list = game_.player().shownNamed("collectionView", tab);
  // The player reads the page down to its end, where the pager shows.
  const auto trades = scrollToEnd(list, "button1", "labelTransition");
  int pages = 0;
  // Counts the pager buttons the tab shows, so at most four pages are ever reported.
  for (const char* button : {"button1", "button2", "button3", "button4"}) {
    pages += game_.player().shownNamed(button, tab) ? 1 : 0;
  }
  narrator_.say("the first page lists " + std::to_string(trades.size()) +
                " trades, newest first; the pager shows " + std::to_string(pages) +
                (pages == 1 ? " page" : " pages"));
  showPanel();
  const auto second = game_.player().shownNamed("button2", tab);
  // Without a page-2 button there is nothing further to request, so the step ends with one
  // picture.
  if (!second) {
    narrator_.say("the history has a single page: there is no second one to show");
    return;
  }
  // The count is taken before the tap, so the wait sees only the reply that this tap caused.
  const std::size_t replies = narrator_.endedRequests("trans");
  const Counts since = tap(second, "the pager's page-2 button");
  waitFor([&] { return narrator_.endedRequests("trans") > replies; },
          "the reply with the trade history's second page", since);
  // Rows are counted after the reply has been handled, so they are the second page's rows.
  const auto rows = game_.player().allShown(
      [](const platform::ui::View& view) { return view.name() == "labelTransition"; }, tab);
  narrator_.say("the second page shows " + std::to_string(rows.size()) + " trades");
  showPanel();
}

void MainRoad::readMessage() {
  narrator_.step("Read a message on the messages tab");
  pickTab(kMessagesContent, "messages");
  const auto tab = game_.player().shownOfClass(kMessagesContent);
  // Each message shows as a title the player taps to open its body beneath it.
  const auto titles = game_.player().allShown(
      [](const platform::ui::View& view) { return view.name() == kMessageTitleName; }, tab);
  narrator_.say("the messages tab lists " + std::to_string(titles.size()) + " titles");
  showPanel();
  // An empty inbox skips the reading without failing, since the road waits for the inbox reply,
  // not for any message.
  if (titles.empty()) {
    narrator_.say("skipped reading a message: the player's inbox is empty");
    return;
  }
  // The title is read before the tap, so the narration names the message that was opened.
  const std::string title = Player::textOf(titles.front());
  tap(titles.front(), "the first message's title");
  waitFor([&] { return game_.player().shownOfClass(kMessageBodyClass, tab) != nullptr; },
          "the message's body under its title");
  // The window holds the body in a web view, which a game does not read: the step's picture
  // shows the body as the player reads it.
  narrator_.say("opened " + inQuotes(title) +
                "; its body shows beneath it (its text is in the step's picture: a game cannot "
                "read a web page's text from the window)");
  showPanel();
}

void MainRoad::sendSupportForms() {
  narrator_.step("Send a game problem on the support tab");
  pickTab(kGameProblemContent, "support");
  fill({{"tfServer", "S1"},
        {"tfUsername", "Rồng Lửa"},
        {"tfEmailOrPhone", "0900000001"},
        {"tvGameError", "Mất vật phẩm sau khi nâng cấp"}});
  narrator_.say("filled the game-problem form; the date field shows " +
                inQuotes(Player::textOf(game_.player().shownNamed("tfTimeError"))));
  showPanel();
  sendAndWaitForToast(game_.player().shownNamed("buttonOk"), "the game-problem form");

  narrator_.step("Send a payment problem on the support tab");
  // The form's two segments: a game problem, then a payment problem.
  tapSegment(game_.player().shownNamed("segment"), 1, 2, "the payment-problem segment");
  // Confirms that the segment switch replaced the form before the fill below looks for its fields.
  expectContent(kPaymentProblemContent, "the payment-problem form");
  fill({{"tfServer", "S1"},
        {"tfUserName", "Rồng Lửa"},
        {"tfTypeCharge", "IAP"},
        {"tfCodeTrade", "GD-0001"},
        {"tfPhoneNumber", "0900000001"}});
  narrator_.say("switched the segment to the payment-problem form and filled it");
  showPanel();
  sendAndWaitForToast(game_.player().shownNamed("buttonOk"), "the payment-problem form");
}

void MainRoad::editProfile() {
  narrator_.step("Edit the profile on the account tab");
  pickTab(kAccountContent, "account");
  tap(game_.player().shownNamed("buttonEdit"), "the account tab's edit button");
  expectContent(kEditFormContent, "the profile form");
  clearAndType(game_.player().shownNamed("tfAddress"), kNewAddress);
  game_.player().dismissKeyboard();
  narrator_.say("typed the address " + inQuotes(kNewAddress));
  showPanel();
  const std::size_t updates = narrator_.endedRequests("update_info");
  const Counts since = tap(game_.player().shownNamed("buttonUpdate"), "the form's update button");

  // An account with a password confirms the change with it in a popup; a quick-play account
  // has none, and the form sends at once.
  if (const auto confirm = game_.player().shownNamed("buttonConfirm")) {
    // The password is known only for account_, so any other logged-in user stops here rather than
    // having a wrong password typed.
    if (game_.lastLogin()["username"].textOrEmpty() != account_.userName) {
      throw StepFailure(
          "the form asks for the current password of an account the demo does not "
          "know the password of");
    }
    narrator_.say("the form asks for the current password in a popup");
    // The password field is looked up within the popup that holds the confirm button, not in the
    // whole window.
    type(game_.player().shownNamed("password", confirm->superview()), account_.password);
    tap(game_.player().shownNamed("buttonConfirm"), "the popup's confirm button");
  } else {
    narrator_.say("the account has no password yet: the form sent the change at once");
  }
  waitFor(
      [&] {
        // Both conditions are needed: the update reply has ended, and the panel has gone back from
        // the form to the account tab.
        return narrator_.endedRequests("update_info") > updates &&
               shownContent() == kAccountContent;
      },
      "the account tab after the profile update", since);
  narrator_.say("the server saved the profile; the account tab shows again");
  showPanel();
}

void MainRoad::signOut() {
  narrator_.step("Sign out with the account tab's button");
  expectContent(kAccountContent, "the account tab");
  const std::size_t logouts = game_.logouts();
  const Counts since =
      tap(game_.player().shownNamed("buttonSignout"), "the account tab's sign-out button");
  waitFor([&] { return game_.logouts() > logouts; }, "the logout", since);
  // The logout callback alone is not enough. The panel must have closed as well.
  if (screenIs(kPanelClass)) {
    throw StepFailure("the main panel is still open after the logout");
  }
  narrator_.say("logged out; the panel closed");
}

void MainRoad::passwordLogin() {
  narrator_.step("Password login on the login screen");
  tapLauncher();
  expectLoginScreen("after a tap on the launcher once logged out");
  const auto userName = game_.player().shownNamed("tfUserName");
  const auto password = game_.player().shownNamed("tfPassword");
  // Both fields are looked up before anything is typed, so a missing field fails with the screen's
  // dump rather than halfway through typing.
  if (!userName || !password) {
    throw StepFailure("the login screen shows no \"tfUserName\" or \"tfPassword\" field:\n" +
                      game_.player().dump());
  }
  // The screen may offer a remembered account; the player clears both fields first.
  clearAndType(userName, account_.userName);
  // The password field is cleared too, because a remembered account may already have filled it.
  clearAndType(password, account_.password);
  game_.player().dismissKeyboard();
  narrator_.say("typed the user name " + inQuotes(account_.userName) + " and its password");
  narrator_.screen(*game_.window());
  const std::size_t logins = game_.logins();
  const Counts since = tapControl("buttonLogin");
  waitFor([&] { return game_.logins() > logins; }, "the password login", since);
  narrator_.say("logged in as " + inQuotes(game_.lastLogin()["username"].textOrEmpty()));
}

void MainRoad::sendFromSupportScreen() {
  narrator_.step("The support screen the game opens");
  // The game, not the launcher, opens this screen, through the kit's own call.
  Orvek::getInstance()->showAssisstantScreen();
  game_.settle();
  if (!screenIs(kSupportScreenClass)) {
    throw StepFailure("showAssisstantScreen() opened no support screen:\n" + game_.player().dump());
  }
  narrator_.say("the game opened the support screen (showAssisstantScreen)");
  fill({{"tfServer", "S1"},
        {"tfUsername", "Rồng Lửa"},
        {"tfEmailOrPhone", "0900000001"},
        {"tvGameError", "Không vào được bản đồ mới"}});
  narrator_.say("filled its game-problem form");
  narrator_.screen(*game_.window());
  sendAndWaitForToast(game_.player().shownNamed("sendBtnClicked"), "the support screen's form");
  // Tapped after the send's toast, so the close happens with the form's reply already shown.
  tap(game_.player().shownNamed("buttonCloseClicked"), "the form's close button");
  if (screenIs(kSupportScreenClass)) {
    throw StepFailure("the support screen is still open after its close button");
  }
  narrator_.say("the support screen closed");
}

void MainRoad::showRememberedAccount() {
  narrator_.step("The login screen remembers the account");
  Orvek::getInstance()->showLoginScreen();
  game_.settle();
  expectLoginScreen("after showLoginScreen()");
  const std::string offered = Player::textOf(game_.player().shownNamed("tfUserName"));
  const std::string password = Player::textOf(game_.player().shownNamed("tfPassword"));
  narrator_.say("the login screen's user name field offers " +
                (offered.empty() ? std::string("no account") : inQuotes(offered)));
  // The exact user name and a non-empty password field are required. The password text itself is
  // never compared.
  if (offered != account_.userName || password.empty()) {
    throw StepFailure("the login screen does not offer the remembered account " +
                      inQuotes(account_.userName) + " with its password:\n" +
                      game_.player().dump());
  }
  narrator_.say("the game opened the login screen (showLoginScreen); it offers " +
                inQuotes(account_.userName) + " with its password already filled in");
  narrator_.screen(*game_.window());
  tapControl("BtnClose");
  game_.settle();
  // The close button must take the login screen off the front.
  if (screenIs(kLoginScreenClass)) {
    throw StepFailure("\"BtnClose\" did not close the login screen");
  }
  narrator_.say("closed it with its close button");
}

// --- Helpers ----------------------------------------------------------------------------------

void MainRoad::tapLauncher() {
  // Fails early, with the screen dump, when the kit has put no launcher on the window.
  if (!game_.player().shownOfClass(kLauncherClass)) {
    throw StepFailure("the kit shows no launcher button on the window:\n" + game_.player().dump());
  }
  const std::size_t opened = game_.launcherOpenings();
  // The first touch on a new launcher button only settles it at the screen edge (and the kit
  // makes a new button after every login); a second one opens.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The button is looked up again on each attempt, because the first touch can settle it
    // somewhere else.
    if (!game_.player().tap(game_.player().shownOfClass(kLauncherClass))) {
      throw StepFailure("nothing took the touch on the launcher button:\n" + game_.player().dump());
    }
    game_.settle();
    // launcherOpenings grows only when the launcher really opened something, so a touch that
    // merely moved the button leads to a second attempt.
    if (game_.launcherOpenings() > opened) {
      narrator_.say(attempt == 0 ? "tapped the launcher button"
                                 : "tapped the launcher button (the first touch on a new "
                                   "button only settles it at the edge)");
      return;
    }
  }
  // Reached after two touches with no opening.
  throw StepFailure("the launcher button does not open:\n" + game_.player().dump());
}

MainRoad::Counts MainRoad::counts() const {
  // The order is unanswered requests, refused replies, toasts, matching the fields that waitFor
  // compares against.
  return {narrator_.unansweredRequests(), narrator_.refusedReplies(), game_.toasts()};
}

MainRoad::Counts MainRoad::tap(const std::shared_ptr<platform::ui::View>& view,
                               std::string_view what) {
  if (!view) {
    throw StepFailure("there is no " + std::string(what) + " on screen:\n" + game_.player().dump());
  }
  // Taken before the tap, so that a reply the tap causes is counted as new.
  const Counts before = counts();
  const auto hit = game_.player().tap(view);
  // A touch counts as landing on the view when the view that was hit is the view itself, inside it
  // or around it. A button's label and the cell holding the button both pass, while a sibling view
  // fails.
  if (!hit || (hit != view && !hit->isDescendantOf(*view) && !view->isDescendantOf(*hit))) {
    throw StepFailure("a tap on " + std::string(what) + " reached " +
                      (hit ? inQuotes(hit->describe()) : std::string("nothing")) + ":\n" +
                      game_.player().dump());
  }
  narrator_.say("tapped " + std::string(what));
  game_.settle();
  // The caller passes these pre-tap counts to waitFor as `since`.
  return before;
}

void MainRoad::tapSegment(const std::shared_ptr<platform::ui::View>& control, int index,
                          int segments, std::string_view what) {
  // The index must fall within the segment count.
  if (!control || index >= segments) {
    throw StepFailure("there is no " + std::string(what) + " on screen:\n" + game_.player().dump());
  }
  // Segments share the control's width evenly; the finger lands on the middle of this one.
  const auto frame = control->bounds();
  // Example: a 200-point-wide control with 2 segments and index 1 gives x = minX + 100 × 1.5 =
  // minX + 150.
  const double width = frame.width() / segments;
  const auto point =
      control->convertPointTo({frame.minX() + width * (index + 0.5), frame.center().y}, nullptr);
  game_.player().tapAt(point.x, point.y);
  game_.settle();
  narrator_.say("tapped " + std::string(what));
}

std::vector<std::string> MainRoad::scrollToEnd(const std::shared_ptr<platform::ui::View>& list,
                                               std::string_view end, std::string_view rowName) {
  std::vector<std::string> seen;
  if (!list) {
    return seen;
  }
  const auto isRow = [rowName](const platform::ui::View& view) { return view.name() == rowName; };
  // A player drags the list up until its end shows, a screen's height at most each time, and
  // stops when a drag brings no new row into view.
  for (int drag = 0; drag < kMostDrags; ++drag) {
    const std::size_t before = seen.size();
    for (const auto& row : game_.player().allShown(isRow, list)) {
      // Rows are de-duplicated by their text, so two rows with identical text count once.
      if (const auto text = Player::textOf(row);
          std::find(seen.begin(), seen.end(), text) == seen.end()) {
        seen.push_back(text);
      }
    }
    // The first pass never stops just because nothing new came, so an empty first view still gets
    // one drag.
    if (game_.player().shownNamed(end, list) || (drag > 0 && seen.size() == before)) {
      break;
    }
    const auto bounds = list->bounds();
    // Drags from 90% to 10% of the list's height: for a 500-point list, a 400-point drag upward.
    const auto from =
        list->convertPointTo({bounds.center().x, bounds.minY() + bounds.height() * 0.9}, nullptr);
    const auto to =
        list->convertPointTo({bounds.center().x, bounds.minY() + bounds.height() * 0.1}, nullptr);
    game_.player().drag(from, to);
    game_.settle();
  }
  return seen;
}

void MainRoad::showPanel() {
  narrator_.screen(*game_.window());
}

void MainRoad::closePanel() {
  // If the panel is no longer in front, the kit has already closed it, so there is nothing to tap.
  if (!screenIs(kPanelClass)) {
    narrator_.say("the kit closed its screens for the game's payment callback");
    return;
  }
  tapControl("buttonClose");
  game_.settle();
  if (screenIs(kPanelClass)) {
    throw StepFailure("the panel's close button did not close it");
  }
}

void MainRoad::sendAndWaitForToast(const std::shared_ptr<platform::ui::View>& send,
                                   std::string_view what) {
  const std::size_t toasts = game_.toasts();
  // Toasts are counted before the tap, so only the reply to this send satisfies the wait.
  const Counts since = tap(send, std::string(what) + "'s send button");
  waitFor([&] { return game_.toasts() > toasts; }, std::string("the reply to ") + std::string(what),
          since);
  narrator_.say("the server's reply shows as a toast: " + inQuotes(game_.lastToast().value_or("")));
  // The picture of the step shows the toast over the form.
  narrator_.screen(*game_.window());
}

void MainRoad::type(const std::shared_ptr<platform::ui::View>& field, std::string_view text) {
  if (!field) {
    throw StepFailure("a form field is missing:\n" + game_.player().dump());
  }
  if (!game_.player().type(field, std::string(text))) {
    throw StepFailure("cannot type into " + field->name() +
                      ": a tap on it gave no text field "
                      "the focus, or the field refused the text");
  }
  // One frame lets the typed text reach the screen before the next field or the picture.
  game_.frame();
}

void MainRoad::fill(const std::vector<std::pair<std::string_view, std::string_view>>& texts) {
  // Fields are filled in the listed order, and the first missing field stops the whole fill.
  for (const auto& [name, text] : texts) {
    const auto field = game_.player().shownNamed(name);
    if (!field) {
      throw StepFailure("the form shows no " + inQuotes(name) + " field:\n" +
                        game_.player().dump());
    }
    type(field, text);
  }
}

void MainRoad::clearAndType(const std::shared_ptr<platform::ui::View>& field,
                            std::string_view text) {
  // The keyboard's delete key, once for each character already there.
  if (const auto textField = std::dynamic_pointer_cast<platform::ui::TextField>(field)) {
    // Typing nothing first gives the field the focus, as a tap would, before the deletes.
    type(field, "");
    // The deletes are bounded by the starting length, so a field that ignores deleteBackward
    // cannot loop forever. "abc" gets at most three deletes.
    for (std::size_t left = textField->text().size(); left > 0 && !textField->text().empty();
         --left) {
      textField->deleteBackward();
    }
  }
  type(field, text);
}

std::string MainRoad::tapTab(const std::shared_ptr<platform::ui::View>& tab,
                             const std::string& title) {
  // The trade-reply count is taken before the tap, in case this tab turns out to be the trade
  // history.
  const std::size_t trades = narrator_.endedRequests("trans");
  const Counts since = tap(tab, "the panel's tab " + inQuotes(title));
  // The content is read after tap has settled, so it reflects the tab just tapped.
  const std::string content = shownContent();
  // The trade tab asks the server for its first page: the road waits for the reply, whatever it
  // lists.
  if (content == kTradeContent) {
    waitFor([&] { return narrator_.endedRequests("trans") > trades; },
            "the reply with the trade history's first page", since);
  }
  return content;
}

void MainRoad::pickTab(std::string_view content, std::string_view what) {
  const auto tabs = game_.player().allShown(
      [](const platform::ui::View& view) { return view.className() == kTabClass; });
  const auto titleOf = [&](const std::shared_ptr<platform::ui::View>& tab) {
    return Player::textOf(game_.player().shownNamed("labelTags", tab));
  };
  // First pass: a title already known to open this content is tapped directly. If it now opens
  // something else, the road stops.
  for (const auto& tab : tabs) {
    const std::string title = titleOf(tab);
    if (const auto known = tabContents_.find(title);
        known != tabContents_.end() && known->second == content) {
      if (tapTab(tab, title) != content) {
        throw StepFailure("the panel's tab " + inQuotes(title) + " no longer shows the " +
                          std::string(what) + " tab:\n" + game_.player().dump());
      }
      return;
    }
  }
  // The server's menu names and orders the tabs: the player tries each one not seen yet.
  for (const auto& tab : tabs) {
    const std::string title = titleOf(tab);
    if (tabContents_.contains(title)) {
      continue;
    }
    const std::string shown = tapTab(tab, title);
    // Every tab tried is recorded, even one that does not match, so later picks skip it.
    tabContents_[title] = shown;
    if (shown == content) {
      return;
    }
  }
  throw StepFailure("the panel shows no " + std::string(what) + " tab:\n" + game_.player().dump());
}

std::string MainRoad::shownContent() const {
  // The content item is the shown view whose superview is named contentCollectionView. An empty
  // string means none is shown.
  const auto item = game_.player().shown([](const platform::ui::View& view) {
    const auto list = view.superview();
    return list && list->name() == "contentCollectionView";
  });
  return item ? item->className() : std::string();
}

void MainRoad::expectContent(std::string_view content, std::string_view what) const {
  if (shownContent() != content) {
    throw StepFailure("the panel should show " + std::string(what) + ", but shows " +
                      inQuotes(shownContent()) + ":\n" + game_.player().dump());
  }
}

bool MainRoad::screenIs(std::string_view className) const {
  const auto screen = game_.player().frontScreen();
  // No front screen counts as no match.
  return screen && screen->className() == className;
}

MainRoad::Counts MainRoad::tapControl(std::string_view name) {
  return tap(game_.player().shownNamed(name), inQuotes(name));
}

void MainRoad::expectLoginScreen(std::string_view when) const {
  if (!screenIs(kLoginScreenClass)) {
    throw StepFailure("the login screen should be showing " + std::string(when) + ":\n" +
                      game_.player().dump());
  }
}

// Returns true for an accepted reply and false for a refused one, and throws when no reply ends or
// the request went unanswered.
bool MainRoad::waitForReply(std::string_view command, std::string_view what) {
  const std::size_t ended = narrator_.endedRequests(command);
  const std::size_t refusals = narrator_.refusedReplies();
  const std::size_t unanswered = narrator_.unansweredRequests();
  // Waits only for this command's request to end, so a reply to some other request does not end
  // the wait.
  platform::RunLoop::main().runUntil([&] { return narrator_.endedRequests(command) > ended; },
                                     kReplySeconds);
  game_.settle();
  if (narrator_.endedRequests(command) == ended) {
    throw StepFailure(std::string(what) + ": nothing came within " +
                      std::to_string(static_cast<int>(kReplySeconds)) + " seconds");
  }
  // Checked after the end is seen, because an unanswered request also counts as ended.
  if (narrator_.unansweredRequests() > unanswered) {
    throw StepFailure(std::string(what) + ": the account server at " +
                      platform::Log::outside(serverURL_) + " did not answer");
  }
  return narrator_.refusedReplies() == refusals;
}

void MainRoad::waitForPictures(const std::vector<std::shared_ptr<platform::ui::View>>& within,
                               std::string_view what) {
  // A picture from an address replaces its placeholder when it has come: the window then shows
  // the address where the placeholder showed its name.
  const auto allCame = [&] {
    for (const auto& view : within) {
      for (const auto& image : game_.player().allShown(
               [](const platform::ui::View& shown) { return shown.className() == "ImageView"; },
               view)) {
        // A loaded picture describes itself with its http address. Any image still without one is
        // a placeholder.
        if (image->describe().find(" image=http") == std::string::npos) {
          return false;
        }
      }
    }
    return true;
  };
  platform::RunLoop::main().runUntil(allCame, kReplySeconds);
  game_.settle();
  // A timeout here is only reported, not thrown, and the placeholders stay in the step's picture.
  narrator_.say(allCame() ? std::string(what) + " came"
                          : std::string(what) + " did not all come within " +
                                std::to_string(static_cast<int>(kReplySeconds)) +
                                " seconds; the placeholders show");
}

void MainRoad::waitFor(const std::function<bool()>& done, std::string_view what,
                       std::optional<Counts> since) {
  // Without `since`, the counts are taken now, so only what happens after this call counts.
  const Counts before = since.value_or(counts());
  const auto unansweredNow = [&] { return narrator_.unansweredRequests() > before.unanswered; };
  const auto refusedNow = [&] { return narrator_.refusedReplies() > before.refusals; };

  // The run loop stops early on success, on an unanswered request or on a refusal, whichever comes
  // first.
  platform::RunLoop::main().runUntil([&] { return done() || unansweredNow() || refusedNow(); },
                                     kReplySeconds);
  game_.settle();
  // Success is checked first, so it wins even when a refusal also arrived in the same turn.
  if (done()) {
    return;
  }
  if (unansweredNow()) {
    throw StepFailure(std::string(what) + ": the account server at " +
                      platform::Log::outside(serverURL_) +
                      " did not answer. Is it running, and does the bundle's \"ServerURL\" "
                      "name it?");
  }
  if (refusedNow()) {
    // The kit shows the server's reason as a toast, when the reply gave one.
    std::string reason;
    // The toast's text is added only when a toast came after the baseline, so an older toast is
    // never taken as the reason.
    if (game_.toasts() > before.toasts) {
      reason = ", saying " + inQuotes(game_.lastToast().value_or(""));
    }
    throw StepFailure(std::string(what) + ": the server refused (" + narrator_.lastRefusal() + ")" +
                      reason);
  }
  throw StepFailure(std::string(what) + ": nothing came within " +
                    std::to_string(static_cast<int>(kReplySeconds)) + " seconds");
}

}  // namespace orvek::demo
